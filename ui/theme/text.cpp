#include "ui/theme/text.hpp"

#include <algorithm>

#include "ui/platform/fonts.hpp"
#include "ui/theme/raster.hpp"

namespace veltrix::ui {

SDL_Rect draw_text(SDL_Surface* target, std::string_view text, const TextFont& font, Colour colour, int x, int y,
                   Anchor anchor, int alpha) {
  if (alpha <= 0) return SDL_Rect{x, y, 0, 0};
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
