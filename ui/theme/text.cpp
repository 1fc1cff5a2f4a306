#include "ui/theme/text.hpp"

#include <algorithm>

#include "ui/platform/fonts.hpp"
#include "ui/theme/raster.hpp"

namespace veltrix::ui {

namespace {

// Whether text at size `size` placed at y cannot reach the target's clip
// rows. A frame drawn band by band asks every text of every band; the texts
// of the other bands are passed over before their image is looked up.
bool beyond_clip_rows(const SDL_Surface* target, int size, int y, Anchor anchor) {
  const int reach = tallest_line(size);
  const int top = anchor == Anchor::Centre ? y - reach / 2 - 1 : y;
  const int end = top + reach + 3;
  const SDL_Rect& clip = target->clip_rect;
  return end <= clip.y || top >= clip.y + clip.h;
}

}  // namespace

SDL_Rect draw_text(SDL_Surface* target, std::string_view text, const TextFont& font, Colour colour, int x, int y,
                   Anchor anchor, int alpha) {
  if (alpha <= 0 || target == nullptr) return SDL_Rect{x, y, 0, 0};
  if (beyond_clip_rows(target, std::max(1, font.size), y, anchor)) return SDL_Rect{x, y, 0, 0};
  SDL_Surface* image = render_text(text, font.family, std::max(1, font.size), font.bold, colour.sdl());
  if (image == nullptr) return SDL_Rect{x, y, 0, 0};
  SDL_Rect at{x, y, image->w, image->h};
  if (anchor == Anchor::Centre) {
    at.x = x - image->w / 2;
    at.y = y - image->h / 2;
  }
  SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(image, static_cast<Uint8>(std::min(alpha, 255)));
  raster::blit(image, target, at.x, at.y);
  SDL_SetSurfaceAlphaMod(image, 255);
  return at;
}

void draw_text_shadowed(SDL_Surface* target, std::string_view text, const TextFont& font, Colour colour, int x, int y,
                        Anchor anchor) {
  draw_text(target, text, font, Colour(0, 0, 0), x + 1, y + 1, anchor);
  draw_text(target, text, font, colour, x, y, anchor);
}

}  // namespace veltrix::ui
