/*
 * Animates and draws the die from its public fields. roll() arms a 40-frame timer and the face to
 * settle on. update() is called once a frame: it eases the hover growth, then either bobs the die
 * at rest or shakes it and flashes random faces until the timer runs out. On that last frame it
 * shows the target and returns true once. draw() only reads those fields.
 */
#include "ui/components/Dice.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "ui/theme/frame_ticks.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/text.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

namespace {

constexpr int ROLL_FRAMES = 40;

struct Pip {
  int dx;
  int dy;
};

// Indexed by face value, with 0 empty. Offsets are in units of the pip spacing; face 5, for
// example, is the four corners plus the centre.
const std::array<std::vector<Pip>, 7> PIPS = {{
    {},
    {{0, 0}},
    {{-1, -1}, {1, 1}},
    {{-1, -1}, {0, 0}, {1, 1}},
    {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
    {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, 0}},
    {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}},
}};

}  // namespace

void Dice::set_scale(double s) {
  scale = s;
  // 110 is the die's side at factor 1, so a factor of 1.5 gives 165.
  rect.w = rect.h = static_cast<int>(std::lround(110 * s));
}

void Dice::roll(int new_target) {
  rolling = true;
  timer = ROLL_FRAMES;
  target = new_target;
}

bool Dice::update(bool hover) {
  const double goal = hover ? 1.15 : 1.0;
  // Closes 20% of the gap each frame: from 1.0 toward 1.15 the first frame reaches 1.03.
  hover_scale += (goal - hover_scale) * 0.2;

  if (!rolling) {
    offset_y = std::sin(static_cast<double>(frame_ticks()) * 0.003) * 5.0;
    return false;
  }
  timer -= 1;
  std::uniform_int_distribution<int> jitter(-5, 5);
  offset_x = jitter(rng_);
  offset_y = jitter(rng_);
  // timer is decremented first, so from 40 the face changes at 36, 32, … 4. The draw at 0 is
  // overwritten by the target below.
  if (timer % 4 == 0) val = std::uniform_int_distribution<int>(1, 6)(rng_);
  if (timer <= 0) {
    rolling = false;
    val = target;
    offset_x = 0.0;
    offset_y = 0.0;
    return true;
  }
  return false;
}

void Dice::draw(SDL_Surface* surf) const {
  const double t = static_cast<double>(frame_ticks());
  const auto px = [this](double v) { return static_cast<int>(std::lround(v * scale)); };
  const int cx = static_cast<int>(rect.x + rect.w / 2 + offset_x * scale);
  const int cy = static_cast<int>(rect.y + rect.h / 2 + offset_y * scale);
  const int sz = static_cast<int>(110 * hover_scale * scale);

  // The glow's alpha swings between 30 and 90.
  if (rolling || hover_scale > 1.01) {
    const int pulse = 60 + static_cast<int>(std::sin(t * 0.01) * 30);
    draw_smooth_circle(surf, C_ACCENT.with_alpha(pulse), cx, cy, static_cast<int>(sz * 0.8));
  }

  const SDL_Rect body{cx - sz / 2, cy - sz / 2, sz, sz};
  draw_rounded_rect(surf, rolling ? Colour(230, 240, 255) : Colour(250, 250, 255), body, px(28));
  const Colour border = hover_scale > 1.05 ? C_ACCENT : Colour(180, 180, 200);
  raster::rounded_outline(surf, body, px(28), px(4), raster::Paint{border});

  const int pip_radius = static_cast<int>(10 * hover_scale * scale);
  const int spacing = static_cast<int>(28 * hover_scale * scale);
  // Any other val draws no pips and keeps the PIPS index in range.
  if (val >= 1 && val <= 6) {
    for (const Pip& pip : PIPS[static_cast<std::size_t>(val)]) {
      const int x = cx + pip.dx * spacing;
      const int y = cy + pip.dy * spacing;
      // A pale disc offset by (1, 2) scaled pixels goes under each pip as its shadow.
      raster::disc(surf, x + px(1), y + px(2), pip_radius, raster::Paint{Colour(200, 200, 220)});
      raster::disc(surf, x, y, pip_radius, raster::Paint{Colour(40, 45, 60)});
    }
  }

  if (!rolling && hover_scale > 1.01) {
    draw_text(surf, "ROLL ME!", scaled(TextFont{"Verdana", 12, true}, scale), C_ACCENT, cx, body.y + body.h + px(20),
              Anchor::Centre);
  }
}

}  // namespace veltrix::ui
