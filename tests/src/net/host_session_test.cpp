/*
 * Tests HostSession by running a host and its ClientSessions in one process through Table. The
 * host is fed connections, bytes and ticks stamped with a clock the test moves. Each call drains
 * the host's outbox into the clients, records refusals per peer and notes the peers the host
 * removes. The tests cover seating and spectators, the away countdown and a token rejoin, refusal
 * codes and strikes, rate limits, the hello timeout, and resuming a stored game.
 */
#include "src/net/host_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "src/storage/game_store.hpp"

#include "src/net/client_session.hpp"
#include "tests/src/net/net_fixture.hpp"

namespace veltrix::net {
namespace {

using testing::Bot;
using testing::rounds;

// A host session and its clients in one process, with the clock in the
// test's hands: what the host sends reaches the clients at once.
class Table {
 public:
  // digits_ is declared before host_, so it is constructed before host_ receives it.
  Table(std::vector<SeatPlan> seats, HostOptions options, std::uint32_t seed)
      : digits_(seed), host_(std::move(seats), options, digits_) {}

  // Replaces any client under this id, then connects it and sends its hello at the current time.
  ClientSession& join(PeerId id, Hello hello) {
    clients_[id] = std::make_unique<ClientSession>(std::move(hello));
    host_.connected(id, now);
    host_.received(id, clients_[id]->hello(), now);
    deliver();
    return *clients_[id];
  }
  void send(PeerId id, const Bytes& bytes) {
    host_.received(id, bytes, now);
    deliver();
  }
  // The client is erased first, so the delivery skips it.
  void drop(PeerId id) {
    clients_.erase(id);
    host_.disconnected(id, now);
    deliver();
  }
  void tick() {
    host_.tick(now);
    deliver();
  }
  // Each bot plays its client's seat until the game is over, for at most
  // `steps` ticks.
  void play(std::map<PeerId, Bot>& bots, int steps = 10'000) {
    // The loop stops once the game is over; a bot whose client was dropped is skipped.
    for (int step = 0; step < steps && !host_.over(); ++step) {
      tick();
      for (auto& [id, bot] : bots) {
        if (!clients_.count(id)) continue;
        if (auto bytes = bot.next(*clients_[id])) send(id, *bytes);
      }
    }
  }
  ClientSession& client(PeerId id) { return *clients_.at(id); }
  HostSession& host() { return host_; }
  const std::vector<Refusal>& refusals(PeerId id) { return refusals_[id]; }
  bool removed(PeerId id) const { return removed_.count(id) > 0; }
  // Every client mirrors the host's game exactly.
  void expect_same_game() {
    for (const auto& [id, client] : clients_) {
      EXPECT_EQ(client->events(), host_.events()) << "client " << id;
      ASSERT_TRUE(client->state()) << "client " << id;
      EXPECT_EQ(*client->state(), host_.state(now)) << "client " << id;
    }
  }

  // The test's clock in milliseconds; it changes only when a test sets it.
  Millis now = 0;

 private:
  // Every message must decode on its client, or the assertion ends this delivery early with the
  // client's error. Removed peers are only recorded; their clients stay until drop.
  void deliver() {
    for (const Outgoing& out : host_.take_outbox()) {
      for (const PeerId id : out.to) {
        if (!clients_.count(id)) continue;
        const auto message = clients_[id]->receive(out.bytes);
        ASSERT_TRUE(message) << clients_[id]->error();
        if (const auto* refusal = std::get_if<Refusal>(&*message)) refusals_[id].push_back(*refusal);
      }
    }
    for (const PeerId id : host_.take_removals()) removed_.insert(id);
  }

  SeededDigits digits_;
  HostSession host_;
  std::map<PeerId, std::unique_ptr<ClientSession>> clients_;
  std::map<PeerId, std::vector<Refusal>> refusals_;
  std::set<PeerId> removed_;
};

// Two remote seats, one reserved for Ann and one open, plus a ruthless and an easy computer.
std::vector<SeatPlan> four_seats() {
  return {{SeatKind::REMOTE, "Ann"}, {SeatKind::REMOTE, ""}, {SeatKind::COMPUTER, "CPU 1", Skill::ruthless},
          {SeatKind::COMPUTER, "CPU 2", Skill::easy}};
}

TEST(HostSessionTest, PlayersAndSpectatorsSeeTheSameWholeGame) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    Table table(four_seats(), rounds(6), seed);
    // The watcher's hello asks to watch, so it never takes a seat.
    table.join(3, {"Watcher", 0, true});
    table.join(1, {"Ann"});
    table.tick();
    // The game starts only after every remote seat is taken.
    EXPECT_FALSE(table.host().started()) << "a remote seat is still open";
    table.join(2, {"Bob"});
    EXPECT_EQ(table.client(3).seat(), NO_SEAT);
    EXPECT_NE(table.client(1).seat(), NO_SEAT);
    EXPECT_NE(table.client(2).seat(), NO_SEAT);

