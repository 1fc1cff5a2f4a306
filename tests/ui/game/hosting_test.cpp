// A window that hosts a network game: its match is the game, a remote player
// plays its seat over the loopback interface, and both sides end with the
// same game.
#include <gtest/gtest.h>

#include "src/net/enet_transport.hpp"
#include "src/net/window_table.hpp"
#include "src/net/net_fixture.hpp"
#include "support/game_fixture.hpp"

namespace veltrix {
namespace {

class HostingTest : public testing::GameTest {
 protected:
  void SetUp() override {
    net::HeadlessHost table;
    table.lineup = Lineup{{{"Ann", Skill::fair}, {"", std::nullopt, -1, true}, {"Cy", Skill::ruthless}}, 3};
    table.bind = "127.0.0.1";
    table.port = 0;
    table.away_ms = away_ms;
    options.host = table;
    options.lineup = table.lineup;  // as --players gives it: no set-up screen
    options.rounds = 3;
    options.dice_seed = 21;
    GameTest::SetUp();
  }

  net::Millis away_ms = 30'000;
};

TEST_F(HostingTest, ARemotePlayerPlaysItsSeatAndBothSidesEndAlike) {
  const net::WindowTable& table = *game->table();
  EXPECT_NE(table.address().find("code "), std::string::npos) << table.address();
  auto endpoint = net::EnetEndpoint::connect("127.0.0.1", table.port(), net::MAX_HOST_MESSAGE);
  net::ClientSession bob(net::Hello{"Bob", 0, false});
  testing::Bot bot(3);
  bool clicked_in_bobs_turn = false;
  for (int frame = 0; frame < 200'000 && !(game->match().is_over() && bob.ended()); ++frame) {
    game->update(-1, -1);
    for (const net::NetEvent& event : endpoint->service(0)) {
      if (event.kind == net::NetEvent::Kind::CONNECTED) endpoint->send(net::EnetEndpoint::SERVER, bob.hello());
      if (event.kind == net::NetEvent::Kind::RECEIVED) {
        ASSERT_TRUE(bob.receive(event.data)) << bob.error();
      }
    }
    if (!clicked_in_bobs_turn && bob.seat() >= 0 && game->match().turn() == bob.seat() &&
        game->match().state() == TurnState::IDLE) {
      // Bob's seat is his alone: the host's clicks do nothing in his turn.
      clicked_in_bobs_turn = true;
      click_die();
      EXPECT_EQ(game->match().state(), TurnState::IDLE);
    }
    if (const auto bytes = bot.next(bob)) endpoint->send(net::EnetEndpoint::SERVER, *bytes);
  }
  ASSERT_TRUE(game->match().is_over());
  ASSERT_TRUE(bob.state().has_value());
  EXPECT_TRUE(clicked_in_bobs_turn);
  EXPECT_EQ(bob.state()->state, TurnState::GAME_OVER);
  ASSERT_EQ(bob.state()->seats.size(), 3u);
  for (int seat = 0; seat < 3; ++seat) {
    const net::SeatView& seen = bob.state()->seats[static_cast<std::size_t>(seat)];
    EXPECT_EQ(seen.name, game->match().player(seat)->name);
    EXPECT_EQ(seen.hp, game->match().player(seat)->hp());
    EXPECT_EQ(seen.vp, game->match().player(seat)->vp());
  }
  EXPECT_EQ(bob.events().size(), table.session().events().size());
  EXPECT_EQ(table.session().refusals(), 0u);
}

// A player who drops without a countdown to wait out: a fair computer
// takes the seat at once and the game goes on to its end.
class HostingDropTest : public HostingTest {
 protected:
  HostingDropTest() { away_ms = 0; }
};

TEST_F(HostingDropTest, ADroppedPlayersSeatIsPlayedByAComputer) {
  auto endpoint = net::EnetEndpoint::connect("127.0.0.1", game->table()->port(), net::MAX_HOST_MESSAGE);
  net::ClientSession bob(net::Hello{"Bob", 0, false});
  for (int frame = 0; frame < 100'000 && !game->table()->session().started(); ++frame) {
    game->update(-1, -1);
    for (const net::NetEvent& event : endpoint->service(0)) {
      if (event.kind == net::NetEvent::Kind::CONNECTED) endpoint->send(net::EnetEndpoint::SERVER, bob.hello());
    }
  }
  ASSERT_TRUE(game->table()->session().started());
  int seat = -1;
  for (int i = 0; i < game->match().seats(); ++i) {
    if (game->match().player(i)->name == "Bob") seat = i;
  }
  ASSERT_GE(seat, 0);
  EXPECT_EQ(game->computer(seat), nullptr) << "Bob plays his own seat";
  endpoint->disconnect(net::EnetEndpoint::SERVER);
  for (int frame = 0; frame < 100'000 && game->computer(seat) == nullptr; ++frame) {
    endpoint->service(0);
    game->update(-1, -1);
  }
  ASSERT_NE(game->computer(seat), nullptr) << "a computer stands in";
  EXPECT_EQ(game->table()->seat_note(seat), "away \u00B7 cpu");
  for (int frame = 0; frame < 200'000 && !game->match().is_over(); ++frame) game->update(-1, -1);
  EXPECT_TRUE(game->match().is_over());
}

// Without --players a table opens on the set-up screen, whose seats may be
// left open for remote players.
class HostingSetupTest : public testing::GameTest {
 protected:
  void SetUp() override {
    net::HeadlessHost table;
    table.lineup = Lineup{{{"Ann"}, {"", std::nullopt, -1, true}}, std::nullopt};
    table.bind = "127.0.0.1";
    table.port = 0;
    options.host = table;
    GameTest::SetUp();
  }
};

TEST_F(HostingSetupTest, TheTableOpensOnTheSetUpScreenWithSeatsLeftOpen) {
  ASSERT_NE(game->setup_screen(), nullptr);
  const SeatSetup& setup = game->setup_screen()->setup();
  EXPECT_TRUE(setup.remote_offered());
  ASSERT_EQ(setup.seats(), 2);
  EXPECT_FALSE(setup.seat(0).remote);
  EXPECT_TRUE(setup.seat(1).remote);
}

}  // namespace
}  // namespace veltrix
