/*
 * Rasterises shapes onto 32-bit SDL surfaces, always within the surface's clip rectangle, and
 * blits sprites onto them. Most shapes work out each row's extent and hand it to span(), which
 * clips the row and then either fills it with one mapped value (Mode::Write) or blends the paint
 * over it (Mode::Blend). Blending goes through the pixel_blend.hpp kernels when the surface has
 * whole-byte channels and no alpha, and through put() one pixel at a time otherwise. The
 * anti-aliased shapes call put() directly for their edge pixels. Nothing here locks a surface:
 * lockable() only checks for four bytes per pixel and a non-null pixel pointer.
 */
#include "ui/theme/raster.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>

#include "ui/theme/pixel_blend.hpp"

namespace veltrix::ui::raster {

namespace {

// (src * alpha + dst * (255 - alpha) + 127) / 255, rounded to nearest; e.g. src 255, dst 0, alpha
// 128 gives 32767 / 255 = 128. RunBlender uses the same formula, so the kernel path and put() give
// the same bytes.
inline int blend_channel(int src, int dst, int alpha) { return (src * alpha + dst * (255 - alpha) + 127) / 255; }

// A surface with its format and clip rectangle as they were when target() was called.
struct Target {
  SDL_Surface* s;
  const SDL_PixelFormat* f;
  SDL_Rect clip;
};

Target target(SDL_Surface* s) { return Target{s, s->format, s->clip_rect}; }

// pitch counts bytes, so the row offset is added to a byte pointer before the cast; ptrdiff_t
// keeps y * pitch from overflowing int.
inline Uint32* row_ptr(const Target& t, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(t.s->pixels) + static_cast<std::ptrdiff_t>(y) * t.s->pitch);
}

// Channels are shifted into place without masking, so each value must be 0 to 255. Alpha is added
// only when the format has an alpha mask; otherwise the spare bits stay 0.
inline Uint32 map(const SDL_PixelFormat* f, int r, int g, int b, int a) {
  Uint32 v = (static_cast<Uint32>(r) << f->Rshift) | (static_cast<Uint32>(g) << f->Gshift) |
             (static_cast<Uint32>(b) << f->Bshift);
  if (f->Amask) v |= static_cast<Uint32>(a) << f->Ashift;
  return v;
}

// A 32-bit surface without alpha whose red, green and blue are whole bytes,
// like the window surface: the kernels of pixel_blend.hpp apply.
bool byte_channels(const SDL_PixelFormat* f) {
  // Shifts that are multiples of 8 let kernel_blender() turn each shift into a byte index (Rshift
  // / 8).
  return f->BytesPerPixel == 4 && f->Amask == 0 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
         f->Rshift % 8 == 0 && f->Gshift % 8 == 0 && f->Bshift % 8 == 0;
}

// Write stores the paint colour, with p.alpha in any alpha channel. Blend with alpha 0 or less
// leaves the pixel alone.
inline void put(const Target& t, Uint32* px, const Paint& p) {
  const SDL_PixelFormat* f = t.f;
  if (p.mode == Mode::Write) {
    *px = map(f, p.colour.r, p.colour.g, p.colour.b, p.alpha);
    return;
  }
  const int a = p.alpha;
  if (a <= 0) return;
  const Uint32 d = *px;
  const int dr = static_cast<int>((d & f->Rmask) >> f->Rshift);
  const int dg = static_cast<int>((d & f->Gmask) >> f->Gshift);
  const int db = static_cast<int>((d & f->Bmask) >> f->Bshift);
  if (f->Amask) {
    const int da = static_cast<int>((d & f->Amask) >> f->Ashift);
    // Straight-alpha "over", as SDL blends onto a surface with alpha.
    const int out_a = a + da * (255 - a) / 255;
    *px = map(f, blend_channel(p.colour.r, dr, a), blend_channel(p.colour.g, dg, a), blend_channel(p.colour.b, db, a),
              out_a);
  } else {
    *px = map(f, blend_channel(p.colour.r, dr, a), blend_channel(p.colour.g, dg, a), blend_channel(p.colour.b, db, a),
              255);
  }
}

// The kernels' blender of a blended paint over the target's pixels, where
// they apply (put() otherwise).
std::optional<kernels::RunBlender> kernel_blender(const Target& t, const Paint& p) {
  // Only blended paints with alpha 1 to 255 on byte-channel targets qualify. Above 255,
  // RunBlender's 255 - alpha would go negative. Its largest sum, 255 * 255 + 127, is within
  // div255's exact range.
  if (p.mode != Mode::Blend || p.alpha <= 0 || p.alpha > 255 || !byte_channels(t.f)) return std::nullopt;
  const SDL_PixelFormat* f = t.f;
  return kernels::RunBlender(f->Rshift / 8, f->Gshift / 8, f->Bshift / 8, p.colour.r, p.colour.g, p.colour.b,
                             p.alpha);
}

// Composites p over the n pixels from px on, as put() would one by one.
void blend_run(const Target& t, Uint32* px, int n, const Paint& p) {
  // Returns before either path, so neither the kernels nor put() ever see a zero alpha.
  if (p.alpha <= 0) return;
  if (const std::optional<kernels::RunBlender> blender = kernel_blender(t, p)) {
    blender->run_widest(px, n);
    return;
  }
  for (int i = 0; i < n; ++i) put(t, px + i, p);
}

// n copies of v from px on. Long runs (backdrop rows) go through the C
// library's wide-character fill, whose string stores write whole cache lines
// without first reading them from memory, as a plain store loop must.
void fill_run(Uint32* px, int n, Uint32 v) {
  // wmemset writes wchar_t units, so this only compiles where wchar_t is 32 bits wide. memcpy
  // copies the pixel's bits unchanged into w.
  static_assert(sizeof(wchar_t) == sizeof(Uint32));
  // 512 pixels is 2 KiB. Shorter runs use std::fill.
  constexpr int LONG_RUN = 512;
  if (n >= LONG_RUN) {
    wchar_t w = 0;
    std::memcpy(&w, &v, sizeof w);
    std::wmemset(reinterpret_cast<wchar_t*>(px), w, static_cast<std::size_t>(n));
    return;
  }
  std::fill(px, px + n, v);
}

inline bool lockable(SDL_Surface* s) { return s && s->format->BytesPerPixel == 4 && s->pixels; }

}  // namespace

