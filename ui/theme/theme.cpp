/*
 * Finds the asset folder once and derives the image and audio folders from it, then draws the
 * theme's building blocks (rounded rectangles, glass panels, the background gradient, smooth
 * circles) through the raster routines, and loads avatars cut to a disc. A glass panel is drawn
 * row by row, with each row limited to the target's clip rows. Besides that path, a caller can ask
 * for the rows that hold only outline and fill, and write each of them in one pass over a backdrop
 * of a single colour. Avatar loading allocates the result first, tries the image, and on any
 * failure clears the result and draws a fallback disc into it.
 */
#include "ui/theme/theme.hpp"

#include <SDL2_rotozoom.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <system_error>

#include "ui/platform/fonts.hpp"
#include "ui/theme/raster.hpp"

namespace veltrix::ui {

namespace fs = std::filesystem;

namespace {

// Resolves the /proc/self/exe link; if that fails, it returns the working directory instead.
fs::path executable_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : exe.parent_path();
}

bool holds_assets(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "assets", ec);
}

// Search order: the environment variable, then each candidate in turn, then the executable's
// folder as the last resort.
fs::path find_base_dir() {
  // The user's own choice comes first, as it is: a folder without assets/ in
  // it only means that every asset is missing.
  if (const char* chosen = std::getenv("VELTRIX_DATA_DIR"); chosen != nullptr && *chosen != '\0') {
    return fs::path(chosen).lexically_normal();
  }
  const fs::path exe_dir = executable_dir();
  const fs::path candidates[] = {
      exe_dir,                                    // assets/ beside the executable
      exe_dir / ".." / VELTRIX_DATA_SUBDIR,       // an installed game: <prefix>/share/veltrix
      fs::path(VELTRIX_SOURCE_DIR),               // a build tree: the sources it was built from
  };
  for (const fs::path& dir : candidates) {
    if (holds_assets(dir)) return dir.lexically_normal();
  }
  return exe_dir;
}

}  // namespace

// Function-local static, so the search runs on the first call only; IMG_DIR and AUD_DIR build on
// it, so they are fixed from then on too.
const fs::path& BASE_DIR() {
  static const fs::path dir = find_base_dir();
  return dir;
}

const fs::path& IMG_DIR() {
  static const fs::path dir = BASE_DIR() / "assets" / "images";
  return dir;
}

const fs::path& AUD_DIR() {
  static const fs::path dir = BASE_DIR() / "assets" / "audios";
  return dir;
}

// A negative alpha is clamped to 0 and blended, which leaves the pixels unchanged; 255 and above
// take the plain write path.
void draw_rounded_rect(SDL_Surface* surf, Colour col, SDL_Rect rect, int rad, int alpha) {
  // Compositing in place gives the same pixels as blending a temporary
  // surface of the rectangle's size, without allocating one.
  const raster::Paint paint = alpha < 255 ? raster::Paint{col.opaque(), std::max(0, alpha), raster::Mode::Blend}
                                          : raster::Paint{col.opaque(), 255, raster::Mode::Write};
  raster::rounded_fill(surf, rect, rad, paint);
}

namespace {

// Panel fill and highlight are composited with their alphas; the outline uses the default Paint,
// so it is written opaque.
const raster::Paint GLASS{Colour(30, 35, 50), 180, raster::Mode::Blend};
const raster::Paint GLASS_HIGHLIGHT{Colour(255, 255, 255), 50, raster::Mode::Blend};
const raster::Paint GLASS_OUTLINE{Colour(100, 100, 120)};

}  // namespace

void draw_glass_rect(SDL_Surface* surf, SDL_Rect rect, int rad, int line) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const raster::RowRange rows = raster::clipped_rows(surf, rect.y, rect.h);
  // Only rows inside the clip rectangle are visited, so a panel mostly off-screen costs only its
  // visible rows.
  for (int row = rows.first; row < rows.end; ++row) draw_glass_row(surf, rect, rad, line, row);
}

