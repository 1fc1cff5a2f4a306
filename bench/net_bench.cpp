// The host's cost of network play: whole games of 8 remote seats (each played
// by a client) and 20 spectators over ENet on the loopback interface, all in
// this process. Only the host's own work is timed (the thread's CPU time in
// its pump calls); the clients run between them. Prints, per turn, the host's
// CPU time, the message bytes it hands ENet, and the bytes ENet sends (with
// its headers, acknowledgements and resends).
//
// usage: veltrix_net_bench [GAMES]   (default 5; 12 rounds each)

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "src/net/client_session.hpp"
#include "src/net/enet_transport.hpp"
#include "src/net/host_session.hpp"
#include "tests/src/net/net_fixture.hpp"

namespace {

using namespace veltrix::net;

constexpr int SEATS = 8;
constexpr int SPECTATORS = 20;
constexpr int ROUNDS = 12;

double thread_cpu_us() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Client {
  std::unique_ptr<EnetEndpoint> endpoint;
  ClientSession session;
  std::optional<veltrix::testing::Bot> bot;
};

struct Figures {
  double cpu_us_per_turn = 0;
  double payload_per_turn = 0;
  double wire_per_turn = 0;
};

Figures play(std::uint32_t seed) {
  veltrix::SeededDigits digits(seed);
  HostOptions options;
  options.rounds = ROUNDS;
  options.max_spectators = SPECTATORS;
  std::vector<SeatPlan> seats(SEATS, SeatPlan{SeatKind::REMOTE, ""});
  HostSession host(seats, options, digits);
  auto endpoint = EnetEndpoint::listen("127.0.0.1", 0, SEATS + SPECTATORS + 4, MAX_HOST_MESSAGE);

  std::vector<Client> clients;
  for (int i = 0; i < SEATS + SPECTATORS; ++i) {
    const bool player = i < SEATS;
    clients.push_back({EnetEndpoint::connect("127.0.0.1", endpoint->port(), MAX_HOST_MESSAGE),
                       ClientSession(Hello{(player ? "P" : "S") + std::to_string(i), 0, !player}),
                       player ? std::optional<veltrix::testing::Bot>(seed * 100 + static_cast<std::uint32_t>(i))
                              : std::nullopt});
  }
  // Everyone joins before the measuring starts: the spectators first, so the
  // game starts with all of them watching.
  const auto step_clients = [&] {
    for (Client& client : clients) {
      for (const NetEvent& event : client.endpoint->service(0)) {
        if (event.kind == NetEvent::Kind::CONNECTED) client.endpoint->send(EnetEndpoint::SERVER, client.session.hello());
        if (event.kind == NetEvent::Kind::RECEIVED && !client.session.receive(event.data)) {
          std::fprintf(stderr, "a client could not read the host: %s\n", client.session.error().c_str());
          std::exit(1);
        }
      }
      if (client.bot) {
        if (auto bytes = client.bot->next(client.session)) client.endpoint->send(EnetEndpoint::SERVER, *bytes);
      }
      client.endpoint->flush();
    }
  };
  double cpu = 0;
  std::uint64_t payload = 0;
  bool measuring = false;
  std::uint64_t wire_before = 0;
  for (int i = 0; i < 2'000'000 && !(host.over() && host.peers() == 0); ++i) {
    if (!measuring && host.started()) {
      measuring = true;
      wire_before = endpoint->bytes_sent();
    }
    const double before = thread_cpu_us();
    const std::size_t handed = pump(host, *endpoint, 0, 0);
    if (measuring) {
      cpu += thread_cpu_us() - before;
      payload += handed;
    }
    step_clients();
    if (host.over() && std::all_of(clients.begin(), clients.end(), [](const Client& c) { return c.session.ended(); })) {
      break;
    }
  }
  const std::uint64_t wire = endpoint->bytes_sent() - wire_before;
  const auto turns = static_cast<double>(
      std::count_if(host.events().begin(), host.events().end(), [](const Event& e) { return e.turn_ended; }));
  if (!host.over() || turns == 0) {
    std::fprintf(stderr, "the game did not finish\n");
    std::exit(1);
  }
  return {cpu / turns, static_cast<double>(payload) / turns, static_cast<double>(wire) / turns};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  veltrix::TOTAL_PLAYERS = SEATS;
  std::vector<double> cpu, payload, wire;
  for (int game = 0; game < games; ++game) {
    const Figures figures = play(static_cast<std::uint32_t>(game + 1));
    cpu.push_back(figures.cpu_us_per_turn);
    payload.push_back(figures.payload_per_turn);
    wire.push_back(figures.wire_per_turn);
  }
  std::printf("network host, %d seats + %d spectators, %d rounds, median of %d games:\n", SEATS, SPECTATORS, ROUNDS,
              games);
  std::printf("  host CPU per turn:        %.0f us\n", median(cpu));
  std::printf("  message bytes per turn:   %.0f (to all %d clients)\n", median(payload), SEATS + SPECTATORS);
  std::printf("  ENet bytes sent per turn: %.0f\n", median(wire));
  return 0;
}
