#include "ui/components/LogFeed.hpp"

#include <algorithm>

#include "ui/platform/fonts.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/text.hpp"

namespace veltrix::ui {

namespace {

const TextFont LINE_FONT{"Verdana", 12, false};
const TextFont HEADER_FONT{"Verdana", 11, true};

}  // namespace

LogFeed::LogFeed(int x, int y, int w, int h) : rect{x, y, w, h} {}

void LogFeed::add(const std::string& text, Colour color) {
  SurfacePtr image;
  if (SDL_Surface* rendered = render_text(text, LINE_FONT.family, LINE_FONT.size, LINE_FONT.bold, color.sdl())) {
    image.reset(SDL_DuplicateSurface(rendered));
  }
  if (image) SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND);
  messages.push_front(Entry{text, std::move(image), color, -20, 0});
  if (messages.size() > MAX_LINES) messages.pop_back();
}

namespace {

int row_y(const SDL_Rect& rect, int i) { return rect.y + 50 + i * 30; }
bool below_panel(const SDL_Rect& rect, int y) { return y > rect.y + rect.h - 20; }

}  // namespace

void LogFeed::advance() {
  int i = 0;
  for (Entry& entry : messages) {
    if (entry.offset < 0) entry.offset += 2;
    if (entry.alpha < 255) entry.alpha = std::min(255, entry.alpha + 25);
    if (below_panel(rect, row_y(rect, i))) break;
    ++i;
  }
}

void LogFeed::draw(SDL_Surface* screen) const {
  const int x = rect.x;
  const int y = rect.y;
  const int w = rect.w;

  draw_glass_rect(screen, rect, 16);
  raster::line(screen, x + 10, y + 35, x + w - 10, y + 35, 1, raster::Paint{Colour(255, 255, 255)});
  draw_text(screen, "GAME HISTORY", HEADER_FONT, Colour(200, 200, 255), x + 15, y + 12);

  SDL_Rect previous_clip;
  SDL_GetClipRect(screen, &previous_clip);
  const SDL_Rect clip{x, y + 40, w, rect.h - 45};
  SDL_SetClipRect(screen, &clip);
  int i = 0;
  for (const Entry& entry : messages) {
    const int line_y = row_y(rect, i);
    if (below_panel(rect, line_y)) break;
    if (entry.surf) {
      SDL_SetSurfaceAlphaMod(entry.surf.get(), static_cast<Uint8>(entry.alpha));
      raster::blit(entry.surf.get(), screen, x + 25 + entry.offset, line_y);
    }
    draw_smooth_circle(screen, entry.col.opaque().with_alpha(entry.alpha), x + 15, line_y + 8, 3);
    ++i;
  }
  SDL_SetClipRect(screen, &previous_clip);
}

}  // namespace veltrix::ui
