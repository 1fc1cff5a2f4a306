#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "ui/game/Game.hpp"
#include "ui/theme/frame_ticks.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/text.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

namespace {

const TextFont FONT_BIG{"Consolas", 32, true};
const TextFont FONT_SMALL{"Consolas", 14, false};
const TextFont FONT_PARTICLE{"Arial", 20, true};
const TextFont FONT_BANNER{"Verdana", 48, true};
const TextFont FONT_CARD_NAME{"Verdana", 13, true};

constexpr int GRID = 80;

double ticks() { return static_cast<double>(frame_ticks()); }

// The rows of a surface h rows tall that the backdrop's dots (grid rows at
// the given y) and background particles reach: a disc of radius 1 at row y
// covers the rows y - 1 and y, a smooth circle of radius 2 the rows y - 3 to
// y + 3, a single pixel its own row.
template <class DotY>
std::vector<bool> rows_with_dots_or_particles(int h, int grid_rows, DotY dot_y,
                                              const std::vector<BackgroundParticle>& particles) {
  std::vector<bool> busy(static_cast<std::size_t>(std::max(h, 0)), false);
  const auto mark = [&busy, h](int y0, int y1) {
    for (int y = std::max(y0, 0); y <= std::min(y1, h - 1); ++y) busy[static_cast<std::size_t>(y)] = true;
  };
  for (int row = 0; row < grid_rows; ++row) mark(dot_y(row) - 1, dot_y(row));
  for (const BackgroundParticle& p : particles) {
    const int y = static_cast<int>(p.y);
    if (p.size == 4) {
      mark(y - 3, y + 3);
    } else {
      mark(y, y);
    }
  }
  return busy;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void Game::draw_frame() {
  draw_bg();
  draw_sidebar();
  if (state != TurnState::GAME_OVER) draw_connector();
  if (dice) dice->draw(screen);
  draw_tokens();
  draw_banner();
  draw_prompts();
  draw_round_pill();
  draw_status_cards();
  if (log_feed) log_feed->draw(screen);
  draw_particles();
}

void Game::draw_bg() {
  // The picture is: the gradient, the dot grid and the background particles
  // over it, and the veil over the arena. Most rows hold no dot or particle,
  // so there the veil over the gradient is one colour written at once; the
  // few rows that do get the plain gradient, their dots and particles, and
  // the veil blended over them afterwards.
  const raster::Paint veil{Colour(0, 0, 10), 50, raster::Mode::Blend};
  bg_scroll = std::fmod(bg_scroll + 0.3, GRID);

  const double t = ticks();
  std::uniform_int_distribution<int> wrap_x(0, std::max(0, w - SIDEBAR_W));
  for (BackgroundParticle& p : bg_particles) {
    p.y -= p.size * 0.3;
    if (p.y < -10) {
      p.y = h + 10;
      p.x = wrap_x(rng_);
    }
  }

  const int rows = h / GRID + 2;
  const int cols = (w - 320) / GRID + 2;
  const auto dot_y = [this](int row) { return static_cast<int>(row * GRID + bg_scroll - GRID); };
  const int surface_h = screen->h;
  const std::vector<bool> busy = rows_with_dots_or_particles(surface_h, rows, dot_y, bg_particles);
  const auto in_arena = [this](int y) { return y >= arena_rect.y && y < arena_rect.y + arena_rect.h; };
  const int arena_x1 = arena_rect.x + arena_rect.w - 1;

  for (int y = 0; y < surface_h; ++y) {
    const Colour gradient = raster::gradient_row(C_BG_TOP, C_BG_BOTTOM, y, surface_h);
    const bool veil_now = in_arena(y) && !busy[static_cast<std::size_t>(y)];
    raster::span(screen, y, 0, arena_rect.x - 1, raster::Paint{gradient});
    raster::span(screen, y, arena_rect.x, arena_x1, raster::Paint{veil_now ? raster::blended(gradient, veil) : gradient});
    raster::span(screen, y, std::max(arena_rect.x, arena_x1 + 1), screen->w - 1, raster::Paint{gradient});
  }

  const raster::Paint dot{Colour(50, 50, 70)};
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) raster::disc(screen, x * GRID, dot_y(y), 1, dot);
  }
  for (const BackgroundParticle& p : bg_particles) {
    const int alpha = 100 + static_cast<int>(std::sin(t * 0.005 + p.x) * 100);
    const int px = p.x;
    const int py = static_cast<int>(p.y);
    if (p.size == 4) {
      draw_smooth_circle(screen, Colour(200, 200, 255, alpha), px, py, 2);
    } else {
      raster::pixel(screen, px, py, raster::Paint{Colour(200, 200, 200)});
    }
  }

  // The veil darkens the arena only.
  for (int y = 0; y < surface_h; ++y) {
    if (in_arena(y) && busy[static_cast<std::size_t>(y)]) raster::span(screen, y, arena_rect.x, arena_x1, veil);
  }
}

void Game::draw_sidebar() {
  draw_glass_rect(screen, sidebar_rect, 0);
  raster::line(screen, sidebar_rect.x, 90, w, 90, 1, raster::Paint{C_LINE});
}

void Game::draw_connector() {
  if (player_visuals.empty()) return;
  const PlayerVisual& active = active_visual();
  const int tx = static_cast<int>(active.pos.x);
  const int ty = static_cast<int>(active.pos.y);
  if (active.alive()) {
    const int alpha = 100 + static_cast<int>(std::sin(ticks() * 0.005) * 50);
    raster::line(screen, cx, cy, tx, ty, 3, raster::Paint{C_ACCENT, alpha, raster::Mode::Blend});
  } else {
    raster::line(screen, cx, cy, tx, ty, 2, raster::Paint{Colour(30, 30, 35)});
  }
}

