#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

#include "src/configs/constants.hpp"
#include "src/platform/env_file.hpp"
#include "ui/game/Game.hpp"

namespace {

constexpr std::string_view USAGE =
    "Usage: veltrix [--scale FACTOR] [--help]\n"
    "A dice battle for five players sharing one mouse.\n"
    "Settings come from the environment (or a .env file in the working directory):\n"
    "  MAX_ROUNDS     the most rounds a game lasts (default 12)\n"
    "  TOTAL_PLAYERS  the number of seats (default 5)\n"
    "  VELTRIX_DATA_DIR  the folder that holds assets/ (found beside the game by default)\n"
    "  VELTRIX_SCALE  the size factor of everything drawn, 0.5 to 8 (as --scale; by default\n"
    "                 1 up to 1280x800 and growing with the window above)\n"
    "Keys: Space rolls, Tab/arrows move the focus ring, Enter picks, 1-8 pick a seat,\n"
    "F1 shows the keys, F11 or Alt+Enter toggles full screen, M mutes and unmutes.\n"
    "Game controllers: A rolls and picks, d-pad or stick moves, B steps back, Start shows the keys.\n";

}  // namespace

int main(int argc, char** argv) {
  veltrix::ui::GameOptions options;
  const char* scale = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << USAGE;
      return 0;
    }
    if (arg == "--scale" && i + 1 < argc) {
      scale = argv[++i];
      if (!veltrix::ui::parse_scale(scale)) {
        std::cerr << "veltrix: --scale needs a number from 0.5 to 8, not '" << scale << "'\n";
        return 2;
      }
      continue;
    }
    std::cerr << "veltrix: unknown argument '" << arg << "'\n" << USAGE;
    return 2;
  }

  veltrix::load_env_file();
  veltrix::read_settings();
  // --scale wins over VELTRIX_SCALE; a value that cannot be read is no factor.
  options.scale = veltrix::ui::parse_scale(scale != nullptr ? scale : std::getenv("VELTRIX_SCALE"));
  if (veltrix::TOTAL_PLAYERS < 1) {
    std::cerr << "veltrix: TOTAL_PLAYERS must be at least 1 (it is " << veltrix::TOTAL_PLAYERS << ")\n";
    return 2;
  }

  // The launcher and the task bar match the window to its desktop entry by this class.
  ::setenv("SDL_VIDEO_X11_WMCLASS", "veltrix", 0);
  try {
    return veltrix::ui::run_game(options);
  } catch (const std::exception& error) {
    std::cerr << "veltrix: " << error.what() << '\n';
    return 1;
  }
}