void draw_glass_row(SDL_Surface* surf, SDL_Rect rect, int rad, int line, int row) {
  if (rect.w <= 0 || rect.h <= 0 || row < 0 || row >= rect.h) return;
  const int radius = raster::clamp_radius(rect, rad);
  // The inset uses the clamped radius, but the highlight bounds below use rad as given.
  const int inset = raster::corner_inset(row, rect.h, radius);
  const int y = rect.y + row;
  const int x0 = rect.x + inset;
  const int x1 = rect.x + rect.w - 1 - inset;
  if (row < line || row >= 2 * line) {
    raster::span(surf, y, x0, x1, GLASS);
  } else {
    // The second line of rows carries the highlight from x = rad to
    // x = width - rad, in place of the fill.
    const int h0 = rect.x + rad;
    // Example: x 0, w 100, rad 10: h0 = 10 and h1 = min(90, 99) = 90. The row is then glass from
    // x0 to 9, highlight from 10 to 90, and glass from 91 to x1.
    const int h1 = std::min(rect.x + rect.w - rad, rect.x + rect.w - 1);
    raster::span(surf, y, x0, std::min(x1, h0 - 1), GLASS);
    raster::span(surf, y, std::max(h0, rect.x), h1, GLASS_HIGHLIGHT);
    raster::span(surf, y, std::max(x0, h1 + 1), x1, GLASS);
  }
  // The outline row goes on last, over the fill or highlight already written on that row.
  raster::rounded_outline_row(surf, rect, radius, line, row, GLASS_OUTLINE);
}

raster::RowRange plain_glass_rows(SDL_Rect rect, int rad, int line) {
  // Empty when there is no outline or when both outline bands would meet the shorter side.
  if (line <= 0 || 2 * line >= std::min(rect.w, rect.h)) return raster::RowRange{0, 0};
  const int radius = raster::clamp_radius(rect, rad);
  return raster::RowRange{std::max(2 * line, radius), rect.h - std::max(line, radius)};
}

void write_plain_glass_row(SDL_Surface* surf, SDL_Rect rect, int line, int row, Colour under) {
  const int y = rect.y + row;
  const int x1 = rect.x + rect.w - 1;
  raster::span(surf, y, rect.x, rect.x + line - 1, GLASS_OUTLINE);
  // The glass is blended with `under` once, and the opaque result is written across the middle, so
  // no per-pixel compositing happens.
  raster::span(surf, y, rect.x + line, x1 - line, raster::Paint{raster::blended(under, GLASS)});
  raster::span(surf, y, x1 - line + 1, x1, GLASS_OUTLINE);
}

void draw_gradient_bg(SDL_Surface* surf) {
  const int h = surf->h;
  // One fill per row: the row's colour is mapped once and written by SDL_FillRect, which keeps to
  // the clip rectangle.
  for (int y = 0; y < h; ++y) {
    const Colour c = raster::gradient_row(C_BG_TOP, C_BG_BOTTOM, y, h);
    const Uint32 colour = SDL_MapRGB(surf->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                                     static_cast<Uint8>(c.b));
    SDL_Rect row{0, y, surf->w, 1};
    SDL_FillRect(surf, &row, colour);
  }
}

void draw_smooth_circle(SDL_Surface* surf, Colour col, double x, double y, double radius, const raster::Cover* cover) {
  // Centre and radius are truncated, so 10.7 draws at 10 and a radius below 1 draws nothing.
  const int r = static_cast<int>(radius);
  if (r <= 0) return;
  raster::smooth_disc(surf, static_cast<int>(x), static_cast<int>(y), r, col.opaque(), col.has_alpha ? col.a : 255,
                      cover);
}