void Game::draw_tokens() {
  for (auto& token : player_visuals) {
    const bool is_active = token->idx == turn;
    bool is_target = false;
    if (state == TurnState::TARGET_FALLEN) {
      is_target = token->alive();
    } else if (state == TurnState::TARGET || state == TurnState::BUFF_CHOICE || state == TurnState::CURSE_CHOICE) {
      is_target = token->alive() && token->idx != turn;
    }
    token->draw(screen, is_active, is_target);
  }
}

void Game::draw_banner() {
  if (!move_display) return;
  move_display->timer -= 1;
  if (move_display->timer <= 0) {
    move_display.reset();
    return;
  }
  const int alpha = static_cast<int>(move_display->timer / 120.0 * 255);
  const std::string text = upper(move_display->text);
  draw_text(screen, text, FONT_BANNER, Colour(0, 0, 0), cx + 2, cy - 128, Anchor::Centre, std::max(0, alpha - 50));
  draw_text(screen, text, FONT_BANNER, move_display->color, cx, cy - 130, Anchor::Centre, alpha);
}

void Game::draw_prompts() {
  draw_text(screen, prompt, FONT_BIG, C_TEXT_MAIN, sidebar_rect.x + 20, 20);
  draw_text(screen, sub_prompt, FONT_SMALL, C_ACCENT, sidebar_rect.x + 20, 56);
}

void Game::draw_round_pill() {
  const SDL_Rect pill{w - 100, 25, 80, 28};
  draw_rounded_rect(screen, Colour(30, 32, 40), pill, 8);
  draw_text(screen, "RND " + std::to_string(round), FONT_PARTICLE, C_GOLD, pill.x + pill.w / 2, pill.y + pill.h / 2,
            Anchor::Centre);
}

void Game::draw_status_cards() {
  for (std::size_t i = 0; i < player_visuals.size(); ++i) {
    const PlayerVisual& token = *player_visuals[i];
    const SDL_Rect card{sidebar_rect.x + 15, 110 + static_cast<int>(i) * 60, 310, 50};
    if (token.idx == turn) {
      draw_rounded_rect(screen, C_ACCENT, SDL_Rect{card.x - 2, card.y - 2, 314, 54}, 8);
    }
    const bool alive = token.alive();
    draw_rounded_rect(screen, alive ? Colour(40, 42, 55, 180) : Colour(20, 20, 25, 100), card, 8);
    draw_text(screen, token.display_name, FONT_CARD_NAME, alive ? C_TEXT_MAIN : C_TEXT_DIM, card.x + 12, card.y + 8);
    draw_rounded_rect(screen, Colour(20, 20, 30), SDL_Rect{card.x + 12, card.y + 30, 180, 8}, 4);
    if (alive) {
      const double fraction = std::max(0.0, static_cast<double>(token.hp()) / token.max_hp());
      const int width = static_cast<int>(180 * fraction);
      draw_rounded_rect(screen, fraction > 0.4 ? C_SUCCESS : C_DANGER, SDL_Rect{card.x + 12, card.y + 30, width, 8}, 4);
    }
    const int bx = card.x + 275;
    const int by = card.y + 25;
    raster::disc(screen, bx, by, 16, raster::Paint{Colour(50, 45, 20)});
    raster::ring(screen, bx, by, 16, 2, raster::Paint{C_GOLD});
    draw_text(screen, std::to_string(token.vp()), FONT_PARTICLE, C_GOLD, bx, by, Anchor::Centre);
  }
}

void Game::add_particle(Vec2 pos, const std::string& text, Colour col) {
  if (col == C_SUCCESS || col == C_GOLD) {
    static constexpr std::array<Colour, 4> STAR_COLOURS = {C_GOLD, C_SUCCESS, C_PINK, C_ACCENT};
    std::uniform_real_distribution<double> vx(-3.0, 3.0);
    std::uniform_real_distribution<double> vy(-4.0, -1.0);
    std::uniform_int_distribution<std::size_t> pick(0, STAR_COLOURS.size() - 1);
    for (int i = 0; i < 5; ++i) {
      const double x = vx(rng_);
      const double y = vy(rng_);
      particles.push_back(FloatingParticle{pos, Vec2{x, y}, "\u2605", STAR_COLOURS[pick(rng_)], 40});
    }
  }
  particles.push_back(
      FloatingParticle{pos, Vec2{std::uniform_real_distribution<double>(-1.0, 1.0)(rng_), -2.0}, text, col, 60});
}

void Game::draw_particles() {
  for (FloatingParticle& p : particles) {
    p.pos.x += p.vel.x;
    p.pos.y += p.vel.y;
    p.life -= 1;
    if (p.life <= 0) continue;
    p.vel.y += 0.05;
    const int x = static_cast<int>(p.pos.x);
    const int y = static_cast<int>(p.pos.y);
    draw_text(screen, p.text, FONT_PARTICLE, Colour(0, 0, 0), x + 1, y + 1, Anchor::TopLeft,
              static_cast<int>(p.life / 60.0 * 100));
    draw_text(screen, p.text, FONT_PARTICLE, p.col, x, y, Anchor::TopLeft, static_cast<int>(p.life / 60.0 * 255));
  }
  std::erase_if(particles, [](const FloatingParticle& p) { return p.life <= 0; });
}

}  // namespace veltrix::ui
