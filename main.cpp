#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "src/configs/constants.hpp"
#include "src/match/lineup.hpp"
#include "src/platform/env_file.hpp"
#include "ui/game/Game.hpp"

namespace {

constexpr std::string_view USAGE =
    "Usage: veltrix [--players LIST] [--rounds N] [--help]\n"
    "A dice battle for five players sharing one mouse.\n"
    "  --players LIST  the seats, comma-separated: a name (at most 16 characters), or\n"
    "                  cpu, cpu:easy, cpu:fair or cpu:ruthless for a computer seat; 1 to 8\n"
    "  --rounds N      the most rounds the game lasts (1 to 99)\n"
    "Settings come from the environment (or a .env file in the working directory):\n"
    "  MAX_ROUNDS     the most rounds a game lasts (default 12)\n"
    "  TOTAL_PLAYERS  the number of seats (default 5)\n"
    "  VELTRIX_DATA_DIR  the folder that holds assets/ (found beside the game by default)\n"
    "Keys: F11 or Alt+Enter toggles full screen, M mutes and unmutes.\n";

}  // namespace

int main(int argc, char** argv) {
  veltrix::ui::GameOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << USAGE;
      return 0;
    }
    if ((arg == "--players" || arg == "--rounds") && i + 1 >= argc) {
      std::cerr << "veltrix: " << arg << " needs a value\n" << USAGE;
      return 2;
    }
    if (arg == "--players") {
      auto parsed = veltrix::parse_players(argv[++i]);
      if (const auto* refusal = std::get_if<std::string>(&parsed)) {
        std::cerr << "veltrix: --players: " << *refusal << '\n';
        return 2;
      }
      options.lineup = std::get<veltrix::Lineup>(std::move(parsed));
      continue;
    }
    if (arg == "--rounds") {
      options.rounds = veltrix::parse_rounds(argv[++i]);
      if (!options.rounds) {
        std::cerr << "veltrix: --rounds: '" << argv[i] << "' is not a whole number from 1 to 99\n";
        return 2;
      }
      continue;
    }
    std::cerr << "veltrix: unknown argument '" << arg << "'\n" << USAGE;
    return 2;
  }

  veltrix::load_env_file();
  veltrix::read_settings();
  if (veltrix::TOTAL_PLAYERS < 1) {
    std::cerr << "veltrix: TOTAL_PLAYERS must be at least 1 (it is " << veltrix::TOTAL_PLAYERS << ")\n";
    return 2;
  }
  // The settings, when set, win over the command line for this run.
  if (std::getenv("MAX_ROUNDS") != nullptr) options.rounds.reset();
  if (options.lineup) {
    if (std::getenv("TOTAL_PLAYERS") != nullptr) {
      options.lineup = veltrix::resized(*options.lineup, veltrix::TOTAL_PLAYERS);
    } else {
      veltrix::TOTAL_PLAYERS = static_cast<int>(options.lineup->seats.size());
    }
  }

  // The launcher and the task bar match the window to its desktop entry by this class.
  ::setenv("SDL_VIDEO_X11_WMCLASS", "veltrix", 0);
  try {
    return veltrix::ui::run_game(std::move(options));
  } catch (const std::exception& error) {
    std::cerr << "veltrix: " << error.what() << '\n';
    return 1;
  }
}
