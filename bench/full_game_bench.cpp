// Plays one whole game as fast as the frame loop runs, every frame drawn at
// the starting window size, then prints the peak resident memory (VmHWM).

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/busy_game.hpp"
#include "ui/game/Game.hpp"

namespace {

std::string status_line(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key + ":", 0) == 0) return line;
  }
  return key + ": unknown";
}

// One frame with the pointer parked over `r` (or off the window) and, when
// asked, a click there.
void step(veltrix::ui::Game& game, const SDL_Rect* r, bool click) {
  SDL_Point p{-1, -1};
  if (r) p = SDL_Point{r->x + r->w / 2, r->y + r->h / 2};
  if (click) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = p.x;
    e.button.y = p.y;
    SDL_PushEvent(&e);
  }
  game.frame(p);
}

// The first token the turn flow would accept in a target state.
const SDL_Rect* target_rect(veltrix::ui::Game& game) {
  for (const auto& token : game.player_visuals) {
    if (!token->alive()) continue;
    if (game.state == veltrix::ui::TurnState::TARGET && token->idx == game.turn) continue;
    return &token->rect;
  }
  return nullptr;
}

}  // namespace

int main() {
  using veltrix::ui::TurnState;
  veltrix::bench::use_headless_drivers();
  long frames = 0;
  int rounds = 0;
  {
    veltrix::ui::Game game;
    game.fps_cap = 0;
    int choice = 0;
    while (game.state != TurnState::GAME_OVER && frames < 200'000) {
      switch (game.state) {
        case TurnState::IDLE:
          step(game, &game.dice->rect, true);
          break;
        case TurnState::TARGET:
        case TurnState::TARGET_FALLEN:
          step(game, target_rect(game), true);
          break;
        case TurnState::CHOICE:
          game.handle_choice(++choice % 2 ? "dmg_6" : "vp_3");
          step(game, nullptr, false);
          break;
        case TurnState::BUFF_CHOICE:
          game.handle_choice(++choice % 2 ? "buff_hp" : "buff_vp");
          step(game, nullptr, false);
          break;
        case TurnState::CURSE_CHOICE:
          game.handle_choice(++choice % 2 ? "curse_hp" : "curse_vp");
          step(game, nullptr, false);
          break;
        default:
          step(game, nullptr, false);
          break;
      }
      ++frames;
    }
    // The standings and the restart button on screen for a moment.
    for (int i = 0; i < 60; ++i, ++frames) step(game, nullptr, false);
    rounds = game.round;
  }
  std::printf("full game: %ld frames, final round counter %d\n", frames, rounds);
  std::printf("peak resident memory: %s\n", status_line("VmHWM").c_str());
  return 0;
}