void pixel(SDL_Surface* s, int x, int y, const Paint& p) {
  if (!lockable(s)) return;
  const Target t = target(s);
  // The clip rectangle is half-open: x must lie in [clip.x, clip.x + clip.w).
  if (x < t.clip.x || y < t.clip.y || x >= t.clip.x + t.clip.w || y >= t.clip.y + t.clip.h) return;
  put(t, row_ptr(t, y) + x, p);
}

// x0 and x1 are both inclusive. They are clamped to the clip, so a span from -5 to 200 in a clip
// 100 wide covers columns 0 to 99, which is 100 pixels. The span draws nothing once x0 > x1.
void span(SDL_Surface* s, int y, int x0, int x1, const Paint& p) {
  if (!lockable(s)) return;
  const Target t = target(s);
  if (y < t.clip.y || y >= t.clip.y + t.clip.h) return;
  x0 = std::max(x0, t.clip.x);
  x1 = std::min(x1, t.clip.x + t.clip.w - 1);
  if (x0 > x1) return;
  Uint32* row = row_ptr(t, y);
  if (p.mode == Mode::Write) {
    const Uint32 v = map(t.f, p.colour.r, p.colour.g, p.colour.b, p.alpha);
    fill_run(row + x0, x1 - x0 + 1, v);
    return;
  }
  blend_run(t, row + x0, x1 - x0 + 1, p);
}

namespace {

// Exact masks: alpha in the top byte, then red, green, blue.
bool argb8888(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Amask == 0xFF000000 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 &&
         f->Bmask == 0x000000FF;
}

bool xrgb8888(const SDL_PixelFormat* f) {
  return f->BytesPerPixel == 4 && f->Amask == 0 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 &&
         f->Bmask == 0x000000FF;
}

// Whether blit() can do SDL's work itself: a plainly blended ARGB8888 sprite
// over an XRGB8888 target, neither needing a lock.
bool own_blit(SDL_Surface* src, SDL_Surface* dst) {
  // The kernels do not apply colour modulation, so only a white colour mod and plain blending
  // qualify. The defaults make failed queries select SDL_BlitSurface.
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetSurfaceBlendMode(src, &mode);
  SDL_GetSurfaceColorMod(src, &r, &g, &b);
  return mode == SDL_BLENDMODE_BLEND && r == 255 && g == 255 && b == 255 && argb8888(src->format) &&
         xrgb8888(dst->format) && !SDL_MUSTLOCK(src) && !SDL_MUSTLOCK(dst) && src->pixels && dst->pixels;
}

}  // namespace

