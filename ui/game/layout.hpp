#pragma once

#include <SDL.h>

namespace veltrix::ui {

inline constexpr int DEFAULT_W = 1280;
inline constexpr int DEFAULT_H = 800;
inline constexpr int SIDEBAR_W = 340;
inline constexpr int MIN_W = 640;
inline constexpr int MIN_H = 480;

// Where the arena and the sidebar lie in a window of a given size.
struct ArenaLayout {
  int w = DEFAULT_W;
  int h = DEFAULT_H;
  SDL_Rect sidebar{};
  SDL_Rect arena{};
  int cx = 0;  // the arena's centre, where the die sits
  int cy = 0;
  double radius = 0.0;  // of the circle the tokens stand on

  static ArenaLayout for_window(int w, int h);
};

}  // namespace veltrix::ui
