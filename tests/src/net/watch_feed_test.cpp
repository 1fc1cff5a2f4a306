// A window's watch feed: the host's commands, replayed into a match of the
// watcher's own, give the host's game.
#include "src/net/watch_feed.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "src/net/enet_transport.hpp"
#include "src/net/host_session.hpp"

namespace veltrix::net {
namespace {

TEST(WatchFeedTest, TheCommandsReplayToTheHostsGame) {
  std::atomic<std::uint16_t> port{0};
  std::atomic<bool> closing{false};
  StateView final_state;
  std::vector<Event> events;
  // The host, in a thread of its own: a table of computers plays at once.
  std::thread host_thread([&] {
    SeededDigits digits(12);
    HostOptions options;
    options.rounds = 6;
    HostSession host({{SeatKind::COMPUTER, "CPU 1"}, {SeatKind::COMPUTER, "CPU 2", Skill::ruthless},
                      {SeatKind::COMPUTER, "CPU 3", Skill::easy}},
                     options, digits);
    auto endpoint = EnetEndpoint::listen("127.0.0.1", 0, 4, MAX_HOST_MESSAGE);
    port = endpoint->port();
    while (!closing) pump(host, *endpoint, 0, 5);
    final_state = host.state(0);
    events = host.events();
  });
  while (port == 0) std::this_thread::yield();

  std::ostringstream out;
  auto joined = WatchFeed::join({"127.0.0.1", port}, Hello{"Window", 0, true}, out);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<WatchFeed>>(joined)) << std::get<std::string>(joined);
  WatchFeed& feed = *std::get<std::unique_ptr<WatchFeed>>(joined);
  StoredGame game = feed.game();
  // The rest comes as it is played.
  for (int i = 0; i < 100'000 && !feed.ended(); ++i) {
    feed.poll(game.commands);
    std::this_thread::yield();
  }
  closing = true;
  host_thread.join();
  ASSERT_EQ(final_state.state, TurnState::GAME_OVER);

  // Only now is this process's one match free for the watcher's replay.
  SeededDigits unused(0);
  Match match(MatchSetup{}, unused);
  const Replay replayed = replay(match, game);
  ASSERT_FALSE(replayed.error) << *replayed.error;
  ASSERT_TRUE(match.is_over());
  ASSERT_EQ(replayed.outcomes.size(), events.size());
  for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(replayed.outcomes[i].feed, events[i].feed) << i;
  for (int seat = 0; seat < match.seats(); ++seat) {
    EXPECT_EQ(match.seat_name(seat), final_state.seats[seat].name);
    EXPECT_EQ(match.player(seat)->hp(), final_state.seats[seat].hp);
    EXPECT_EQ(match.player(seat)->vp(), final_state.seats[seat].vp);
  }
}

}  // namespace
}  // namespace veltrix::net