// Draws all of src with its top-left corner at (x, y). On its own path, each clipped row starts in
// the source at column x0 - x and row row - y. For example, x = -3 with clip.x = 0 starts at
// source column 3. An alpha mod of 255 selects the unfaded kernels.
void blit(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
  if (!src || !dst) return;
  if (!own_blit(src, dst)) {
    SDL_Rect at{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &at);
    return;
  }
  Uint8 fade = 255;
  SDL_GetSurfaceAlphaMod(src, &fade);
  // An alpha mod of 0 leaves every pixel unchanged.
  if (fade == 0) return;
  const SDL_Rect& clip = dst->clip_rect;
  const int x0 = std::max(x, clip.x);
  const int y0 = std::max(y, clip.y);
  const int x1 = std::min(x + src->w, clip.x + clip.w);
  const int y1 = std::min(y + src->h, clip.y + clip.h);
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                     static_cast<std::ptrdiff_t>(row - y) * src->pitch) +
                     (x0 - x);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + static_cast<std::ptrdiff_t>(row) * dst->pitch) +
                x0;
    kernels::sprite_row_widest(in, out, x1 - x0, fade);
  }
}

void disc(SDL_Surface* s, int cx, int cy, int r, const Paint& p) {
  if (r <= 0) return;
  // Row indices 0 to 2r - 1 count from cy - r, so dy runs from -r to r - 1. The disc's centre is
  // the top-left corner of pixel (cx, cy), and the disc is 2r pixels across.
  const RowRange rows = clipped_rows(s, cy - r, 2 * r);
  for (int dy = rows.first - r; dy < rows.end - r; ++dy) {
    const double yc = dy + 0.5;
    const double half = std::sqrt(std::max(0.0, static_cast<double>(r) * r - yc * yc));
    // Pixel centres x + 0.5 within [-half, half].
    const int x0 = static_cast<int>(std::ceil(-half - 0.5));
    const int x1 = static_cast<int>(std::floor(half - 0.5));
    if (x0 <= x1) span(s, cy + dy, cx + x0, cx + x1, p);
  }
}

// Draws rows of the outer disc minus the inner one of radius r - width. A width of r or more
// leaves no hole, so the whole disc is drawn.
void ring(SDL_Surface* s, int cx, int cy, int r, int width, const Paint& p) {
  if (r <= 0 || width <= 0) return;
  if (width >= r) {
    disc(s, cx, cy, r, p);
    return;
  }
  const int inner = r - width;
  const RowRange rows = clipped_rows(s, cy - r, 2 * r);
  for (int dy = rows.first - r; dy < rows.end - r; ++dy) {
    const double yc = dy + 0.5;
    const double outer_half = std::sqrt(std::max(0.0, static_cast<double>(r) * r - yc * yc));
    const int ox0 = static_cast<int>(std::ceil(-outer_half - 0.5));
    const int ox1 = static_cast<int>(std::floor(outer_half - 0.5));
    if (ox0 > ox1) continue;
    const double inner_sq = static_cast<double>(inner) * inner - yc * yc;
    // Rows beyond the inner circle's reach, or where it covers no pixel centre, get the full outer
    // span.
    if (inner_sq <= 0.0) {
      span(s, cy + dy, cx + ox0, cx + ox1, p);
      continue;
    }
    const double inner_half = std::sqrt(inner_sq);
    const int ix0 = static_cast<int>(std::ceil(-inner_half - 0.5));
    const int ix1 = static_cast<int>(std::floor(inner_half - 0.5));
    if (ix0 > ix1) {
      span(s, cy + dy, cx + ox0, cx + ox1, p);
      continue;
    }
    // e.g. r = 4, width 1, dy = 0: outer columns -4 to 3 and inner -3 to 2, leaving single pixels
    // at -4 and 3.
    span(s, cy + dy, cx + ox0, cx + ix0 - 1, p);
    span(s, cy + dy, cx + ix1 + 1, cx + ox1, p);
  }
}

