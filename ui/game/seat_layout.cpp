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
double fit_apart(Vec2 a, Vec2 b, double s) {
  return std::max(std::abs(a.x - b.x) / (2 * HALF_W * s), std::abs(a.y - b.y) / ((ABOVE + BELOW) * s));
}

// The largest scale at which a token's box stays inside `r` and off the die.
double fit_inside(Vec2 p, const SDL_Rect& r, Vec2 centre, double s) {
  const double half_w = HALF_W * s;
  const double above = ABOVE * s;
  const double below = BELOW * s;
  double k = 1.0;
  k = std::min(k, (p.x - r.x) / half_w);
  k = std::min(k, (r.x + r.w - p.x) / half_w);
  k = std::min(k, (p.y - r.y) / above);
  k = std::min(k, (r.y + r.h - p.y) / below);
  // Off the die: apart on either axis from the die's box.
  const double half_die = DIE_SIZE * s / 2.0 + 1;
  const double dx = std::abs(p.x - centre.x) - half_die;
  const double dy_down = (centre.y - half_die) - p.y;  // the token above the die
  const double dy_up = p.y - (centre.y + half_die);    // the token below it
  double off = 0.0;
  if (dx > 0) off = std::max(off, dx / half_w);
  if (dy_down > 0) off = std::max(off, dy_down / below);
  if (dy_up > 0) off = std::max(off, dy_up / above);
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
    k = std::min(k, fit_inside(points[i], arena.arena, centre, arena.scale));
    for (std::size_t j = i + 1; j < points.size(); ++j) k = std::min(k, fit_apart(points[i], points[j], arena.scale));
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

  // The sidebar's measures, at the window's scale.
  const auto px = [&arena](int v) { return arena.px(v); };
  const int x = arena.sidebar.x;
  const int bottom = arena.h - px(20);
  if (n <= 5 && arena.h >= 640) {
    // The five-seat sidebar as it has always been drawn.
    out.feed = SDL_Rect{x + px(20), arena.h - px(350), px(FEED_W), px(FEED_H)};
    for (int i = 0; i < n; ++i) {
      out.cards.push_back(SDL_Rect{x + px(15), px(CARD_TOP + i * CARD_PITCH), px(CARD_W), px(CARD_H)});
    }
    return out;
  }
  const int top = px(CARD_TOP);
  const int room = std::max(0, bottom - top);
  const int feed_h = std::clamp(room - n * px(CARD_PITCH), px(FEED_MIN_H), px(FEED_H));
  const int pitch = n == 0 ? px(CARD_PITCH) : std::min(px(CARD_PITCH), std::max(0, room - feed_h) / n);
  const int card_h = pitch >= px(CARD_PITCH) ? px(CARD_H) : std::max(1, pitch - px(6));
  out.compact_cards = card_h < px(CARD_H);
  for (int i = 0; i < n; ++i) out.cards.push_back(SDL_Rect{x + px(15), top + i * pitch, px(CARD_W), card_h});
  out.feed = SDL_Rect{x + px(20), bottom - feed_h, px(FEED_W), feed_h};
  return out;
}

}  // namespace veltrix::ui
