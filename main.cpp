/*
 * Reads the veltrix command line, checks that the chosen options go together, then reads the
 * settings, which may override --rounds and reshape the lineup. From there one of four paths runs:
 * print the record of past games, run a host with no window, join another host's game through a
 * WatchFeed, or hand the options to run_game for a window (a local game, a replay or a hosted
 * table). A bad argument or setting exits 2; a store, join or run failure exits 1.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "src/configs/constants.hpp"
#include "src/match/lineup.hpp"
#include "src/match/seat_settings.hpp"
#include "src/net/headless_host.hpp"
#include "src/net/watch_feed.hpp"
#include "src/platform/env_file.hpp"
#include "src/storage/game_table.hpp"
#include "ui/game/Game.hpp"

namespace {

// Printed to standard output for --help and to standard error after an unknown argument or a
// missing value.
constexpr std::string_view USAGE =
    "Usage: veltrix [--help] [--players LIST] [--rounds N] [--resume] [--no-save] [--games]\n"
    "               [--replay [GAME]] [--scale FACTOR] [--host [PORT] [--headless] [--seed N]]\n"
    "               [--join HOST[:PORT] (--name NAME [--token N] | --watch)]\n"
    "A dice battle for five players sharing one mouse.\n"
    "  --players LIST  the seats, comma-separated: a name (at most 16 characters), or\n"
    "                  cpu, cpu:easy, cpu:fair or cpu:ruthless for a computer seat, or\n"
    "                  remote for a seat left open for a network player; 1 to 8\n"
    "  --rounds N      the most rounds the game lasts (1 to 99)\n"
    "  --host [PORT]   host a network game on PORT (default 47000, 0 for any free port) in\n"
    "                  the window (on the set-up screen without --players): remote seats\n"
    "                  wait for players who join with\n"
    "                  veltrix --join HOST[:PORT] --name NAME (or veltrix-console)\n"
    "  --headless      host without a window: named seats wait for remote players of\n"
    "                  those names, remote seats for anyone; exits when the game is over\n"
    "  --join HOST[:PORT] --name NAME [--token N]  play a seat of a network game in the\n"
    "                  window (HOST may be the host's join code), or watch it with --watch\n"
    "  --seed N        the host's dice from seed N (a game that replays, for tests)\n"
    "                  (with --host, --resume goes on with the newest unfinished game,\n"
    "                  and its players join again by name)\n"
    "  --resume   continue the newest unfinished game (a new game when there is none)\n"
    "  --no-save  keep nothing of this run's games\n"
    "  --games    print the record of past games and exit\n"
    "  --replay [GAME]  play a finished or abandoned game back (the newest by default;\n"
    "             Space pauses, Right steps, F plays faster)\n"
    "Games are kept in $XDG_DATA_HOME/veltrix/veltrix.db (~/.local/share/veltrix by default).\n"
    "Seats chosen with SEATS are kept in $XDG_CONFIG_HOME/veltrix/seats (~/.config by default).\n"
    "The fonts found are kept in $XDG_CACHE_HOME/veltrix/font-matches (~/.cache by default).\n"
    "Settings come from the environment (or a .env file in the working directory):\n"
    "  MAX_ROUNDS     the most rounds a game lasts (default 12)\n"
    "  TOTAL_PLAYERS  the number of seats (default 5)\n"
    "  VELTRIX_DATA_DIR  the folder that holds assets/ (found beside the game by default)\n"
    "  VELTRIX_SAVE   0 keeps nothing, as --no-save\n"
    "  VELTRIX_SCALE  the size factor of everything drawn, 0.5 to 8 (as --scale; by default\n"
    "                 1 up to 1280x800 and growing with the window above)\n"
    "Keys: Space rolls, Tab/arrows move the focus ring, Enter picks, 1-8 pick a seat,\n"
    "F1 shows the keys, F11 or Alt+Enter toggles full screen, M mutes and unmutes.\n"
    "Game controllers: A rolls and picks, d-pad or stick moves, B steps back, Start shows the keys.\n";

// The record of past games, read without changing the file.
int print_saved_games(const std::optional<std::filesystem::path>& dir) {
  // With no data folder or no database file yet, an empty record is printed with status 0 and no
  // file is created; an existing file is opened read-only so it stays unchanged.
  if (!dir || !std::filesystem::exists(*dir / "veltrix.db")) {
    veltrix::print_games(std::cout, {});
    return 0;
  }
  try {
    const auto store = veltrix::GameStore::open(*dir / "veltrix.db", veltrix::GameStore::Mode::READ_ONLY);
    veltrix::print_games(std::cout, store->games());
    return 0;
  } catch (const veltrix::StoreError& error) {
    std::cerr << "veltrix: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  veltrix::ui::GameOptions options;
  bool save = true;
  bool list_games = false;
  const char* scale = nullptr;
  std::optional<std::uint16_t> host_port;
  bool headless = false;
  std::optional<std::uint32_t> seed;
  std::optional<veltrix::net::JoinTarget> join;
  bool watch = false;
  // Starts as a spectator named Window; --name turns watching off, and --watch anywhere on the
  // line turns it back on at the join.
  veltrix::net::Hello hello{"Window", 0, true};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << USAGE;
      return 0;
    }
    // Only these two report a missing value; the other value options given last fall through to
    // the unknown-argument branch, so a trailing "--seed" is reported as unknown.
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
      // An empty result means the value was outside 1 to 99 or not a whole number.
      options.rounds = veltrix::parse_rounds(argv[++i]);
      if (!options.rounds) {
        std::cerr << "veltrix: --rounds: '" << argv[i] << "' is not a whole number from 1 to 99\n";
        return 2;
      }
      continue;
    }
    if (arg == "--scale" && i + 1 < argc) {
      scale = argv[++i];
      if (!veltrix::ui::parse_scale(scale)) {
        std::cerr << "veltrix: --scale needs a number from 0.5 to 8, not '" << scale << "'\n";
        return 2;
      }
      continue;
    }
    if (arg == "--host") {
      host_port = veltrix::net::DEFAULT_PORT;
      // The port, when a number follows.
      const std::string_view next = i + 1 < argc ? argv[i + 1] : "";
      // The next argument is taken as the port only if it is all digits and at most 5 long, so
      // "--host --headless" keeps the default port; "--host 99999" passes this filter and is
      // refused below, while "--host 0" asks for any free port.
      if (!next.empty() && next.size() <= 5 && next.find_first_not_of("0123456789") == std::string_view::npos) {
        const int port = std::stoi(argv[++i]);
        if (port > 65535) {
          std::cerr << "veltrix: --host: the port is a number from 0 to 65535, not " << port << '\n';
          return 2;
        }
        host_port = static_cast<std::uint16_t>(port);
      }
      continue;
    }
    if (arg == "--seed" && i + 1 < argc) {
      const std::string_view value = argv[++i];
      // At most 9 digits keeps the value at or below 999999999, which fits the 32-bit seed, so
      // stoul cannot overflow.
      if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string_view::npos) {
        std::cerr << "veltrix: --seed needs a whole number from 0 to 999999999\n";
        return 2;
      }
      seed = static_cast<std::uint32_t>(std::stoul(std::string(value)));
      continue;
    }
    if (arg == "--join" && i + 1 < argc) {
      join = veltrix::net::parse_join_target(argv[++i]);
      if (!join) {
        std::cerr << "veltrix: --join needs HOST, HOST:PORT or a join code\n";
        return 2;
      }
      continue;
    }
    if ((arg == "--name" || arg == "--token") && i + 1 < argc) {
      const std::string_view value = argv[++i];
      if (arg == "--name") {
        if (const auto refusal = veltrix::name_refusal(value, {})) {
          std::cerr << "veltrix: --name: " << *refusal << '\n';
          return 2;
        }
        hello.name = std::string(value);
        // Naming a seat means playing it, not watching.
        hello.watch = false;
      } else if (const auto token = veltrix::net::parse_token(value)) {
        hello.token = *token;
      } else {
        std::cerr << "veltrix: --token needs the number printed on joining\n";
        return 2;
      }
      continue;
    }
    if (arg == "--watch") {
      watch = true;
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--resume") {
      options.resume = true;
    } else if (arg == "--no-save") {
      save = false;
    } else if (arg == "--games") {
      list_games = true;
    } else if (arg == "--replay") {
      options.replay = 0;
      // The game's number from --games, when one follows.
      const std::string_view next = i + 1 < argc ? argv[i + 1] : "";
      // At most 12 digits keeps stoll from overflowing; a next argument that is not a number is
      // left for the loop, and replay 0 stands for the newest game.
      if (!next.empty() && next.size() <= 12 && next.find_first_not_of("0123456789") == std::string_view::npos) {
        options.replay = std::stoll(argv[++i]);
      }
    } else {
      std::cerr << "veltrix: unknown argument '" << arg << "'\n" << USAGE;
      return 2;
    }
  }

  // Settings are read only after every argument is parsed, so the overrides below always see the
  // whole command line.
  veltrix::load_env_file();
  veltrix::read_settings();
  // --scale wins over VELTRIX_SCALE; a value that cannot be read is no factor.
  options.scale = veltrix::ui::parse_scale(scale != nullptr ? scale : std::getenv("VELTRIX_SCALE"));
  if (veltrix::TOTAL_PLAYERS < 1) {
    std::cerr << "veltrix: TOTAL_PLAYERS must be at least 1 (it is " << veltrix::TOTAL_PLAYERS << ")\n";
    return 2;
  }
  // The settings, when set, win over the command line for this run.
  if (std::getenv("MAX_ROUNDS") != nullptr) options.rounds.reset();
  // The lineup is adjusted only after read_settings, so the settings just read are the ones it
  // sees.
  if (options.lineup) options.lineup = veltrix::under_settings(std::move(*options.lineup));

  // Computed on the adjusted lineup, so it counts the remote seats that are left after the
  // settings.
  const bool open_seats = options.lineup && std::any_of(options.lineup->seats.begin(), options.lineup->seats.end(),
                                                       [](const veltrix::SeatChoice& seat) { return seat.remote; });
  // A replay request of 0 is still engaged, so plain --replay counts here.
  if (join && (host_port || options.replay)) {
    std::cerr << "veltrix: --join watches another host's game; it cannot host or replay\n";
    return 2;
  }
  if (host_port && options.replay) {
    std::cerr << "veltrix: --replay plays back in a window; it cannot be hosted\n";
    return 2;
  }
  // Remote seats, --headless and --seed all need --host, so any of them without it exits 2.
  if (!host_port && (open_seats || headless || seed)) {
    std::cerr << "veltrix: remote seats, --headless and --seed are for a host (--host [PORT])\n";
    return 2;
  }
  // Empty when there is no home folder; --games then prints an empty record.
  const std::optional<std::filesystem::path> dir = veltrix::data_dir();
  // --games wins over every path below and never opens a window.
  if (list_games) return print_saved_games(dir);
  // A replay reads the database even under --no-save and does not keep the seats.
  if (options.replay) {
    if (dir) options.save_file = *dir / "veltrix.db";
  } else if (save && veltrix::saving_enabled_by_env()) {
    // The seats chosen on the set-up screen are kept from run to run too.
    options.remember_seats = true;
    if (dir) {
      options.save_file = *dir / "veltrix.db";
    } else {
      // Without a data folder the game still runs; only this notice says that nothing is kept.
      std::cout << veltrix::saving_off_line("there is no home folder (HOME or XDG_DATA_HOME)") << std::endl;
    }
  }

  if (host_port && !headless) {
    // Resuming a hosted game works only without a window.
    if (options.resume) {
      std::cerr << "veltrix: --resume with --host needs --headless\n";
      return 2;
    }
    // The window plays the named seats; without --players its first seat is
    // the window's and the others are left open.
    veltrix::net::HeadlessHost table;
    // Without --players the first seat takes the first name from the saved profiles, or Host, and
    // the rest up to TOTAL_PLAYERS are open: with TOTAL_PLAYERS 5, one named seat and four remote
    // ones.
    if (!options.lineup) {
      const std::vector<std::string> names = veltrix::ui::seats_from_profiles().player_names;
      table.lineup.seats.push_back(veltrix::SeatChoice{names.empty() ? "Host" : names.front()});
      for (int i = 1; i < veltrix::TOTAL_PLAYERS; ++i) table.lineup.seats.push_back(veltrix::SeatChoice{.remote = true});
    } else {
      table.lineup = *options.lineup;
    }
    table.lineup.rounds = options.rounds;
    table.port = *host_port;
    // The windowed host gets its seed through the game options; the table with no window carries
    // its own seed below.
    options.dice_seed = seed;
    options.host = table;
    // Seats with open places are this table's, not the next run's.
    options.remember_seats = false;
  } else if (host_port) {
    // Run before any window is made: a dedicated table needs no display.
    veltrix::net::HeadlessHost table;
    // Without --players, a lineup of TOTAL_PLAYERS seats is made and every one is opened to remote
    // players.
    table.lineup = options.lineup.value_or(veltrix::resized({}, veltrix::TOTAL_PLAYERS));
    if (!options.lineup) {
      for (veltrix::SeatChoice& seat : table.lineup.seats) seat = veltrix::SeatChoice{.remote = true};
    }
    table.lineup.rounds = options.rounds;
    table.port = *host_port;
    table.seed = seed;
    table.save_file = options.save_file;
    table.resume = options.resume;
    // Returns its status directly, so the window class and run_game below are never reached for
    // this path.
    return veltrix::net::run_headless_host(table, std::cout, std::cerr);
  }

  std::unique_ptr<veltrix::net::WatchFeed> feed;
  if (join) {
    // --watch wins over --name, whatever their order on the command line.
    if (watch) hello.watch = true;
    auto joined = veltrix::net::WatchFeed::join(*join, hello, std::cout);
    if (const auto* refusal = std::get_if<std::string>(&joined)) {
      std::cerr << "veltrix: " << *refusal << '\n';
      // A refused join exits 1, the status of a failed run.
      return 1;
    }
    feed = std::get<std::unique_ptr<veltrix::net::WatchFeed>>(std::move(joined));
    options.live = feed->game();
    // Both callbacks capture feed by reference; feed is a local of main that outlives run_game,
    // which is called later in the same scope.
    options.live_commands = [&feed](std::vector<veltrix::Command>& commands) { feed->poll(commands); };
    // Commands can be sent only when the host gave this window a seat; a spectator only receives.
    if (feed->seat() != veltrix::net::NO_SEAT) {
      options.live_seat = feed->seat();
      options.live_send = [&feed](const veltrix::Command& command) { feed->send(command); };
    }
    // The seat count comes from the host's game, replacing whatever TOTAL_PLAYERS the local
    // settings gave.
    veltrix::TOTAL_PLAYERS = static_cast<int>(options.live->setup.player_names.size());
    // A joined game is never written to the local database.
    options.save_file.reset();
    // Each seat is shown under its player's name; the host plays them all.
    options.lineup = veltrix::Lineup{};
    for (const std::string& name : options.live->setup.player_names) options.lineup->seats.push_back({name, std::nullopt});
  }

  // The launcher and the task bar match the window to its desktop entry by this class.
  ::setenv("SDL_VIDEO_X11_WMCLASS", "veltrix", 0);
  // Any exception escaping the game is reported and turned into status 1.
  try {
    return veltrix::ui::run_game(std::move(options));
  } catch (const std::exception& error) {
    std::cerr << "veltrix: " << error.what() << '\n';
    return 1;
  }
}
