// veltrix-console: the game in a terminal. Every prompt is written without a
// line end and flushed, and every answer is one line of standard input, so the
// game can be played by hand or driven through a pipe.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <iostream>
#include <string_view>

#include "src/configs/constants.hpp"
#include "src/controllers/api.hpp"
#include "src/controllers/orchestrator.hpp"
#include "src/match/lineup.hpp"
#include "src/models/Player.hpp"
#include "src/net/console_client.hpp"
#include "src/platform/env_file.hpp"
#include "src/services/History.hpp"
#include "src/services/Rank.hpp"
#include "src/services/TurnResolver.hpp"
#include "src/utils/console_input.hpp"
#include "src/utils/list_form.hpp"

namespace {

// Exit statuses promised by both usage texts: 2 for a bad argument or setting, 3 when standard
// input ends early; other failures return 1, so changing a value means changing the texts too.
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_INPUT_ENDED = 3;

// The network game's own usage: the console game's usage text stays as it was.
constexpr const char* JOIN_USAGE =
    "usage: veltrix-console --join HOST[:PORT] --name NAME [--token N] [--watch]\n"
    "Plays the seat of NAME (or an open one) in a network game hosted with veltrix --host\n"
    "(port 47000 by default; HOST may be the host's join code), or watches it with --watch\n"
    "or when no seat is open. --token N takes the seat back after a drop (the number\n"
    "printed on joining). Exit status: 0 after the game is over, 1 when the host cannot be\n"
    "reached or leaves, 3 when standard input ends before the game does.\n";

// Written to standard output for --help (status 0) and to standard error after an unknown argument
// (status 2).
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
  std::optional<veltrix::net::ConsoleJoin> join;
  bool named = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      print_usage(std::cout);
      return 0;
    }
    // These options take the next argument as their value; one given last, with nothing after it,
    // falls through to the unknown-argument branch, so "veltrix-console --name" exits 2 with the
    // usage.
    const bool valued = argument == "--join" || argument == "--name" || argument == "--token";
    if (valued && i + 1 < argc) {
      const std::string_view value = argv[++i];
      // Any of --join, --name, --token or --watch creates the join request and so switches the
      // program into network mode.
      if (!join) join.emplace();
      if (argument == "--join") {
        const auto target = veltrix::net::parse_join_target(value);
        if (!target) {
          std::cerr << "veltrix-console: --join needs HOST, HOST:PORT or a join code, not '"
                    << veltrix::escape_text(value) << "'\n";
          return EXIT_USAGE;
        }
        join->target = *target;
      } else if (argument == "--name") {
        // An empty list of taken names is passed, so only the name's own form is checked here.
        if (const auto refusal = veltrix::name_refusal(value, {})) {
          std::cerr << "veltrix-console: --name: " << *refusal << '\n';
          return EXIT_USAGE;
        }
        join->hello.name = std::string(value);
        named = true;
      } else {
        const auto token = veltrix::net::parse_token(value);
        if (!token) {
          std::cerr << "veltrix-console: --token needs the number printed on joining\n";
          return EXIT_USAGE;
        }
        join->hello.token = *token;
      }
      continue;
    }
    if (argument == "--watch") {
      if (!join) join.emplace();
      join->hello.watch = true;
      continue;
    }
    std::cerr << "veltrix-console: unknown argument '" << veltrix::escape_text(argument) << "'\n";
    print_usage(std::cerr);
    return EXIT_USAGE;
  }

  if (join) {
    // A network game needs a host and either a name or --watch: "--join h --watch" passes and is
    // named Spectator below, while "--join h" alone exits 2.
    if (join->target.host.empty() || (!named && !join->hello.watch)) {
      std::cerr << "veltrix-console: a network game needs --join HOST[:PORT] and --name NAME\n" << JOIN_USAGE;
      return EXIT_USAGE;
    }
    if (!named) join->hello.name = "Spectator";
    // Returns before the .env file and the settings are read, so MAX_ROUNDS and TOTAL_PLAYERS play
    // no part in a network game.
    return veltrix::net::run_console_client(*join, 0, std::cout, std::cerr);
  }

  // Loaded before read_settings so that values from a .env file in the working directory, as the
  // usage text describes, are among the settings read.
  veltrix::load_env_file();
  veltrix::read_settings();
  // Only the player count is refused; MAX_ROUNDS of 0 or below is accepted and ends the game at
  // once, as the usage says.
  if (veltrix::TOTAL_PLAYERS < 1) {
    std::cerr << "veltrix-console: TOTAL_PLAYERS is " << veltrix::TOTAL_PLAYERS
              << "; a game needs at least 1 player.\n";
    return EXIT_USAGE;
  }

  // The services are wired by reference, history into actions into the turn resolver, so they are
  // locals declared before the controller that uses them.
  veltrix::HistoryService history_service;
  veltrix::Action_service action_service(history_service);
  veltrix::IngameRankService ranking_service;
  veltrix::TurnResolverService turn_resolver_service(action_service, std::cin, std::cout);
  veltrix::GameController controller(turn_resolver_service, veltrix::Player::player_arrangement, ranking_service,
                                     std::cin, std::cout);

  try {
    // Names are asked for first; the game loop needs the players they create.
    controller.initiate_players();
    controller.start_game_loop();
  } catch (const veltrix::InputEnded&) {
    // Prompts have no line end, so this closes the half-written prompt line before the message on
    // standard error.
    std::cout << std::endl;
    std::cerr << "veltrix-console: standard input ended; game abandoned." << std::endl;
    return EXIT_INPUT_ENDED;
  } catch (const std::exception& error) {
    // Pending prompt text is flushed so that it appears before the error on standard error.
    std::cout << std::flush;
    std::cerr << "veltrix-console: " << veltrix::escape_text(error.what()) << std::endl;
    return 1;
  }
  return 0;
}
