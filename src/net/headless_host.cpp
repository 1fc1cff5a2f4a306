#include "src/net/headless_host.hpp"

#include <chrono>
#include <csignal>
#include <iostream>

#include "src/net/enet_transport.hpp"
#include "src/utils/list_form.hpp"

namespace veltrix::net {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void on_signal(int) { interrupted = 1; }

// Enough connections for every seat, the spectators and a few waiting to be told no.
constexpr std::size_t SPARE_CONNECTIONS = 8;
// How long the last messages get to leave before the host closes.
constexpr Millis LINGER_MS = 2'000;

}  // namespace

Millis steady_millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int run_headless_host(const HeadlessHost& host, std::ostream& out, std::ostream& err) {
  std::optional<SeededDigits> seeded;
  if (host.seed) seeded.emplace(*host.seed);
  DieDigits& digits = seeded ? static_cast<DieDigits&>(*seeded) : clock_digits();

  HostOptions options;
  options.rounds = host.lineup.rounds;
  options.away_ms = host.away_ms;
  HostSession session(seat_plans(host.lineup, true), options, digits);

  std::unique_ptr<EnetEndpoint> endpoint;
  try {
    endpoint = EnetEndpoint::listen(host.bind, host.port,
                                    host.lineup.seats.size() + options.max_spectators + SPARE_CONNECTIONS,
                                    MAX_HOST_MESSAGE);
  } catch (const NetError& error) {
    err << "veltrix: " << error.what() << std::endl;
    return 1;
  }
  const std::uint16_t port = endpoint->port();
  out << "Hosting VELTRIX on port " << port << ", join code " << join_code(local_ipv4(), port)
      << " (no secret: anyone who can reach this port may join or watch)" << std::endl;
  int open = 0;
  for (const SeatPlan& plan : seat_plans(host.lineup, true)) open += plan.kind == SeatKind::REMOTE ? 1 : 0;
  out << "Waiting for " << open << (open == 1 ? " player" : " players") << " to join." << std::endl;

  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  std::size_t shown = 0;
  try {
    while (!session.over() && interrupted == 0) {
      pump(session, *endpoint, steady_millis(), 20);
      for (; shown < session.events().size(); ++shown) {
        for (const FeedLine& line : session.events()[shown].feed) out << escape_text(line.text) << '\n';
      }
      out << std::flush;
    }
    if (interrupted != 0) session.closing("The host closed the table.");
    // The last messages leave, and the clients go when they have them.
    const Millis until = steady_millis() + LINGER_MS;
    do {
      pump(session, *endpoint, steady_millis(), 20);
    } while (session.peers() > 0 && steady_millis() < until);
  } catch (const NetError& error) {
    err << "veltrix: " << error.what() << std::endl;
    return 1;
  }
  return interrupted != 0 ? 130 : 0;
}

}  // namespace veltrix::net
