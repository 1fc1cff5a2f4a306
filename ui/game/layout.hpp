#pragma once

#include <SDL.h>

#include <cmath>
#include <optional>

namespace veltrix::ui {

inline constexpr int DEFAULT_W = 1280;
inline constexpr int DEFAULT_H = 800;
inline constexpr int SIDEBAR_W = 340;
inline constexpr int MIN_W = 640;
inline constexpr int MIN_H = 480;

// The factor every measure is drawn at in a w x h window: 1 up to 1280 x 800,
// then min(w / 1280, h / 800), so the picture grows with the screen.
double scale_for_window(int w, int h);

// A factor forced by --scale or VELTRIX_SCALE (for a HiDPI laptop): a number
// from 0.5 to 8; anything else is no factor at all.
std::optional<double> parse_scale(const char* text);

// Where the arena and the sidebar lie in a window of a given size, and the
// factor every measure is drawn at.
struct ArenaLayout {
  int w = DEFAULT_W;
  int h = DEFAULT_H;
  double scale = 1.0;
  SDL_Rect sidebar{};
  SDL_Rect arena{};
  int cx = 0;  // the arena's centre, where the die sits
  int cy = 0;
  double radius = 0.0;  // of the circle the tokens stand on

  // A measure of the 1280 x 800 picture at this layout's scale; exactly `v` at 1.
  int px(double v) const { return static_cast<int>(std::lround(v * scale)); }

  // `forced` replaces the factor of the window's size.
  static ArenaLayout for_window(int w, int h, std::optional<double> forced = std::nullopt);
};

}  // namespace veltrix::ui
