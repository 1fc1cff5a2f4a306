// veltrix-console: the game in a terminal. Every prompt is written without a
// line end and flushed, and every answer is one line of standard input, so the
// game can be played by hand or driven through a pipe.

#include <exception>
#include <iostream>
#include <string_view>

#include "src/configs/constants.hpp"
#include "src/controllers/api.hpp"
#include "src/controllers/orchestrator.hpp"
#include "src/models/Player.hpp"
#include "src/platform/env_file.hpp"
#include "src/services/History.hpp"
#include "src/services/Rank.hpp"
#include "src/services/TurnResolver.hpp"
#include "src/utils/console_input.hpp"
#include "src/utils/list_form.hpp"

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_INPUT_ENDED = 3;

void print_usage(std::ostream& out) {
  out << "usage: veltrix-console [--help]\n"
         "\n"
         "Plays VELTRIX in the terminal. The game asks for the players' names, then\n"
         "each turn asks for a target or a choice; answer each prompt with one line.\n"
         "A target is a player's name or seat number (1 is the first seat).\n"
         "\n"
         "Settings, from the environment or a .env file in the working directory:\n"
         "  MAX_ROUNDS     rounds to play (default 12; 0 or below ends at once)\n"
         "  TOTAL_PLAYERS  number of players (default 5; at least 1)\n"
         "\n"
         "Exit status: 0 after the last round, 2 for a bad argument or setting,\n"
         "3 when standard input ends before the game does.\n";
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      print_usage(std::cout);
      return 0;
    }
    std::cerr << "veltrix-console: unknown argument '" << veltrix::escape_text(argument) << "'\n";
    print_usage(std::cerr);
    return EXIT_USAGE;
  }

  veltrix::load_env_file();
  veltrix::read_settings();
  if (veltrix::TOTAL_PLAYERS < 1) {
    std::cerr << "veltrix-console: TOTAL_PLAYERS is " << veltrix::TOTAL_PLAYERS
              << "; a game needs at least 1 player.\n";
    return EXIT_USAGE;
  }

  veltrix::HistoryService history_service;
  veltrix::Action_service action_service(history_service);
  veltrix::IngameRankService ranking_service;
  veltrix::TurnResolverService turn_resolver_service(action_service, std::cin, std::cout);
  veltrix::GameController controller(turn_resolver_service, veltrix::Player::player_arrangement, ranking_service,
                                     std::cin, std::cout);

  try {
    controller.initiate_players();
    controller.start_game_loop();
  } catch (const veltrix::InputEnded&) {
    std::cout << std::endl;
    std::cerr << "veltrix-console: standard input ended; game abandoned." << std::endl;
    return EXIT_INPUT_ENDED;
  } catch (const std::exception& error) {
    std::cout << std::flush;
    std::cerr << "veltrix-console: " << veltrix::escape_text(error.what()) << std::endl;
    return 1;
  }
  return 0;
}
