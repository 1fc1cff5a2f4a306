#include "bench/busy_game.hpp"

#include <cstdlib>
#include <string>

#include "ui/theme/theme.hpp"

namespace veltrix::bench {

namespace {

constexpr int ACTIVE_SEAT = 1;
constexpr int HOVERED_SEAT = 3;

}  // namespace

void use_headless_drivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void resize(ui::Game& game, int w, int h) {
  SDL_SetWindowSize(game.window(), w, h);
  game.fit_window();
}

namespace {

// Plays on with faces that change nothing until `seat` has to choose how to
// use a power move in `round`.
void play_to_power_move(ui::Game& game, int round, int seat) {
  const auto settle = [&game] {
    for (int i = 0; i < 40; ++i) game.update(-1, -1);
  };
  while (!game.match().is_over() && (game.match().round() != round || game.match().turn() != seat)) {
    const bool alive = game.token(game.match().turn()).alive();
    game.roll_dice(alive ? Face(ActiveFace::RECOVER) : Face(FallenFace::NOTHING_1));
    settle();
  }
  game.roll_dice(ActiveFace::POWER_MOVE);
  settle();
}

}  // namespace

BusyScene::BusyScene(ui::Game& game) : game_(game) {
  play_to_power_move(game, 3, ACTIVE_SEAT);
  game.feed().messages.clear();
  const auto& tokens = game.tokens();
  tokens[0]->player->take_damage(4);
  tokens[2]->player->take_damage(12);
  tokens[2]->player->gain_vp(3);
  tokens[4]->player->gain_vp(1);

  for (int i = 0; i < 12; ++i) {
    game.feed().add(tokens[static_cast<std::size_t>(i % 5)]->display_name + " rolled " + std::to_string(i % 6 + 1),
                 i % 3 == 0 ? ui::C_DANGER : ui::C_TEXT_MAIN);
  }

  game.effects().particles.clear();
  game.effects().add_particle(tokens[ACTIVE_SEAT]->pos, "+3 VP", ui::C_GOLD);
  game.effects().add_particle(tokens[0]->pos, "+2 HP", ui::C_SUCCESS);
  game.effects().add_particle(tokens[2]->pos, "-4", ui::C_DANGER);
  particles_ = game.effects().particles;
  banner_ = ui::MoveBanner{"POWER MOVE", ui::C_GOLD, 100};

  const SDL_Rect r = tokens[HOVERED_SEAT]->rect;
  pointer_ = SDL_Point{r.x + r.w / 2, r.y + r.h / 2};
  // Let the hovered token grow and the feed settle.
  for (int i = 0; i < 40; ++i) {
    keep();
    game.frame(pointer_);
  }
}

void BusyScene::keep() {
  // Particles age at different speeds; give them back their first frames
  // once the text has gone half-way.
  if (game_.effects().particles.empty() || game_.effects().particles.back().life < 30) game_.effects().particles = particles_;
  game_.effects().move_display = banner_;
}

}  // namespace veltrix::bench