// For each row, the longest run of pixels with alpha 0xFF as half-open columns [first, end). A row
// with none gives {0, 0}, and a tie keeps the leftmost run. A null surface, missing pixels or a
// format other than ARGB8888 gives an empty vector.
std::vector<ColumnRun> opaque_runs(const SDL_Surface* sprite) {
  std::vector<ColumnRun> rows;
  if (!sprite || !sprite->pixels || !argb8888(sprite->format)) return rows;
  rows.reserve(static_cast<std::size_t>(sprite->h));
  for (int y = 0; y < sprite->h; ++y) {
    const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sprite->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * sprite->pitch);
    ColumnRun longest{0, 0};
    for (int x = 0; x < sprite->w;) {
      if ((px[x] >> 24) != 0xFF) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < sprite->w && (px[x] >> 24) == 0xFF) ++x;
      if (x - first > longest.end - longest.first) longest = ColumnRun{first, x};
    }
    rows.push_back(longest);
  }
  return rows;
}

// True when blit() takes its own path at full alpha mod. Then sprite_over() replaces the target's
// colour under every opaque sprite pixel, so whatever was painted there is lost.
bool blit_replaces_opaque(SDL_Surface* sprite, SDL_Surface* target) {
  if (!sprite || !target || !own_blit(sprite, target)) return false;
  Uint8 fade = 255;
  SDL_GetSurfaceAlphaMod(sprite, &fade);
  return fade == 255;
}

// Unlike disc(), the centre is the centre of pixel (cx, cy) and the edge lies at r + 0.5. Pixels
// up to `solid` columns from the centre are blended at full alpha. Those between solid + 1 and
// `reach` are blended at alpha * clamp(edge - distance, 0, 1). Pixels in the cover's opaque runs
// are skipped.
void smooth_disc(SDL_Surface* s, int cx, int cy, int r, Colour colour, int alpha, const Cover* cover) {
  if (r <= 0 || alpha <= 0 || !lockable(s)) return;
  const Target t = target(s);
  const double edge = r + 0.5;
  const int y0 = std::max(cy - r - 1, t.clip.y);
  const int y1 = std::min(cy + r + 1, t.clip.y + t.clip.h - 1);
  for (int y = y0; y <= y1; ++y) {
    const double dy = y - cy;
    const double reach_sq = edge * edge - dy * dy;
    if (reach_sq <= 0.0) continue;
    // e.g. r = 3, dy = 0: edge 3.5, reach = 4 and solid = floor(2.5) = 2. Then k = 3 gets share
    // 0.5 and k = 4 gets -0.5, so it is skipped.
    const int reach = static_cast<int>(std::ceil(std::sqrt(reach_sq)));
    // Pixels well inside the edge, |dx| <= solid, are fully covered.
    const double solid_sq = (edge - 1.0) * (edge - 1.0) - dy * dy;
    const int solid = solid_sq > 0.0 ? static_cast<int>(std::floor(std::sqrt(solid_sq))) : -1;
    const int xa = std::max(cx - reach, t.clip.x);
    const int xb = std::min(cx + reach, t.clip.x + t.clip.w - 1);
    // Columns hole0..hole1-1 of this row are the cover's (none: beyond any).
    int hole0 = INT_MAX;
    int hole1 = INT_MAX;
    // cover->rows[i] describes row cover->y + i, with its columns offset by cover->x. A {0, 0} run
    // gives an empty hole.
    if (cover && y >= cover->y && y - cover->y < static_cast<int>(cover->rows.size())) {
      const ColumnRun run = cover->rows[static_cast<std::size_t>(y - cover->y)];
      hole0 = cover->x + run.first;
      hole1 = cover->x + run.end;
    }
    const auto covered = [hole0, hole1](int x) { return x >= hole0 && x < hole1; };
    Uint32* row = row_ptr(t, y);
    // The covered pixels make one run at the full alpha: the parts of it
    // before and after the hole.
    if (solid >= 0) {
      const int run0 = std::max(xa, cx - solid);
      const int run1 = std::min(xb, cx + solid);
      const Paint full{colour, alpha, Mode::Blend};
      // With no hole (INT_MAX), before_end is run1 + 1 and after_first exceeds run1, so only the
      // first run is drawn. A clip that leaves run0 > run1 draws neither.
      const int before_end = std::min(run1 + 1, hole0);
      const int after_first = std::max(run0, hole1);
      if (run0 < before_end) blend_run(t, row + run0, before_end - run0, full);
      if (after_first <= run1) blend_run(t, row + after_first, run1 - after_first + 1, full);
    }
    // The others are anti-aliased by their coverage, alike at dx and -dx.
    for (int k = std::max(solid + 1, 0); k <= reach; ++k) {
      const double d = std::sqrt(static_cast<double>(k) * k + dy * dy);
      const double cover_share = std::clamp(edge - d, 0.0, 1.0);
      if (cover_share <= 0.0) continue;
      // Alpha is rounded to nearest: 200 at share 0.5 gives 100.
      const Paint paint{colour, static_cast<int>(alpha * cover_share + 0.5), Mode::Blend};
      // Each side is tested against both ends of the clipped row: a disc
      // centred beyond one end has both sides beyond it.
      const int left = cx - k;
      const int right = cx + k;
      if (left >= xa && left <= xb && !covered(left)) put(t, row + left, paint);
      if (k > 0 && right >= xa && right <= xb && !covered(right)) put(t, row + right, paint);
    }
  }
}

