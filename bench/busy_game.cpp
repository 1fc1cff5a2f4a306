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
  SDL_SetWindowSize(game.window, w, h);
  game.screen = SDL_GetWindowSurface(game.window);
  game.layout(w, h);
}

BusyScene::BusyScene(ui::Game& game) : game_(game) {
  auto& tokens = game.player_visuals;
  tokens[0]->player->take_damage(4);
  tokens[2]->player->take_damage(12);
  tokens[2]->player->gain_vp(3);
  tokens[4]->player->gain_vp(1);

  for (int i = 0; i < 12; ++i) {
    game.add_log(tokens[static_cast<std::size_t>(i % 5)]->display_name + " rolled " + std::to_string(i % 6 + 1),
                 i % 3 == 0 ? ui::C_DANGER : ui::C_TEXT_MAIN);
  }

  game.turn = ACTIVE_SEAT;
  game.round = 3;
  game.state = ui::TurnState::CHOICE;
  game.prompt = "POWER MOVE";
  game.sub_prompt = "Choice: DMG or VP";
  game.create_buttons({"DEAL 6 DMG", "GAIN 3 VP"}, {"dmg_6", "vp_3"});

  game.particles.clear();
  game.add_particle(tokens[ACTIVE_SEAT]->pos, "+3 VP", ui::C_GOLD);
  game.add_particle(tokens[0]->pos, "+2 HP", ui::C_SUCCESS);
  game.add_particle(tokens[2]->pos, "-4", ui::C_DANGER);
  particles_ = game.particles;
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
  if (game_.particles.empty() || game_.particles.back().life < 30) game_.particles = particles_;
  game_.move_display = banner_;
}

}  // namespace veltrix::bench