    // Different seeds keep the two bots from playing alike.
    std::map<PeerId, Bot> bots{{1, Bot(seed)}, {2, Bot(seed + 100)}};
    table.play(bots);
    ASSERT_TRUE(table.host().over());
    // More than 20 events show a real game was played.
    EXPECT_GT(table.host().events().size(), 20u);
    table.expect_same_game();
    for (const PeerId id : {1u, 2u, 3u}) {
      ASSERT_TRUE(table.client(id).ended());
      EXPECT_EQ(table.client(id).ended()->reason, EndReason::GAME_OVER);
      // Players who follow the rules are never refused.
      EXPECT_TRUE(table.refusals(id).empty());
    }
  }
}

TEST(HostSessionTest, ADroppedPlayerIsAwayThenPlayedByTheComputerThenTakesTheSeatBack) {
  HostOptions options = rounds(4);
  // The away countdown is 30 seconds.
  options.away_ms = 30'000;
  Table table({{SeatKind::REMOTE, "Ann"}, {SeatKind::REMOTE, "Bob"}, {SeatKind::COMPUTER, "CPU 1"}}, options, 5);
  table.join(1, {"Ann"});
  table.join(2, {"Bob"});
  const int ann = table.client(1).seat();
  const std::uint64_t token = table.client(1).token();
  ASSERT_NE(token, 0u);

  // Bob plays; Ann drops when her turn comes.
  std::map<PeerId, Bot> bob{{2, Bot(9)}};
  // Only Bob's bot acts until Ann's turn comes.
  for (int step = 0; step < 100 && !table.client(1).my_turn(); ++step) {
    table.tick();
    if (auto bytes = bob.at(2).next(table.client(2))) table.send(2, *bytes);
  }
  ASSERT_TRUE(table.client(1).my_turn());
  table.drop(1);
  // at marks the game's position, so any move forward shows play went on.
  const std::uint32_t at = table.host().state(table.now).at;
  EXPECT_FALSE(table.client(2).state()->seats[ann].connected);
  // away_seconds starts at 30000 ms / 1000 = 30.
  EXPECT_EQ(table.client(2).state()->seats[ann].away_seconds, 30);

  // The game waits through the countdown...
  table.now += 29'000;
  // At 29 seconds the game has not moved and 1 second is left.
  table.tick();
  EXPECT_EQ(table.host().state(table.now).at, at);
  EXPECT_EQ(table.client(2).state()->seats[ann].away_seconds, 1);
  // ...then a computer plays the seat.
  table.now += 1'000;
  // At 30 seconds a computer plays the seat, which moves at.
  table.tick();
  EXPECT_GT(table.host().state(table.now).at, at);
  EXPECT_TRUE(table.client(2).state()->seats[ann].standin);

  // A stranger with her name and no token is refused; she comes back with it.
  table.join(4, {"Ann", 0});
  // A zero token claims no seat, so the NAME refusal is followed by removal.
  EXPECT_TRUE(table.removed(4));
  ASSERT_FALSE(table.refusals(4).empty());
  EXPECT_EQ(table.refusals(4).back().code, RefusalCode::NAME);
  // With the token, the newcomer takes Ann's seat back, the computer lets go, and the full history
  // is sent.
  table.join(5, {"Ann", token});
  EXPECT_EQ(table.client(5).seat(), ann);
  EXPECT_FALSE(table.client(5).state()->seats[ann].standin);
  EXPECT_TRUE(table.client(5).state()->seats[ann].connected);
  EXPECT_EQ(table.client(5).events(), table.host().events());

  std::map<PeerId, Bot> bots{{2, Bot(9)}, {5, Bot(10)}};
  // Peer 4 was removed already; dropping it just clears it from the table.
  table.drop(4);
  table.play(bots);
  ASSERT_TRUE(table.host().over());
  table.expect_same_game();
}