// What put() would make of p over an opaque colour, always opaque. Write ignores the alpha, and a
// blend at alpha 0 or less returns `under`.
Colour blended(Colour under, const Paint& p) {
  if (p.mode == Mode::Write) return p.colour.opaque();
  if (p.alpha <= 0) return under.opaque();
  return Colour(blend_channel(p.colour.r, under.r, p.alpha), blend_channel(p.colour.g, under.g, p.alpha),
                blend_channel(p.colour.b, under.b, p.alpha));
}

Colour gradient_row(Colour top, Colour bottom, int y, int h) {
  // h must not be 0. y = h gives bottom, and e.g. 0 to 255 at y = 1, h = 2 gives 127.5, which
  // truncates to 127.
  const double f = static_cast<double>(y) / h;
  const auto channel = [f](int a, int b) { return static_cast<int>(static_cast<Uint8>(a + (b - a) * f)); };
  return Colour(channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b));
}

// Columns to cut from each end of a row in the top or bottom `radius` rows; the rows between
// return 0. The bottom rows mirror the top ones. E.g. radius 4: row 0 has dy = 3.5 and half =
// 1.94, so the inset is 4 - 2 = 2; row 3 has half = 3.97, so the inset is 0.
int corner_inset(int row, int h, int radius) {
  if (radius <= 0) return 0;
  int from_edge = row < radius ? row : (row >= h - radius ? h - 1 - row : -1);
  if (from_edge < 0) return 0;
  const double dy = radius - from_edge - 0.5;
  const double half = std::sqrt(std::max(0.0, static_cast<double>(radius) * radius - dy * dy));
  return radius - static_cast<int>(std::floor(half + 0.5));
}

// Never negative, at most half the shorter side: 10x6 with radius 5 gives 3.
int clamp_radius(SDL_Rect r, int radius) { return std::max(0, std::min(radius, std::min(r.w, r.h) / 2)); }

// Indices in [0, h) counted from y whose rows lie inside the clip, as a half-open range. Fully
// clipped or null gives {0, 0}. E.g. y = -5, h = 10, clip starting at row 0 gives 5 to 10.
RowRange clipped_rows(const SDL_Surface* s, int y, int h) {
  if (!s) return RowRange{0, 0};
  const SDL_Rect& clip = s->clip_rect;
  const int first = std::max(0, clip.y - y);
  const int end = std::min(h, clip.y + clip.h - y);
  return first < end ? RowRange{first, end} : RowRange{0, 0};
}

