#include "ui/game/seat_layout.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/components/PlayerVisual.hpp"

namespace veltrix::ui {

namespace {

// A resting token around its centre at scale 1: a name of usual length, the
// 120-pixel avatar and its badge, and the health bar.
constexpr double HALF_W = 75;
constexpr double ABOVE = 87;
constexpr double BELOW = 76;

// The largest scale at which two tokens' boxes stay apart.
double fit_apart(Vec2 a, Vec2 b) {
  return std::max(std::abs(a.x - b.x) / (2 * HALF_W), std::abs(a.y - b.y) / (ABOVE + BELOW));
}

// The largest scale at which a token's box stays inside `r` and off the die.
double fit_inside(Vec2 p, const SDL_Rect& r, Vec2 centre) {
  double k = 1.0;
  k = std::min(k, (p.x - r.x) / HALF_W);
  k = std::min(k, (r.x + r.w - p.x) / HALF_W);
  k = std::min(k, (p.y - r.y) / ABOVE);
  k = std::min(k, (r.y + r.h - p.y) / BELOW);
  // Off the die: apart on either axis from the die's box.
  const double half_die = DIE_SIZE / 2.0 + 1;
  const double dx = std::abs(p.x - centre.x) - half_die;
  const double dy_down = (centre.y - half_die) - p.y;  // the token above the die
  const double dy_up = p.y - (centre.y + half_die);    // the token below it
  double off = 0.0;
  if (dx > 0) off = std::max(off, dx / HALF_W);
  if (dy_down > 0) off = std::max(off, dy_down / BELOW);
  if (dy_up > 0) off = std::max(off, dy_up / ABOVE);
  return std::max(0.0, std::min(k, off));
}

}  // namespace

SDL_Rect token_footprint(Vec2 centre, double scale) {
  const int left = static_cast<int>(std::floor(centre.x - HALF_W * scale));
  const int top = static_cast<int>(std::floor(centre.y - ABOVE * scale));
  const int right = static_cast<int>(std::ceil(centre.x + HALF_W * scale));
  const int bottom = static_cast<int>(std::ceil(centre.y + BELOW * scale));
  return SDL_Rect{left, top, right - left, bottom - top};
}

namespace {

// The tokens on an ellipse of radii rx, ry at 360/n degree steps, and the
// largest scale at which they fit.
std::pair<std::vector<Vec2>, double> ring(const ArenaLayout& arena, int n, double rx, double ry) {
  const Vec2 centre{static_cast<double>(arena.cx), static_cast<double>(arena.cy)};
  std::vector<Vec2> points;
  for (int seat = 0; seat < n; ++seat) {
    const Vec2 unit = PlayerVisual::seat_point(Vec2{0, 0}, 1.0, seat, n);
    points.push_back(Vec2{centre.x + rx * unit.x, centre.y + ry * unit.y});
  }
  double k = 1.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    k = std::min(k, fit_inside(points[i], arena.arena, centre));
    for (std::size_t j = i + 1; j < points.size(); ++j) k = std::min(k, fit_apart(points[i], points[j]));
  }
  return {points, k};
}

}  // namespace

SeatLayout seat_layout(const ArenaLayout& arena, int seats) {
  SeatLayout out;
  const int n = std::max(0, seats);
  auto [points, k] = ring(arena, n, arena.radius, arena.radius);
  if (k < 1.0) {
    // A narrow or low arena has room along its longer side: stretch the
    // circle into an ellipse when that lets the tokens grow.
    auto [stretched, k2] = ring(arena, n, 0.35 * arena.arena.w, 0.38 * arena.arena.h);
    if (k2 > k) {
      points = std::move(stretched);
      k = k2;
    }
  }
  out.tokens = std::move(points);
  // Rounding the boxes out to whole pixels must not make neighbours touch.
  out.token_scale = k >= 1.0 ? 1.0 : std::max(0.05, k * 0.97);

  const int x = arena.sidebar.x;
  const int bottom = arena.h - 20;
  if (n <= 5 && arena.h >= 640) {
    // The five-seat sidebar as it has always been drawn.
    out.feed = SDL_Rect{x + 20, arena.h - 350, FEED_W, FEED_H};
    for (int i = 0; i < n; ++i) out.cards.push_back(SDL_Rect{x + 15, CARD_TOP + i * CARD_PITCH, CARD_W, CARD_H});
    return out;
  }
  const int room = std::max(0, bottom - CARD_TOP);
  const int feed_h = std::clamp(room - n * CARD_PITCH, FEED_MIN_H, FEED_H);
  const int pitch = n == 0 ? CARD_PITCH : std::min(CARD_PITCH, std::max(0, room - feed_h) / n);
  const int card_h = pitch >= CARD_PITCH ? CARD_H : std::max(1, pitch - 6);
  out.compact_cards = card_h < CARD_H;
  for (int i = 0; i < n; ++i) out.cards.push_back(SDL_Rect{x + 15, CARD_TOP + i * pitch, CARD_W, card_h});
  out.feed = SDL_Rect{x + 20, bottom - feed_h, FEED_W, feed_h};
  return out;
}

}  // namespace veltrix::ui