TEST(HostSessionTest, AHostileClientChangesNothing) {
  Table table({{SeatKind::REMOTE, "Ann"}, {SeatKind::REMOTE, "Eve"}, {SeatKind::COMPUTER, "CPU 1"}}, rounds(3), 11);
  table.join(1, {"Ann"});
  ClientSession& eve = table.join(2, {"Eve"});
  const int ann = table.client(1).seat();
  Bot ann_bot(4);
  Bot eve_bot(1);
  // Both play until it is Ann's turn to roll.
  const auto ann_to_roll = [&] { return table.client(1).my_turn() && table.client(1).state()->state == TurnState::IDLE; };
  for (int step = 0; step < 100; ++step) {
    table.tick();
    if (auto bytes = eve_bot.next(eve)) table.send(2, *bytes);
    if (ann_to_roll()) break;
    if (auto bytes = ann_bot.next(table.client(1))) table.send(1, *bytes);
  }
  ASSERT_TRUE(table.client(1).my_turn());
  const std::vector<Event> events = table.host().events();
  const StateView state = table.host().state(table.now);
  const auto unchanged = [&](const char* what) {
    EXPECT_EQ(table.host().events(), events) << what;
    EXPECT_EQ(table.host().state(table.now), state) << what;
  };
  // A default code stands for "no refusal yet".
  const auto last_refusal = [&] { return table.refusals(2).empty() ? RefusalCode{} : table.refusals(2).back().code; };

  // A command forged for Ann's seat.
  table.send(2, encode(ClientMessage{Act{state.at, ann, {CommandKind::ROLL, 0}}}));
  unchanged("forged seat");
  EXPECT_EQ(last_refusal(), RefusalCode::NOT_YOUR_SEAT);
  // Its own seat, out of turn.
  table.send(2, *eve.act({CommandKind::ROLL, 0}));
  unchanged("out of turn");
  EXPECT_EQ(last_refusal(), RefusalCode::NOT_YOUR_TURN);
  // Noise, and a second hello.
  table.send(2, {PROTOCOL_VERSION, 2, 0xFF});
  table.send(2, eve.hello());
  unchanged("noise");
  EXPECT_EQ(table.refusals(2).size(), 4u);
  EXPECT_FALSE(table.removed(2));

  // Ann's accepted roll, sent again by Eve (a replay) and by Ann herself.
  const Bytes roll = *table.client(1).act({CommandKind::ROLL, 0});
  table.send(1, roll);
  const std::vector<Event> after_roll = table.host().events();
  EXPECT_GT(after_roll.size(), events.size());
  table.send(1, roll);
  EXPECT_EQ(table.host().events(), after_roll);
  EXPECT_EQ(table.refusals(1).back().code, RefusalCode::STALE);

  // One more refusal (the fifth) removes Eve.
  for (int i = 0; i < 200; ++i) table.send(2, eve.hello());
  EXPECT_TRUE(table.removed(2));
  EXPECT_EQ(table.refusals(2).size(), 5u) << "nothing is answered after the removal";
  EXPECT_EQ(table.host().events(), after_roll);

  // The table plays on without her.
  table.drop(2);
  table.now += 60'000;
  std::map<PeerId, Bot> bots{{1, Bot(4)}};
  table.play(bots);
  EXPECT_TRUE(table.host().over());
  EXPECT_EQ(table.client(1).events(), table.host().events());
}

TEST(HostSessionTest, AFloodIsCutToTheRate) {
  HostOptions options = rounds(2);
  // A high strike limit keeps the flood from removing the peer, so only rate refusals show.
  options.strike_limit = 1'000;
  Table table({{SeatKind::REMOTE, ""}}, options, 3);
  table.join(1, {"Ann"});
  const auto refused = [&](RefusalCode code) {
    return std::count_if(table.refusals(1).begin(), table.refusals(1).end(),
                         [&](const Refusal& r) { return r.code == code; });
  };
  // A hundred bad messages arrive with no time passing, so only the burst allowance applies.
  for (int i = 0; i < 100; ++i) table.send(1, {PROTOCOL_VERSION, 99});
  // The hello and 29 more were read; the other 70 were dropped unread.
  EXPECT_EQ(refused(RefusalCode::MALFORMED), 29);
  // The 71 RATE refusals are the 70 dropped messages plus one more.
  EXPECT_EQ(refused(RefusalCode::RATE), 71);
  // A second later the allowance has grown by the rate.
  table.now += 1'000;
  for (int i = 0; i < 25; ++i) table.send(1, {PROTOCOL_VERSION, 99});
  // After one second, 20 of the 25 are read, so the allowance grows by 20 a second.
  EXPECT_EQ(refused(RefusalCode::MALFORMED), 29 + 20);
  EXPECT_FALSE(table.removed(1));
}