void rounded_fill(SDL_Surface* s, SDL_Rect r, int radius, const Paint& p) {
  if (r.w <= 0 || r.h <= 0) return;
  radius = clamp_radius(r, radius);
  const RowRange rows = clipped_rows(s, r.y, r.h);
  for (int row = rows.first; row < rows.end; ++row) {
    const int inset = corner_inset(row, r.h, radius);
    span(s, r.y + row, r.x + inset, r.x + r.w - 1 - inset, p);
  }
}

void rounded_outline(SDL_Surface* s, SDL_Rect r, int radius, int width, const Paint& p) {
  if (r.w <= 0 || r.h <= 0 || width <= 0) return;
  const RowRange rows = clipped_rows(s, r.y, r.h);
  for (int row = rows.first; row < rows.end; ++row) rounded_outline_row(s, r, radius, width, row, p);
}

// Row `row` of the band between r and the rectangle inset by `width`. The inner corners take
// radius - width, clamped again. E.g. 20x10, radius 0, width 2, row 5: inner row 3, so it draws
// columns 0 to 1 and 18 to 19 from r.x.
void rounded_outline_row(SDL_Surface* s, SDL_Rect r, int radius, int width, int row, const Paint& p) {
  if (r.w <= 0 || r.h <= 0 || width <= 0 || row < 0 || row >= r.h) return;
  radius = clamp_radius(r, radius);
  const int y = r.y + row;
  const int outer = corner_inset(row, r.h, radius);
  const int x0 = r.x + outer;
  const int x1 = r.x + r.w - 1 - outer;
  // Thicker than half the shorter side: the outline fills the shape.
  if (width * 2 >= std::min(r.w, r.h)) {
    span(s, y, x0, x1, p);
    return;
  }
  const SDL_Rect in{r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width};
  const int in_row = y - in.y;
  // Rows in the top or bottom band of thickness `width` are solid from edge to edge.
  if (in_row < 0 || in_row >= in.h) {
    span(s, y, x0, x1, p);
    return;
  }
  const int in_radius = clamp_radius(in, radius - width);
  const int inner = corner_inset(in_row, in.h, in_radius);
  span(s, y, x0, in.x + inner - 1, p);
  span(s, y, in.x + in.w - inner, x1, p);
}

void smooth_rounded_fill(SDL_Surface* s, SDL_Rect r, int radius, Colour colour) {
  if (r.w <= 0 || r.h <= 0 || !lockable(s)) return;
  radius = clamp_radius(r, radius);
  const Paint solid{colour.opaque()};
  const RowRange rows = clipped_rows(s, r.y, r.h);
  for (int row = rows.first; row < rows.end; ++row) {
    // Corner rows are inset by the full radius, leaving radius x radius squares for the second
    // pass.
    const int inset = row < radius || row >= r.h - radius ? radius : 0;
    span(s, r.y + row, r.x + inset, r.x + r.w - 1 - inset, solid);
  }
  if (radius == 0 || rows.first >= rows.end) return;

  const Target t = target(s);
  const auto inside_clip = [&t](int x, int y) {
    return x >= t.clip.x && y >= t.clip.y && x < t.clip.x + t.clip.w && y < t.clip.y + t.clip.h;
  };
  // Lays the colour over the pixel at (x, y) in the given share.
  const auto cover = [&](int x, int y, double share) {
    if (!inside_clip(x, y)) return;
    Uint32* px = row_ptr(t, y) + x;
    if (share >= 1.0) {
      put(t, px, solid);
      return;
    }
    const Uint32 d = *px;
    const auto mix = [share](int under, int over) {
      return static_cast<int>(std::lround(under + (over - under) * share));
    };
    const int dr = static_cast<int>((d & t.f->Rmask) >> t.f->Rshift);
    const int dg = static_cast<int>((d & t.f->Gmask) >> t.f->Gshift);
    const int db = static_cast<int>((d & t.f->Bmask) >> t.f->Bshift);
    *px = map(t.f, mix(dr, colour.r), mix(dg, colour.g), mix(db, colour.b), 255);
  };

  constexpr int kSamples = 4;
  const double r2 = static_cast<double>(radius) * radius;
  const auto row_in_clip = [&rows](int row) { return row >= rows.first && row < rows.end; };
  for (int dy = 0; dy < radius; ++dy) {
    // Skips corner rows whose top and mirrored bottom copy are both clipped; cover() also rejects
    // each clipped pixel.
    if (!row_in_clip(dy) && !row_in_clip(r.h - 1 - dy)) continue;
    for (int dx = 0; dx < radius; ++dx) {
      // (dx, dy) counts from the outer corner; the arc's centre is (radius, radius).
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = dx + (sx + 0.5) / kSamples - radius;
          const double py = dy + (sy + 0.5) / kSamples - radius;
          if (px * px + py * py <= r2) ++inside;
        }
      }
      if (inside == 0) continue;
      // Each cell of the corner square is sampled 4 x 4 times against the arc. `share` is inside /
      // 16, and the same share is mirrored into all four corners.
      const double share = static_cast<double>(inside) / (kSamples * kSamples);
      const int left = r.x + dx;
      const int right = r.x + r.w - 1 - dx;
      const int top = r.y + dy;
      const int bottom = r.y + r.h - 1 - dy;
      cover(left, top, share);
      cover(right, top, share);
      cover(left, bottom, share);
      cover(right, bottom, share);
    }
  }
}

