// Whole games over ENet on the loopback interface: a host and clients in one
// process, each with its own ENet host on an ephemeral port.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "src/net/client_session.hpp"
#include "src/net/enet_transport.hpp"
#include "src/net/host_session.hpp"
#include "tests/src/net/net_fixture.hpp"

namespace veltrix::net {
namespace {

using testing::Bot;
using testing::rounds;

// A remote seat: its own ENet endpoint connected to the host's port, a ClientSession holding what
// it has decoded, and an optional Bot; without a bot it only watches.
struct RemoteClient {
  RemoteClient(std::uint16_t port, Hello hello, std::optional<Bot> player)
      : endpoint(EnetEndpoint::connect("127.0.0.1", port, MAX_HOST_MESSAGE)), session(std::move(hello)), bot(player) {}

  // Takes what arrived and plays its seat.
  void step() {
    // service(0) waits for nothing, so a step never blocks, and every event since the last step is
    // handled in order.
    for (const NetEvent& event : endpoint->service(0)) {
      // The hello goes out only once ENet reports the connection to the server.
      if (event.kind == NetEvent::Kind::CONNECTED) endpoint->send(EnetEndpoint::SERVER, session.hello());
      // Set when the host's side goes away; the host-leaves test waits on it.
      if (event.kind == NetEvent::Kind::DISCONNECTED) gone = true;
      if (event.kind != NetEvent::Kind::RECEIVED) continue;
      const auto message = session.receive(event.data);
      // In a void function, ASSERT returns from step on the first message the session cannot read,
      // failing the test with its error.
      ASSERT_TRUE(message) << session.error();
      // Refusals are counted, not failed at once; expect_same_game requires none.
      if (std::holds_alternative<Refusal>(*message)) ++refusals;
    }
    if (bot) {
      // The bot is asked after incoming messages are applied, so it decides on the newest state.
      // It returns nothing when it is not this seat's turn or it has already acted on this state's
      // at.
      if (auto bytes = bot->next(session)) endpoint->send(EnetEndpoint::SERVER, *bytes);
    }
    endpoint->flush();
  }

  std::unique_ptr<EnetEndpoint> endpoint;
  ClientSession session;
  std::optional<Bot> bot;
  bool gone = false;
  int refusals = 0;
};

// The host and all its clients live in one process and are stepped in turn; the clock, now, moves
// only when a test adds to it.
class LoopbackTable {
 public:
  // digits_ is declared before host, so it is built before host is handed it. Port 0 lets the
  // system choose, and join reads the chosen port back.
  LoopbackTable(std::vector<SeatPlan> seats, HostOptions options, std::uint32_t seed)
      : digits_(seed),
        host(std::move(seats), options, digits_),
        endpoint(EnetEndpoint::listen("127.0.0.1", 0, 16, MAX_HOST_MESSAGE)) {}

  // Clients are held by unique_ptr, so references and raw pointers to them survive the vector
  // growing. Erasing one destroys its endpoint.
  RemoteClient& join(Hello hello, std::optional<Bot> bot) {
    clients.push_back(std::make_unique<RemoteClient>(endpoint->port(), std::move(hello), bot));
    return *clients.back();
  }
  // One round of the network for everyone.
  void step() {
    // The host runs first, so it handles what the clients sent in the previous step before they
    // step again.
    pump(host, *endpoint, now, 1);
    for (auto& client : clients) client->step();
  }
  // Steps until `done`, within a bound that a working game never nears.
  template <class Done>
  bool run_until(Done done) {
    for (int i = 0; i < 200'000; ++i) {
      if (done()) return true;
      step();
    }
    return false;
  }
  // True when every client has seen the end, and also when there are no clients.
  bool everyone_has_the_end() const {
    for (const auto& client : clients) {
      if (!client->session.ended()) return false;
    }
    return true;
  }
  // Each client must hold exactly the host's event list and its state at the current time, with no
  // refusal along the way.
  void expect_same_game() {
    for (const auto& client : clients) {
      EXPECT_EQ(client->session.events(), host.events());
      ASSERT_TRUE(client->session.state());
      EXPECT_EQ(*client->session.state(), host.state(now));
      EXPECT_EQ(client->refusals, 0);
    }
  }

 private:
  SeededDigits digits_;

