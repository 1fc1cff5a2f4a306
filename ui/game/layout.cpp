/*
 * Works out the drawing factor for a window and splits the window into an arena on the left and a
 * sidebar of scaled width on the right.
 */
#include "ui/game/layout.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace veltrix::ui {

// At 1920 x 1080 this gives min(1.5, 1.35) = 1.35. At 800 x 600 it gives min(0.625, 0.75), which
// is raised to 1.
double scale_for_window(int w, int h) {
  return std::max(1.0, std::min(static_cast<double>(w) / DEFAULT_W, static_cast<double>(h) / DEFAULT_H));
}

std::optional<double> parse_scale(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // The negated range test also rejects NaN.
  if (end == text || *end != '\0' || !(value >= 0.5 && value <= 8.0)) return std::nullopt;
  return value;
}

ArenaLayout ArenaLayout::for_window(int w, int h, std::optional<double> forced) {
  ArenaLayout l;
  l.w = w;
  l.h = h;
  l.scale = forced ? *forced : scale_for_window(w, h);
  const int sidebar_w = l.px(SIDEBAR_W);
  // The arena is clamped at zero width when the sidebar is wider than the window.
  const int arena_w = std::max(0, w - sidebar_w);
  l.sidebar = SDL_Rect{w - sidebar_w, 0, sidebar_w, h};
  l.arena = SDL_Rect{0, 0, arena_w, h};
  l.cx = l.arena.x + l.arena.w / 2;
  l.cy = l.arena.y + l.arena.h / 2;
  l.radius = 0.35 * std::min(l.arena.w, l.arena.h);
  return l;
}

}  // namespace veltrix::ui
