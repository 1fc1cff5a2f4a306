#include "ui/game/layout.hpp"

#include <algorithm>

namespace veltrix::ui {

ArenaLayout ArenaLayout::for_window(int w, int h) {
  ArenaLayout l;
  l.w = w;
  l.h = h;
  const int arena_w = std::max(0, w - SIDEBAR_W);
  l.sidebar = SDL_Rect{w - SIDEBAR_W, 0, SIDEBAR_W, h};
  l.arena = SDL_Rect{0, 0, arena_w, h};
  l.cx = l.arena.x + l.arena.w / 2;
  l.cy = l.arena.y + l.arena.h / 2;
  l.radius = 0.35 * std::min(l.arena.w, l.arena.h);
  return l;
}

}  // namespace veltrix::ui