TEST(HostSessionTest, AConnectionThatNeverSaysHelloIsClosed) {
  Table table({{SeatKind::REMOTE, ""}}, rounds(2), 3);
  // Connected but silent: still open at 9999 ms, closed at 10000 ms.
  table.host().connected(7, table.now);
  table.now += 9'999;
  table.tick();
  EXPECT_FALSE(table.removed(7));
  table.now += 1;
  table.tick();
  EXPECT_TRUE(table.removed(7));
}

TEST(HostSessionTest, AKeptGameResumesWhenItsPlayersJoinAgain) {
  const std::vector<SeatPlan> seats = {{SeatKind::REMOTE, "Ann"}, {SeatKind::REMOTE, "Bob"}, {SeatKind::COMPUTER, "CPU 1"}};
  std::ostringstream console;
  // An in-memory store; the console must stay empty, so recording writes nothing there.
  GameRecorder recorder(GameStore::open(":memory:"), console);
  std::vector<Event> before;
  {
    Table table(seats, rounds(8), 21);
    table.host().keep_in(&recorder);
    table.join(1, {"Ann"});
    table.join(2, {"Bob"});
    std::map<PeerId, Bot> bots{{1, Bot(1)}, {2, Bot(2)}};
    // Some turns, then the host goes.
    table.play(bots, 15);
    ASSERT_FALSE(table.host().over());
    before = table.host().events();
  }
  const auto unfinished = recorder.store()->latest_unfinished();
  ASSERT_TRUE(unfinished);

  // A different seed: the resumed game comes from the store, not from the dice.
  Table table(seats, rounds(8), 99);
  table.host().keep_in(&recorder);
  // nullopt means the resume succeeded.
  ASSERT_EQ(table.host().resume(recorder.store()->load(*unfinished)), std::nullopt);
  // The kept game holds whole turns: it is the game before, up to its last turn's end.
  ASSERT_LE(table.host().events().size(), before.size());
  EXPECT_GT(table.host().events().size(), 10u);
  for (std::size_t i = 0; i < table.host().events().size(); ++i) EXPECT_EQ(table.host().events()[i], before[i]) << i;

  // Peer ids are swapped on purpose: seats are matched by name, not by peer.
  table.join(1, {"Bob"});
  table.tick();
  EXPECT_FALSE(table.host().started()) << "Ann has not joined again";
  table.join(2, {"Ann"});
  table.tick();
  ASSERT_TRUE(table.host().started());
  std::map<PeerId, Bot> bots{{1, Bot(3)}, {2, Bot(4)}};
  table.play(bots);
  ASSERT_TRUE(table.host().over());
  table.expect_same_game();
  // Once finished, the game is no longer listed as unfinished.
  EXPECT_FALSE(recorder.store()->latest_unfinished());
  EXPECT_EQ(console.str(), "");
}

TEST(HostSessionTest, ASpectatorCannotActAndANameInUseWatches) {
  Table table({{SeatKind::REMOTE, ""}, {SeatKind::COMPUTER, "CPU 1"}}, rounds(2), 3);
  // A name already held by a computer seat is refused, but the peer stays and watches.
  ClientSession& cpu_name = table.join(1, {"CPU 1"});
  EXPECT_EQ(cpu_name.seat(), NO_SEAT);
  EXPECT_EQ(table.refusals(1).back().code, RefusalCode::NAME);
  ClientSession& ann = table.join(2, {"Ann"});
  table.tick();
  ASSERT_TRUE(table.host().started());
  const std::size_t events = table.host().events().size();
  // A spectator's command for Ann's seat is refused and adds no events.
  table.send(1, encode(ClientMessage{Act{table.host().state(0).at, ann.seat(), {CommandKind::ROLL, 0}}}));
  EXPECT_EQ(table.refusals(1).back().code, RefusalCode::NOT_YOUR_SEAT);
  EXPECT_EQ(table.host().events().size(), events);
  // A late joiner watches, and sees the game so far.
  ClientSession& late = table.join(3, {"Late"});
  EXPECT_EQ(late.seat(), NO_SEAT);
  EXPECT_EQ(late.events(), table.host().events());
}

}  // namespace
}  // namespace veltrix::net
