/*
 * Keeps the history panel's lines and draws them. add() renders each line once into its own
 * surface and pushes it to the front, dropping the oldest beyond MAX_LINES. set_scale() re-renders
 * every line at the new font size. advance() steps each visible line's slide and fade by one
 * frame. draw() paints the panel, header and lines. advance() and draw() place rows through the
 * same row_y and below_panel, so they agree on which rows are visible.
 */
#include "ui/components/LogFeed.hpp"

#include <algorithm>
#include <cmath>

#include "ui/platform/clip.hpp"
#include "ui/platform/fonts.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/text.hpp"

namespace veltrix::ui {

namespace {

const TextFont LINE_FONT{"Verdana", 12, false};
const TextFont HEADER_FONT{"Verdana", 11, true};

}  // namespace

LogFeed::LogFeed(int x, int y, int w, int h) : rect{x, y, w, h} {}

namespace {

// Copies the rendered text into a surface the entry owns. The result is null when rendering fails;
// draw() then skips the text but still draws the line's dot.
SurfacePtr line_image(const std::string& text, Colour color, double scale) {
  const TextFont font = scaled(LINE_FONT, scale);
  SurfacePtr image;
  if (SDL_Surface* rendered = render_text(text, font.family, font.size, font.bold, color.sdl())) {
    image.reset(SDL_DuplicateSurface(rendered));
  }
  if (image) SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND);
  return image;
}

int px(double v, double scale) { return static_cast<int>(std::lround(v * scale)); }

}  // namespace

void LogFeed::add(const std::string& text, Colour color) {
  messages.push_front(Entry{text, line_image(text, color, scale), color, -20, 0});
  if (messages.size() > MAX_LINES) messages.pop_back();
}

void LogFeed::set_scale(double s) {
  // An unchanged scale keeps the surfaces and skips re-rendering every line.
  if (s == scale) return;
  scale = s;
  for (Entry& entry : messages) entry.surf = line_image(entry.text, entry.col, scale);
}

namespace {

// Row i sits 50 + 30·i base pixels below the panel's top; at factor 1, row 3 is at y + 140.
int row_y(const SDL_Rect& rect, int i, double scale) { return rect.y + px(50 + i * 30, scale); }
// A row counts as hidden once its top falls within 20 base pixels of the panel's bottom.
bool below_panel(const SDL_Rect& rect, int y, double scale) { return y > rect.y + rect.h - px(20, scale); }

}  // namespace

void LogFeed::advance() {
  int i = 0;
  for (Entry& entry : messages) {
    // Starting from -20 in steps of 2, the slide takes 10 frames. The fade, from 0 in steps of 25
    // capped at 255, takes 11.
    if (entry.offset < 0) entry.offset += 2;
    if (entry.alpha < 255) entry.alpha = std::min(255, entry.alpha + 25);
    // The first hidden row is still stepped before the loop stops; rows after it are not touched.
    if (below_panel(rect, row_y(rect, i, scale), scale)) break;
    ++i;
  }
}

void LogFeed::draw(SDL_Surface* screen) const {
  const int x = rect.x;
  const int y = rect.y;
  const int w = rect.w;

  const double s = scale;
  draw_glass_rect(screen, rect, px(16, s), px(1, s));
  raster::line(screen, x + px(10, s), y + px(35, s), x + w - px(10, s), y + px(35, s), px(1, s),
               raster::Paint{Colour(255, 255, 255)});
  draw_text(screen, "GAME HISTORY", scaled(HEADER_FONT, s), Colour(200, 200, 255), x + px(15, s), y + px(12, s));

  // The lines are clipped to the panel, within whatever clip was set before.
  const SDL_Rect panel{x, y + px(40, s), w, rect.h - px(45, s)};
  draw_clipped(screen, panel, [&] {
    int i = 0;
    for (const Entry& entry : messages) {
      const int line_y = row_y(rect, i, s);
      if (below_panel(rect, line_y, s)) break;
      if (entry.surf) {
        SDL_SetSurfaceAlphaMod(entry.surf.get(), static_cast<Uint8>(entry.alpha));
        raster::blit(entry.surf.get(), screen, x + px(25 + entry.offset, s), line_y);
      }
      draw_smooth_circle(screen, entry.col.opaque().with_alpha(entry.alpha), x + px(15, s), line_y + px(8, s),
                         3 * s);
      ++i;
    }
  });
}

}  // namespace veltrix::ui
