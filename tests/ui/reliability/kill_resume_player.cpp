// The window's game with saving on, played by itself, for the kill-and-resume
// loop (kill_resume.py). It resumes the newest unfinished game and plays on,
// printing the players' state after every finished turn.
//
//   kill_resume_player play DB SEED   plays until killed
//   kill_resume_player check DB       prints the states after the last two
//                                     finished turns of the newest game in DB

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "src/configs/constants.hpp"
#include "src/storage/game_store.hpp"
#include "ui/game/Game.hpp"

namespace {

using namespace veltrix;

std::string state_of(const Match& m) {
  std::string text = "r" + std::to_string(m.round()) + " t" + std::to_string(m.turn());
  for (const PlayerRef& p : m.players()) text += " " + std::to_string(p->hp()) + "/" + std::to_string(p->vp());
  return text;
}

bool at_turn_boundary(const Match& m) { return m.state() == TurnState::IDLE || m.state() == TurnState::GAME_OVER; }

int check(const std::string& file) {
  auto store = GameStore::open(file);
  const auto id = store->latest_unfinished() ? store->latest_unfinished() : store->latest_ended();
  if (!id) {
    std::cout << "none\n";
    return 0;
  }
  const StoredGame game = store->load(*id);
  // Whole turns, and at most one roll after them.
  SeededDigits digits(1);
  Match match(MatchSetup{}, digits);
  std::vector<std::string> boundaries{[&] {
    StoredGame seating = game;
    seating.commands.clear();
    replay(match, seating);
    return state_of(match);
  }()};
  for (std::size_t i = 0; i < game.commands.size(); ++i) {
    const Outcome out = apply(match, game.commands[i]);
    if (!out.accepted()) {
      std::cout << "refused command " << i << ": " << *out.refused << '\n';
      return 1;
    }
    if (at_turn_boundary(match)) boundaries.push_back(state_of(match));
  }
  const bool open_roll = match.state() == TurnState::ROLLING;
  if (!at_turn_boundary(match) && !open_roll) {
    std::cout << "a turn was kept in part: " << to_string(match.state()) << '\n';
    return 1;
  }
  std::cout << "last " << boundaries.back() << '\n';
  std::cout << "previous " << (boundaries.size() > 1 ? boundaries[boundaries.size() - 2] : "-") << '\n';
  return 0;
}

void press(ui::Game& game, const ui::PushButton* button) {
  SDL_Event e{};
  e.type = ui::UIManager::press_event_type();
  e.user.code = button->id;
  game.handle_input(e, 0, 0);
}

void click(ui::Game& game, const SDL_Rect& r) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  const int x = r.x + r.w / 2;
  const int y = r.y + r.h / 2;
  game.handle_input(e, x, y);
}

int play(const std::string& file, std::uint32_t seed) {
  ui::GameOptions options;
  options.save_file = file;
  options.resume = true;
  options.dice_seed = seed;
  options.looks_seed = seed;
  ui::Game game(options);
  game.set_fps_cap(0);
  std::cout << "resumed " << state_of(game.match()) << std::endl;
  std::string printed = state_of(game.match());
  // Every finished turn is printed, whether a click or a frame finished it.
  const auto note = [&] {
    if (at_turn_boundary(game.match()) && state_of(game.match()) != printed) {
      printed = state_of(game.match());
      std::cout << "turn " << printed << std::endl;
    }
  };
  std::mt19937 choices(seed);
  for (;;) {
    note();
    const Match& m = game.match();
    if (m.state() == TurnState::IDLE) {
      click(game, game.die().rect);
    } else if (m.state() == TurnState::TARGET || m.state() == TurnState::TARGET_FALLEN) {
      for (int seat = 0; seat < game.seats(); ++seat) {
        if (m.may_pick(seat)) {
          click(game, game.token(seat).rect);
          break;
        }
      }
    } else if (!game.buttons().empty() && m.state() != TurnState::ROLLING) {
      const auto& buttons = game.buttons();
      press(game, buttons[choices() % buttons.size()]);
    }
    note();
    if (!game.frame(SDL_Point{0, 0})) return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "check") return check(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "play") {
    return play(argv[2], static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)));
  }
  std::cerr << "usage: kill_resume_player play DB SEED | check DB\n";
  return 2;
}
