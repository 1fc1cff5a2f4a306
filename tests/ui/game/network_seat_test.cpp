// A window that plays a seat of a network game: in its seat's turn its input
// goes to the host as commands, and the match changes only by the commands
// the host sends back.
#include <gtest/gtest.h>

#include <vector>

#include "support/game_fixture.hpp"

namespace veltrix {
namespace {

class NetworkSeatTest : public testing::GameTest {
 protected:
  void SetUp() override {
    StoredGame game;
    game.setup = {{"Ann", "Bob"}, {"Ann", "Bob"}, 3, true};
    options.live = game;
    options.lineup = Lineup{{{"Ann", std::nullopt}, {"Bob", std::nullopt}}, std::nullopt};
    options.live_commands = [this](std::vector<Command>& commands) {
      commands.insert(commands.end(), from_host.begin(), from_host.end());
      from_host.clear();
    };
    options.live_seat = 0;
    options.live_send = [this](const Command& command) { to_host.push_back(command); };
    GameTest::SetUp();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) game->update(-1, -1);
  }

  std::vector<Command> from_host;
  std::vector<Command> to_host;
};

TEST_F(NetworkSeatTest, ItsSeatsInputGoesToTheHostAndOnlyTheHostsCommandsApply) {
  frames(5);
  ASSERT_EQ(game->match().turn(), 0);
  click_die();
  EXPECT_EQ(to_host, (std::vector<Command>{{CommandKind::ROLL}}));
  EXPECT_EQ(game->match().state(), TurnState::IDLE) << "nothing rolled here";

  from_host = {{CommandKind::ROLL, 4}, {CommandKind::FINISH}};  // a jab
  frames(150);
  ASSERT_EQ(game->match().state(), TurnState::TARGET);
  game->pick_seat(1);
  click_token(1);
  EXPECT_EQ(to_host.size(), 3u);
  EXPECT_EQ(to_host.back(), (Command{CommandKind::PICK, 1}));
  EXPECT_EQ(game->match().player(1)->hp(), MAX_HP) << "nothing picked here";

  from_host = {{CommandKind::PICK, 1}};
  frames(150);
  EXPECT_EQ(game->match().player(1)->hp(), MAX_HP - 2);
  ASSERT_EQ(game->match().turn(), 1);
  // Bob's turn is another window's.
  click_die();
  game->roll_dice();
  EXPECT_EQ(to_host.size(), 3u);
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
}

}  // namespace
}  // namespace veltrix