namespace {

Colour hsl_colour(int hue, double saturation, double lightness) {
  // Standard HSL to RGB conversion. Example: hue 120, s 0.6, l 0.5 gives c 0.6, sector 2, m 0.2,
  // and so (51, 204, 51).
  const double c = (1.0 - std::abs(2.0 * lightness - 1.0)) * saturation;
  const double h = std::fmod(hue / 60.0, 6.0);
  const double x = c * (1.0 - std::abs(std::fmod(h, 2.0) - 1.0));
  double r = 0, g = 0, b = 0;
  if (h < 1) {
    r = c, g = x;
  } else if (h < 2) {
    r = x, g = c;
  } else if (h < 3) {
    g = c, b = x;
  } else if (h < 4) {
    g = x, b = c;
  } else if (h < 5) {
    r = x, b = c;
  } else {
    r = c, b = x;
  }
  const double m = lightness - c / 2.0;
  const auto to_byte = [m](double v) { return static_cast<int>(std::lround((v + m) * 255.0)); };
  return {to_byte(r), to_byte(g), to_byte(b)};
}

SurfacePtr fallback_avatar(SurfacePtr result, int size, int hue) {
  // The disc fills the whole size-by-size surface. If the "?" cannot be rendered, the disc is
  // returned alone.
  raster::disc(result.get(), size / 2, size / 2, size / 2, raster::Paint{hsl_colour(hue, 0.6, 0.5)});
  if (SDL_Surface* mark = render_text("?", "Arial", 40, true, SDL_Color{255, 255, 255, 255})) {
    SDL_Rect at{size / 2 - mark->w / 2, size / 2 - mark->h / 2, mark->w, mark->h};
    SDL_SetSurfaceBlendMode(mark, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(mark, nullptr, result.get(), &at);
  }
  return result;
}

// The image cut to a hard-edged disc with a faint rim; null when it cannot be used.
bool crop_into(SDL_Surface* result, const fs::path& path, int size) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  SurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded) return false;
  // Converted before the zoom and again after it, so the copy below reads ARGB8888 words from the
  // source.
  SurfacePtr image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!image || image->w <= 0 || image->h <= 0) return false;

  // Scales the shorter side to size so that the image covers the disc. Example: 200x100 at size 64
  // gives ratio 0.64 and 128x64.
  const double ratio = image->w < image->h ? static_cast<double>(size) / image->w : static_cast<double>(size) / image->h;
  const int scaled_w = static_cast<int>(image->w * ratio);
  const int scaled_h = static_cast<int>(image->h * ratio);
  if (scaled_w <= 0 || scaled_h <= 0) return false;
  SurfacePtr scaled(zoomSurface(image.get(), static_cast<double>(scaled_w) / image->w,
                                static_cast<double>(scaled_h) / image->h, SMOOTHING_ON));
  if (!scaled) return false;
  SurfacePtr argb(SDL_ConvertSurfaceFormat(scaled.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return false;

  // Centres the crop: in that example off_x is floor(64 / 2) = 32 and off_y is 0.
  const int off_x = static_cast<int>(std::floor((argb->w - size) / 2.0));
  const int off_y = static_cast<int>(std::floor((argb->h - size) / 2.0));
  // The per-channel minimum against a white disc keeps the image inside the
  // disc and the transparent zeros outside it.
  SurfacePtr mask = make_alpha_surface(size, size);
  if (!mask) return false;
  raster::disc(mask.get(), size / 2, size / 2, size / 2, raster::Paint{Colour(255, 255, 255), 255});
  for (int y = 0; y < size; ++y) {
    const int sy = y + off_y;
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(result->pixels) + y * result->pitch);
    const auto* in_mask = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(mask->pixels) + y * mask->pitch);
    if (sy < 0 || sy >= argb->h) continue;
    const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + sy * argb->pitch);
    for (int x = 0; x < size; ++x) {
      const int sx = x + off_x;
      // Copies a source pixel only where the disc mask is nonzero and the source has a pixel;
      // other result pixels keep what they held.
      if (sx < 0 || sx >= argb->w || in_mask[x] == 0) continue;
      out[x] = src[sx];
    }
  }
  // A 2-pixel white ring at the disc's edge with alpha 30, using the Paint's default Write mode.
  raster::ring(result, size / 2, size / 2, size / 2, 2, raster::Paint{Colour(255, 255, 255), 30});
  return true;
}

}  // namespace

SurfacePtr load_and_crop_avatar(const std::string& filename, int size, int fallback_hue) {
  SurfacePtr result = make_alpha_surface(size, size);
  // Null only when the surface cannot be allocated.
  if (!result) return nullptr;
  if (crop_into(result.get(), IMG_DIR() / filename, size)) return result;
  // Clears the result to zero pixels, so the fallback is drawn on a blank surface.
  SDL_FillRect(result.get(), nullptr, 0);
  return fallback_avatar(std::move(result), size, fallback_hue);
}

}  // namespace veltrix::ui
