#include "ui/game/effects.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "ui/theme/frame_ticks.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/text.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

namespace {

constexpr int BACKGROUND_PARTICLES = 50;
constexpr int GRID = 80;
constexpr int BANNER_FRAMES = 120;

const TextFont FONT_PARTICLE{"Arial", 20, true};
const TextFont FONT_BANNER{"Verdana", 48, true};

// Where the backdrop's dots (grid rows at the given y, columns `grid` apart
// from x = 0) and background particles reach, over the rows first to end - 1
// of a surface: for each row, the columns they may touch, sorted and merged;
// none for a row they miss. At scale 1: a disc of radius 1 at (x, y) covers
// the rows y - 1 and y and the columns x - 1 and x, a smooth circle of radius
// 2 three rows and columns either way, a single pixel itself; scaled, each
// reaches a row and a column further either way, to be safe.
template <class DotY>
std::vector<std::vector<raster::ColumnRun>> dots_and_particles(int first, int end, int grid_rows, int grid_cols,
                                                               double grid, DotY dot_y,
                                                               const std::vector<BackgroundParticle>& particles,
                                                               const ArenaLayout& layout) {
  std::vector<std::vector<raster::ColumnRun>> reach(static_cast<std::size_t>(std::max(end - first, 0)));
  const auto mark = [&reach, first, end](int y0, int y1, int x0, int x1) {
    for (int y = std::max(y0, first); y <= std::min(y1, end - 1); ++y) {
      reach[static_cast<std::size_t>(y - first)].push_back(raster::ColumnRun{x0, x1 + 1});
    }
  };
  const int dot_r = layout.px(1);
  const int extra = layout.scale == 1.0 ? 0 : 1;
  for (int row = 0; row < grid_rows; ++row) {
    const int y = dot_y(row);
    if (y + dot_r + extra < first || y - dot_r - extra >= end) continue;
    for (int col = 0; col < grid_cols; ++col) {
      const int x = static_cast<int>(col * grid);
      mark(y - dot_r - extra, y + dot_r - 1 + extra, x - dot_r - extra, x + dot_r - 1 + extra);
    }
  }
  for (const BackgroundParticle& p : particles) {
    const int x = static_cast<int>(p.x * layout.scale);
    const int y = static_cast<int>(p.y * layout.scale);
    if (p.size == 4) {
      const int r = layout.px(2);
      mark(y - r - 1 - extra, y + r + 1 + extra, x - r - 1 - extra, x + r + 1 + extra);
    } else {
      mark(y, y + layout.px(1) - 1, x, x + layout.px(1) - 1);
    }
  }
  for (std::vector<raster::ColumnRun>& runs : reach) {
    if (runs.size() < 2) continue;
    std::sort(runs.begin(), runs.end(), [](raster::ColumnRun a, raster::ColumnRun b) { return a.first < b.first; });
    std::size_t kept = 0;
    for (std::size_t i = 1; i < runs.size(); ++i) {
      if (runs[i].first <= runs[kept].end) {
        runs[kept].end = std::max(runs[kept].end, runs[i].end);
      } else {
        runs[++kept] = runs[i];
      }
    }
    runs.resize(kept + 1);
  }
  return reach;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void Effects::reset() {
  particles.clear();
  move_display.reset();
  bg_scroll = 0.0;
  bg_particles.clear();
  std::uniform_int_distribution<int> x_dist(0, DEFAULT_W);
  std::uniform_int_distribution<int> y_dist(0, DEFAULT_H);
  std::uniform_int_distribution<int> size_dist(1, 4);
  for (int i = 0; i < BACKGROUND_PARTICLES; ++i) {
    const int x = x_dist(looks_);
    const int y = y_dist(looks_);
    bg_particles.push_back(BackgroundParticle{x, static_cast<double>(y), size_dist(looks_)});
  }
}

void Effects::add_particle(Vec2 pos, const std::string& text, Colour col) {
  if (col == C_SUCCESS || col == C_GOLD) {
    static constexpr std::array<Colour, 4> STAR_COLOURS = {C_GOLD, C_SUCCESS, C_PINK, C_ACCENT};
    std::uniform_real_distribution<double> vx(-3.0, 3.0);
    std::uniform_real_distribution<double> vy(-4.0, -1.0);
    std::uniform_int_distribution<std::size_t> pick(0, STAR_COLOURS.size() - 1);
    for (int i = 0; i < 5; ++i) {
      const double x = vx(looks_);
      const double y = vy(looks_);
      particles.push_back(FloatingParticle{pos, Vec2{x, y}, "\u2605", STAR_COLOURS[pick(looks_)], 40});
    }
  }
  particles.push_back(
      FloatingParticle{pos, Vec2{std::uniform_real_distribution<double>(-1.0, 1.0)(looks_), -2.0}, text, col, 60});
}

void Effects::show_banner(const std::string& text, Colour col) { move_display = MoveBanner{text, col, BANNER_FRAMES}; }

void Effects::advance(const ArenaLayout& layout) {
  bg_scroll = std::fmod(bg_scroll + 0.3, GRID);
  // The background particles live in 1280 x 800 pixels: the window's size in those.
  const double s = layout.scale;
  std::uniform_int_distribution<int> wrap_x(0, std::max(0, static_cast<int>((layout.w - layout.px(SIDEBAR_W)) / s)));
  for (BackgroundParticle& p : bg_particles) {
    p.y -= p.size * 0.3;
    if (p.y < -10) {
      p.y = layout.h / s + 10;
      p.x = wrap_x(looks_);
    }
  }

  if (move_display) {
    move_display->timer -= 1;
    if (move_display->timer <= 0) move_display.reset();
  }

  for (FloatingParticle& p : particles) {
    p.pos.x += p.vel.x * s;
    p.pos.y += p.vel.y * s;
    p.life -= 1;
    if (p.life > 0) p.vel.y += 0.05;
  }
  std::erase_if(particles, [](const FloatingParticle& p) { return p.life <= 0; });
}

void Effects::draw_backdrop(SDL_Surface* screen, const ArenaLayout& layout, bool glazed_sidebar) const {
  // The picture is: the gradient, the dot grid and the background particles
  // over it, and the veil over the arena. Where no dot or particle comes, the
  // veil over the gradient is one colour written at once; the few columns
  // they may touch get the plain gradient, their dots and particles, and the
  // veil blended over them afterwards.
  const raster::Paint veil{Colour(0, 0, 10), 50, raster::Mode::Blend};
  const double t = static_cast<double>(frame_ticks());
  const SDL_Rect& arena = layout.arena;

  const double s = layout.scale;
  const double grid = GRID * s;
  const int rows = static_cast<int>(layout.h / grid) + 2;
  const int cols = static_cast<int>((layout.w - layout.px(320)) / grid) + 2;
  const auto dot_y = [this, s](int row) { return static_cast<int>((row * GRID + bg_scroll - GRID) * s); };
  const int surface_h = screen->h;
  const auto in_arena = [&arena](int y) { return y >= arena.y && y < arena.y + arena.h; };
  const int arena_x1 = arena.x + arena.w - 1;
  // Only the rows within the clip rectangle are drawn (a band of them when
  // the frame is drawn band by band): y0 to y1 - 1.
  const raster::RowRange clip_rows = raster::clipped_rows(screen, 0, surface_h);
  const int y0 = clip_rows.first;
  const int y1 = clip_rows.end;
  // Indexed from y0: the columns of each row that dots and particles may touch.
  const std::vector<std::vector<raster::ColumnRun>> touched =
      dots_and_particles(y0, y1, rows, cols, grid, dot_y, bg_particles, layout);
  const auto busy = [&touched, y0](int y) { return !touched[static_cast<std::size_t>(y - y0)].empty(); };
  // The touched columns of row y within the arena, one after another.
  const auto each_touched_in_arena = [&](int y, auto&& draw) {
    for (const raster::ColumnRun run : touched[static_cast<std::size_t>(y - y0)]) {
      const int x0 = std::max(run.first, arena.x);
      const int x1 = std::min(run.end - 1, arena.x + arena.w - 1);
      if (x0 <= x1) draw(x0, x1);
    }
  };
  const auto reaches = [y0, y1](int top, int bottom) { return bottom >= y0 && top < y1; };

  // The sidebar's glass, when it is laid, goes the same way: a plain row of
  // it over a row of one colour is written finished; the others are drawn
  // over the row once its dots and particles are in.
  const SDL_Rect& sidebar = layout.sidebar;
  const int glass_line = layout.px(1);
  const raster::RowRange plain = plain_glass_rows(sidebar, 0, glass_line);
  const auto on_glass = [&](int y) { return glazed_sidebar && y >= sidebar.y && y < sidebar.y + sidebar.h; };
  const auto glass_at_once = [&](int y) {
    const int row = y - sidebar.y;
    return on_glass(y) && row >= plain.first && row < plain.end && !busy(y);
  };

  for (int y = y0; y < y1; ++y) {
    const Colour gradient = raster::gradient_row(C_BG_TOP, C_BG_BOTTOM, y, surface_h);
    raster::span(screen, y, 0, arena.x - 1, raster::Paint{gradient});
    // The veil over the gradient at once, but where dots or particles may
    // come: there the gradient, veiled once they are in.
    raster::span(screen, y, arena.x, arena_x1, raster::Paint{in_arena(y) ? raster::blended(gradient, veil) : gradient});
    if (in_arena(y)) {
      each_touched_in_arena(y, [&](int x0, int x1) { raster::span(screen, y, x0, x1, raster::Paint{gradient}); });
    }
    const int rest = std::max(arena.x, arena_x1 + 1);
    if (glass_at_once(y)) {
      raster::span(screen, y, rest, sidebar.x - 1, raster::Paint{gradient});
      write_plain_glass_row(screen, sidebar, glass_line, y - sidebar.y, gradient);
      raster::span(screen, y, std::max(rest, sidebar.x + sidebar.w), screen->w - 1, raster::Paint{gradient});
    } else {
      raster::span(screen, y, rest, screen->w - 1, raster::Paint{gradient});
    }
  }

  const raster::Paint dot{Colour(50, 50, 70)};
  const int dot_r = layout.px(1);
  for (int y = 0; y < rows; ++y) {
    if (!reaches(dot_y(y) - dot_r, dot_y(y) + dot_r)) continue;
    for (int x = 0; x < cols; ++x) raster::disc(screen, static_cast<int>(x * grid), dot_y(y), dot_r, dot);
  }
  for (const BackgroundParticle& p : bg_particles) {
    const int alpha = 100 + static_cast<int>(std::sin(t * 0.005 + p.x) * 100);
    const int px = static_cast<int>(p.x * s);
    const int py = static_cast<int>(p.y * s);
    if (p.size == 4) {
      const int r = static_cast<int>(2 * s);
      if (!reaches(py - r - 1, py + r + 1)) continue;
      draw_smooth_circle(screen, Colour(200, 200, 255, alpha), px, py, 2 * s);
    } else if (s == 1.0) {
      raster::pixel(screen, px, py, raster::Paint{Colour(200, 200, 200)});
    } else {
      const int side = layout.px(1);
      if (!reaches(py, py + side - 1)) continue;
      for (int row = 0; row < side; ++row) raster::span(screen, py + row, px, px + side - 1, raster::Paint{Colour(200, 200, 200)});
    }
  }

  // The veil darkens the arena only.
  for (int y = y0; y < y1; ++y) {
    if (in_arena(y)) each_touched_in_arena(y, [&](int x0, int x1) { raster::span(screen, y, x0, x1, veil); });
    if (on_glass(y) && !glass_at_once(y)) draw_glass_row(screen, sidebar, 0, glass_line, y - sidebar.y);
  }
}

void Effects::draw_banner(SDL_Surface* screen, const ArenaLayout& layout) const {
  if (!move_display) return;
  const int alpha = static_cast<int>(move_display->timer / static_cast<double>(BANNER_FRAMES) * 255);
  const std::string text = upper(move_display->text);
  const TextFont font = scaled(FONT_BANNER, layout.scale);
  draw_text(screen, text, font, Colour(0, 0, 0), layout.cx + layout.px(2), layout.cy - layout.px(128), Anchor::Centre,
            std::max(0, alpha - 50));
  draw_text(screen, text, font, move_display->color, layout.cx, layout.cy - layout.px(130), Anchor::Centre, alpha);
}

void Effects::draw_particles(SDL_Surface* screen, const ArenaLayout& layout) const {
  const TextFont font = scaled(FONT_PARTICLE, layout.scale);
  const int shadow = layout.px(1);
  for (const FloatingParticle& p : particles) {
    const int x = static_cast<int>(p.pos.x);
    const int y = static_cast<int>(p.pos.y);
    draw_text(screen, p.text, font, Colour(0, 0, 0), x + shadow, y + shadow, Anchor::TopLeft,
              static_cast<int>(p.life / 60.0 * 100));
    draw_text(screen, p.text, font, p.col, x, y, Anchor::TopLeft, static_cast<int>(p.life / 60.0 * 255));
  }
}

}  // namespace veltrix::ui
