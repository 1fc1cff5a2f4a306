/*
 * Runs a table with no window. run_headless_host builds a HostSession over a die, seeded or driven
 * by the clock, and can tie it to a game store and resume the newest unfinished game. It then
 * listens and calls pump every 20 ms until the game is over or a signal arrives, printing each new
 * event's feed lines. On a signal it queues the host-left message and keeps pumping for up to
 * LINGER_MS so the peers receive it.
 */
#include "src/net/headless_host.hpp"

#include <chrono>
#include <csignal>
#include <iostream>

#include "src/net/enet_transport.hpp"
#include "src/storage/game_recorder.hpp"
#include "src/storage/game_store.hpp"
#include "src/utils/list_form.hpp"

namespace veltrix::net {

namespace {

// Written only by on_signal and read by the host loop between pumps.
volatile std::sig_atomic_t interrupted = 0;

void on_signal(int) { interrupted = 1; }

// Enough connections for every seat, the spectators and a few waiting to be told no.
constexpr std::size_t SPARE_CONNECTIONS = 8;
// How long the last messages get to leave before the host closes.
constexpr Millis LINGER_MS = 2'000;

}  // namespace

HostOptions host_options(const HeadlessHost& table) {
  HostOptions options;
  options.rounds = table.lineup.rounds;
  options.away_ms = table.away_ms;
  return options;
}

std::unique_ptr<EnetEndpoint> listen_for(const HeadlessHost& table) {
  return EnetEndpoint::listen(table.bind, table.port,
                              table.lineup.seats.size() + host_options(table).max_spectators + SPARE_CONNECTIONS,
                              MAX_HOST_MESSAGE);
}

Millis steady_millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int run_headless_host(const HeadlessHost& host, std::ostream& out, std::ostream& err) {
  std::optional<SeededDigits> seeded;
  if (host.seed) seeded.emplace(*host.seed);
  // The seeded digits live in this function's optional, so the reference stays valid for as long
  // as the session is used here.
  DieDigits& digits = seeded ? static_cast<DieDigits&>(*seeded) : clock_digits();

  HostSession session(seat_plans(host.lineup, true), host_options(host), digits);

  std::unique_ptr<GameStore> store;
  if (host.save_file) {
    try {
      store = GameStore::open_making_folder(*host.save_file);
    } catch (const StoreError& error) {
      // A store that cannot be opened turns saving off, but the game is still hosted.
      out << saving_off_line(error.what()) << std::endl;
    }
  }
  GameRecorder recorder(std::move(store), out);
  session.keep_in(&recorder);
  if (host.resume) {
    std::optional<std::int64_t> unfinished;
    try {
      if (recorder.store() != nullptr) unfinished = recorder.store()->latest_unfinished();
      if (unfinished) {
        if (const auto refusal = session.resume(recorder.store()->load(*unfinished))) {
          out << "Cannot resume: " << *refusal << "; a new game begins." << std::endl;
          // When the resume is refused, resumed_ stays unset, so the session starts a fresh match
          // once its seats fill.
          unfinished.reset();
        } else {
          out << "Resuming game " << *unfinished << "." << std::endl;
        }
      } else {
        out << "No unfinished game to resume; a new game begins." << std::endl;
      }
    } catch (const StoreError& error) {
      recorder.fail(error.what());
    }
  }

  std::unique_ptr<EnetEndpoint> endpoint;
  try {
    endpoint = listen_for(host);
  } catch (const NetError& error) {
    err << "veltrix: " << error.what() << std::endl;
    return 1;
  }
  const std::uint16_t port = endpoint->port();
  out << "Hosting VELTRIX on port " << port << ", join code " << join_code(local_ipv4(), port)
      << " (no secret: anyone who can reach this port may join or watch)" << std::endl;
  std::vector<std::string> waiting;
  // No game has started yet, so the time given to state has no effect here.
  for (const SeatView& seat : session.state(0).seats) {
    if (seat.kind == SeatKind::REMOTE) waiting.push_back(seat.name.empty() ? "anyone" : seat.name);
  }
  out << "Waiting for " << waiting.size() << (waiting.size() == 1 ? " player" : " players") << " to join: "
      << list_form(waiting) << std::endl;

  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  std::size_t shown = 0;
  try {
    while (!session.over() && interrupted == 0) {
      pump(session, *endpoint, steady_millis(), 20);
      // shown counts the events already printed, so each event's feed is printed once, including
      // the events a resume replayed.
      for (; shown < session.events().size(); ++shown) {
        for (const FeedLine& line : session.events()[shown].feed) out << escape_text(line.text) << '\n';
      }
      out << std::flush;
    }
    if (interrupted != 0) session.closing(HostSession::HOST_CLOSED);
    // The last messages leave, and the clients go when they have them.
    const Millis until = steady_millis() + LINGER_MS;
    // The loop runs at least once, so the final messages are handed to ENet even when no peer is
    // left.
    do {
      pump(session, *endpoint, steady_millis(), 20);
    } while (session.peers() > 0 && steady_millis() < until);
  } catch (const NetError& error) {
    err << "veltrix: " << error.what() << std::endl;
    return 1;
  }
  // 130 is 128 plus SIGINT's number; it is returned for SIGTERM as well.
  return interrupted != 0 ? 130 : 0;
}

}  // namespace veltrix::net
