#pragma once

#include <SDL.h>

#include <vector>

#include "ui/game/layout.hpp"
#include "ui/theme/vec2.hpp"

namespace veltrix::ui {

// Where each seat's token and status card go for a number of seats, and the
// history feed under the cards.
struct SeatLayout {
  // Centres, seat 0 at the top, clockwise at 360/seats degree steps on the
  // arena's circle (an ellipse in a narrow or low arena).
  std::vector<Vec2> tokens;
  double token_scale = 1.0;  // at most 1: small windows and many seats shrink the tokens
  std::vector<SDL_Rect> cards;
  bool compact_cards = false;  // cards lower than the full 50 pixels
  SDL_Rect feed{};
};

inline constexpr int CARD_TOP = 110;
inline constexpr int CARD_PITCH = 60;
inline constexpr int CARD_H = 50;
inline constexpr int CARD_W = 310;
inline constexpr int FEED_W = 300;
inline constexpr int FEED_H = 330;
inline constexpr int FEED_MIN_H = 100;
inline constexpr int DIE_SIZE = 110;

// The box a resting token covers at `scale`: its name above, the avatar,
// the VP badge and the health bar (or its ELIMINATED) below.
SDL_Rect token_footprint(Vec2 centre, double scale);

SeatLayout seat_layout(const ArenaLayout& arena, int seats);

}  // namespace veltrix::ui
