#pragma once

#include <SDL.h>

namespace veltrix::ui {

// A colour of three components (opaque) or four (with alpha). Primitives treat
// the two forms differently, so the form is kept.
struct Colour {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 255;
  bool has_alpha = false;

  constexpr Colour() = default;
  constexpr Colour(int red, int green, int blue) : r(red), g(green), b(blue) {}
  constexpr Colour(int red, int green, int blue, int alpha)
      : r(red), g(green), b(blue), a(alpha), has_alpha(true) {}

  constexpr Colour with_alpha(int alpha) const { return {r, g, b, alpha}; }
  constexpr Colour opaque() const { return {r, g, b}; }
  SDL_Color sdl() const {
    return SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
  }

  constexpr bool operator==(const Colour&) const = default;
};

}  // namespace veltrix::ui
