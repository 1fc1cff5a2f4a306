#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

#include "src/configs/constants.hpp"
#include "src/platform/env_file.hpp"
#include "ui/game/Game.hpp"

namespace {

constexpr std::string_view USAGE =
    "Usage: veltrix [--help]\n"
    "A dice battle for five players sharing one mouse.\n"
    "Settings come from the environment (or a .env file in the working directory):\n"
    "  MAX_ROUNDS     the most rounds a game lasts (default 12)\n"
    "  TOTAL_PLAYERS  the number of seats (default 5)\n"
    "  VELTRIX_DATA_DIR  the folder that holds assets/ (found beside the game by default)\n"
    "Keys: F11 or Alt+Enter toggles full screen, M mutes and unmutes.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << USAGE;
      return 0;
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

  // The launcher and the task bar match the window to its desktop entry by this class.
  ::setenv("SDL_VIDEO_X11_WMCLASS", "veltrix", 0);
  try {
    return veltrix::ui::run_game();
  } catch (const std::exception& error) {
    std::cerr << "veltrix: " << error.what() << '\n';
    return 1;
  }
}