 public:
  HostSession host;
  std::unique_ptr<EnetEndpoint> endpoint;
  std::vector<std::unique_ptr<RemoteClient>> clients;
  // Host time in milliseconds, stood still unless a test advances it.
  Millis now = 0;
};

// Two remote seats for the players and two computer seats, the second ruthless; a spectator takes
// no seat.
std::vector<SeatPlan> table_of_four() {
  return {{SeatKind::REMOTE, ""}, {SeatKind::REMOTE, ""}, {SeatKind::COMPUTER, "CPU 1"},
          {SeatKind::COMPUTER, "CPU 2", Skill::ruthless}};
}

// Two players and a spectator, over a clean or a lossy network.
void play_whole_game(std::uint32_t seed, double loss) {
  LoopbackTable table(table_of_four(), rounds(5), seed);
  table.join({"Ann"}, Bot(seed));
  table.join({"Bob"}, Bot(seed + 1));
  // The third Hello field asks to watch; with no bot, this client never sends a command.
  table.join({"Watcher", 0, true}, std::nullopt);
  if (loss > 0) {
    // Loss is set on the host's endpoint and on each client's, with seeds seed, seed+10, seed+11
    // and seed+12, so each endpoint drops different datagrams.
    table.endpoint->drop_incoming(loss, seed);
    for (std::size_t i = 0; i < table.clients.size(); ++i) {
      table.clients[i]->endpoint->drop_incoming(loss, seed + 10 + static_cast<std::uint32_t>(i));
    }
  }
  ASSERT_TRUE(table.run_until([&] { return table.everyone_has_the_end(); }));
  ASSERT_TRUE(table.host.over());
  // A five-round game must produce more than 20 events.
  EXPECT_GT(table.host.events().size(), 20u);
  EXPECT_EQ(table.clients[2]->session.seat(), NO_SEAT);
  table.expect_same_game();
}

TEST(LoopbackTest, TwoPlayersAndASpectatorEndWithTheHostsGame) {
  for (const std::uint32_t seed : {1u, 2u}) {
    // Failures are tagged with the seed that produced them.
    SCOPED_TRACE(seed);
    play_whole_game(seed, 0.0);
  }
}

TEST(LoopbackTest, AGameFinishesWhenATenthOfAllDatagramsIsLost) { play_whole_game(3, 0.1); }

TEST(LoopbackTest, AClientKilledMidTurnIsReplacedThenTakesItsSeatBack) {
  HostOptions options = rounds(4);
  // The clock stands still, so the 30-second away countdown can only run out when the test
  // advances now.
  options.away_ms = 30'000;
  LoopbackTable table(table_of_four(), options, 7);
  table.join({"Ann"}, Bot(1));
  table.join({"Bob"}, Bot(2));
  RemoteClient* ann = table.clients[0].get();
  // Ann rolls, and is killed before she picks or chooses.
  ASSERT_TRUE(table.run_until([&] {
    const auto& state = ann->session.state();
    // Past IDLE and ROLLING on her own turn means she has rolled and still has to pick or choose.
    return ann->session.my_turn() && state->state != TurnState::IDLE && state->state != TurnState::ROLLING;
  }));
  const int seat = ann->session.seat();
  // Seat and token are saved before her client is destroyed; the token is what lets her rejoin the
  // same seat.
  const std::uint64_t token = ann->session.token();
  // Her endpoint is gone without a word, so the host has to notice the lost connection by itself.
  table.clients.erase(table.clients.begin());
  ASSERT_TRUE(table.run_until([&] { return !table.host.state(table.now).seats[seat].connected; }));
  const std::uint32_t at = table.host.state(table.now).at;

  // Past the countdown a computer plays her seat.
  table.now += options.away_ms;
  ASSERT_TRUE(table.run_until([&] { return table.host.state(table.now).at > at; }));
  EXPECT_TRUE(table.host.state(table.now).seats[seat].standin);

  // Same name with the saved token, and a new bot seed.
  RemoteClient& back = table.join({"Ann", token}, Bot(3));
  ASSERT_TRUE(table.run_until([&] { return back.session.welcomed() && back.session.state(); }));
  EXPECT_EQ(back.session.seat(), seat);
  ASSERT_TRUE(table.run_until([&] { return table.everyone_has_the_end(); }));
  // Once she is back and the game has ended, her seat is no longer played by a computer.
  EXPECT_FALSE(table.host.state(table.now).seats[seat].standin);
  table.expect_same_game();
}

TEST(LoopbackTest, AHostThatLeavesEndsTheGameForEveryone) {
  LoopbackTable table(table_of_four(), rounds(4), 8);
  table.join({"Ann"}, Bot(1));
  table.join({"Bob"}, std::nullopt);
  ASSERT_TRUE(table.run_until([&] { return table.host.started() && table.clients[1]->session.state(); }));
  // The closing message is queued, sent by one more step, and then the host endpoint is destroyed.
  table.host.closing("The host closed the table.");
  table.step();
  table.endpoint.reset();
  // Only the clients step now. The loop stops once both have seen the disconnect, or after 100'000
  // steps.
  for (int i = 0; i < 100'000 && !(table.clients[0]->gone && table.clients[1]->gone); ++i) {
    for (auto& client : table.clients) client->step();
  }
  for (const auto& client : table.clients) {
    EXPECT_TRUE(client->gone);
    ASSERT_TRUE(client->session.ended());
    EXPECT_EQ(client->session.ended()->reason, EndReason::HOST_LEFT);
  }
}

}  // namespace
}  // namespace veltrix::net
