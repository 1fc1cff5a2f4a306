#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "ui/theme/colour.hpp"

namespace veltrix::ui {

struct TextFont {
  std::string family;
  int size;
  bool bold;
};

// The font at `scale` times its size, rasterised at that size rather than stretched.
inline TextFont scaled(const TextFont& font, double scale) {
  return TextFont{font.family, static_cast<int>(font.size * scale + 0.5), font.bold};
}

enum class Anchor { TopLeft, Centre };

// Draws anti-aliased text at a point, with a surface alpha (255: as rendered).
// Returns the rectangle it covered (empty when nothing was drawn, as for text
// whose rows lie wholly outside the clip rectangle).
SDL_Rect draw_text(SDL_Surface* target, std::string_view text, const TextFont& font, Colour colour, int x, int y,
                   Anchor anchor = Anchor::TopLeft, int alpha = 255);

// The same, first in black one pixel right and down, then in the colour.
void draw_text_shadowed(SDL_Surface* target, std::string_view text, const TextFont& font, Colour colour, int x, int y,
                        Anchor anchor = Anchor::TopLeft);

}  // namespace veltrix::ui