namespace {

// One paint laid on pixel after pixel as put() lays it, with the work that
// does not depend on the pixel done once.
class PixelPainter {
 public:
  // Keeps references to t and p, so it must not outlive them. written_ is used only for Write.
  PixelPainter(const Target& t, const Paint& p)
      : t_(t), paint_(p), written_(map(t.f, p.colour.r, p.colour.g, p.colour.b, p.alpha)),
        blender_(kernel_blender(t, p)) {}

  void operator()(Uint32* px) const {
    if (paint_.mode == Mode::Write) {
      *px = written_;
    } else if (blender_) {
      *px = blender_->over(*px);
    } else {
      put(t_, px, paint_);
    }
  }

 private:
  const Target& t_;
  const Paint& paint_;
  Uint32 written_;
  std::optional<kernels::RunBlender> blender_;
};

}  // namespace

// Bresenham steps along the longer axis. Steep lines get a horizontal span `width` wide per row,
// and shallow ones a column `width` tall per x. before = (width - 1) / 2 puts one pixel on each
// side for width 3, and one before and two after for width 4.
void line(SDL_Surface* s, int x0, int y0, int x1, int y1, int width, const Paint& p) {
  if (width <= 0 || !lockable(s)) return;
  // Write draws whatever its alpha; only a blended zero alpha draws nothing.
  if (p.mode == Mode::Blend && p.alpha <= 0) return;
  const int dx = std::abs(x1 - x0);
  const int dy = std::abs(y1 - y0);
  const bool steep = dy > dx;
  const int before = (width - 1) / 2;
  // Nothing to do when the line's box, thickness included, misses the clip.
  const SDL_Rect box = steep ? SDL_Rect{std::min(x0, x1) - before, std::min(y0, y1), dx + width, dy + 1}
                             : SDL_Rect{std::min(x0, x1), std::min(y0, y1) - before, dx + 1, dy + width};
  if (SDL_HasIntersection(&box, &s->clip_rect) == SDL_FALSE) return;
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  // Starting err at half the longer axis centres the steps. E.g. (0,0) to (4,2) draws (0,0),
  // (1,0), (2,1), (3,1), (4,2).
  int err = (steep ? dy : dx) / 2;
  int x = x0;
  int y = y0;
  const int steps = steep ? dy : dx;
  // Steps whose pixels all lie outside the clip draw nothing.
  const Target t = target(s);
  const PixelPainter paint(t, p);
  const int clip_end = t.clip.y + t.clip.h;
  for (int i = 0; i <= steps; ++i) {
    if (steep) {
      // span() clips the columns itself; shallow lines clip their rows here before painting.
      if (y >= t.clip.y && y < clip_end) span(s, y, x - before, x - before + width - 1, p);
    } else if (x >= t.clip.x && x < t.clip.x + t.clip.w) {
      const int top = std::max(y - before, t.clip.y);
      const int end = std::min(y - before + width, clip_end);
      for (int row = top; row < end; ++row) paint(row_ptr(t, row) + x);
    }
    if (steep) {
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    } else {
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    }
  }
}

}  // namespace veltrix::ui::raster
