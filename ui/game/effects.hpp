#pragma once

#include <SDL.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ui/game/layout.hpp"
#include "ui/theme/colour.hpp"
#include "ui/theme/vec2.hpp"

namespace veltrix::ui {

struct MoveBanner {
  std::string text;
  Colour color;
  int timer;  // frames left
};

struct FloatingParticle {
  Vec2 pos;
  Vec2 vel;
  std::string text;
  Colour col;
  int life;  // frames left
};

// In the 1280 x 800 picture's pixels; drawn at the layout's scale.
struct BackgroundParticle {
  int x;
  double y;
  int size;
};

// The arena's moving decoration: the scrolling dot grid with its drifting
// particles, the move banner, and the texts and stars that float up from the
// tokens. advance() moves everything one frame; drawing changes nothing.
class Effects {
 public:
  // Random spreads and drifts come from `looks`, which must outlive this.
  explicit Effects(std::mt19937& looks) : looks_(looks) {}

  // A new game: nothing floating, no banner, a fresh backdrop.
  void reset();
  void add_particle(Vec2 pos, const std::string& text, Colour col);
  void show_banner(const std::string& text, Colour col);
  void advance(const ArenaLayout& layout);

  // With `glazed_sidebar` the backdrop also lays the sidebar's glass panel
  // (draw_glass_rect(layout.sidebar, 0, layout.px(1))), most of it in the
  // same pass.
  void draw_backdrop(SDL_Surface* screen, const ArenaLayout& layout, bool glazed_sidebar) const;
  void draw_banner(SDL_Surface* screen, const ArenaLayout& layout) const;
  void draw_particles(SDL_Surface* screen, const ArenaLayout& layout) const;

  std::vector<FloatingParticle> particles;
  std::optional<MoveBanner> move_display;
  double bg_scroll = 0.0;
  std::vector<BackgroundParticle> bg_particles;

 private:
  std::mt19937& looks_;
};

}  // namespace veltrix::ui
