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

// The first token the match would accept in a target state.
const SDL_Rect* target_rect(veltrix::ui::Game& game) {
  for (const auto& token : game.tokens()) {
    if (game.match().may_pick(token->idx)) return &token->rect;
  }
  return nullptr;
}

// One frame with a press of the shown button `index` (the first or the second).
void press(veltrix::ui::Game& game, int index) {
  const auto& buttons = game.buttons();
  if (!buttons.empty()) {
    SDL_Event e{};
    e.type = veltrix::ui::UIManager::press_event_type();
    e.user.code = buttons[static_cast<std::size_t>(index) % buttons.size()]->id;
    SDL_PushEvent(&e);
  }
  step(game, nullptr, false);
}

}  // namespace

int main() {
  using veltrix::TurnState;
  veltrix::bench::use_headless_drivers();
  long frames = 0;
  int rounds = 0;
  {
    veltrix::ui::Game game;
    game.set_fps_cap(0);
    int choice = 0;
    while (game.match().state() != TurnState::GAME_OVER && frames < 200'000) {
      switch (game.match().state()) {
        case TurnState::IDLE:
          step(game, &game.die().rect, true);
          break;
        case TurnState::TARGET:
        case TurnState::TARGET_FALLEN:
          step(game, target_rect(game), true);
          break;
        case TurnState::CHOICE:
        case TurnState::BUFF_CHOICE:
        case TurnState::CURSE_CHOICE:
          press(game, ++choice % 2 ? 0 : 1);
          break;
        default:
          step(game, nullptr, false);
          break;
      }
      ++frames;
    }
    // The standings and the restart button on screen for a moment.
    for (int i = 0; i < 60; ++i, ++frames) step(game, nullptr, false);
    rounds = game.match().round();
  }
  std::printf("full game: %ld frames, final round counter %d\n", frames, rounds);
  std::printf("peak resident memory: %s\n", status_line("VmHWM").c_str());
  return 0;
}
