/*
 * Tests GameController over string streams. initiate_players prompts for one name per
 * TOTAL_PLAYERS seat and prints the joined names, the initial rankings and the start message. It
 * then takes its participants from whatever list Player::player_arrangement holds afterwards.
 * start_game_loop with a round limit of zero or below ends without playing a round. Input that
 * ends while names are still being read raises InputEnded. TearDown clears the resolver's shared
 * participant list before the fixture's own reset, so each test starts with none.
 */
#include "src/controllers/orchestrator.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "src/utils/console_input.hpp"
#include "support/rules_fixture.hpp"

namespace veltrix {
namespace {

class GameControllerTest : public testing::RulesTest {
 protected:
  void TearDown() override {
    TurnResolverService::set_participants({});
    RulesTest::TearDown();
  }

  HistoryService history;
  Action_service actions{history};
  IngameRankService ranking;
  std::ostringstream out;
};

TEST_F(GameControllerTest, SeatsThePlayersAndShowsTheStart) {
  TOTAL_PLAYERS = 3;
  // The names are trimmed, so "  Ann " becomes Ann. A blank line still seats a player with an
  // empty name, and a name containing an apostrophe is printed in double quotes.
  std::istringstream in("  Ann \nO'Neil\n\n");
  TurnResolverService resolver(actions, in, out);
  GameController controller(resolver, Player::player_arrangement, ranking, in, out);
  controller.initiate_players();

  EXPECT_EQ(out.str(),
            "player 1 name: player 2 name: player 3 name: "
            "players joined the game: ['Ann', \"O'Neil\", '']\n"
            "initial rankings [{'player_name': 'Ann', 'vp_count': 0, 'rank': 1, 'hp': 20}, "
            "{'player_name': \"O'Neil\", 'vp_count': 0, 'rank': 2, 'hp': 20}, "
            "{'player_name': '', 'vp_count': 0, 'rank': 3, 'hp': 20}]\n"
            "Game Started!\n");
  EXPECT_EQ(controller.get_participants(), *Player::player_arrangement);
}

// The fifth join installs a new, shuffled registry list; the participants and
// the standings follow that one, not the list that existed when the
// controller was made.
TEST_F(GameControllerTest, ParticipantsAreTheShuffledSeating) {
  std::istringstream in("A\nB\nC\nD\nE\n");
  TurnResolverService resolver(actions, in, out);
  const std::shared_ptr<PlayerList> join_order = Player::player_arrangement;
  GameController controller(resolver, Player::player_arrangement, ranking, in, out);
  controller.initiate_players();

  // The registry pointer is compared, not its contents: after five joins it points at a new list.
  ASSERT_NE(Player::player_arrangement, join_order);
  EXPECT_EQ(controller.get_participants(), *Player::player_arrangement);
  const auto ranks = ranking.get_ranks_list();
  ASSERT_EQ(ranks.size(), 5u);
  for (std::size_t seat = 0; seat < ranks.size(); ++seat) {
    // Standings seat by seat match the shuffled participants.
    EXPECT_EQ(ranks[seat].player_name, controller.get_participants()[seat]->name);
  }
}

TEST_F(GameControllerTest, NoRoundsWhenTheLimitIsZeroOrBelow) {
  for (const int limit : {0, -3}) {
    MAX_ROUNDS = limit;
    std::istringstream in;
    out.str("");
    TurnResolverService resolver(actions, in, out);
    GameController controller(resolver, Player::player_arrangement, ranking, in, out);
    // The controller's round limit follows MAX_ROUNDS as set before it was built.
    EXPECT_EQ(GameController::IN_GAME_MAX_ROUNDS, limit);
    controller.start_game_loop();
    EXPECT_EQ(out.str(), "Game Over! Maximum rounds reached.\n");
    EXPECT_EQ(controller.CURRENT_ROUND, 0);
  }
}

TEST_F(GameControllerTest, EndOfInputWhileNaming) {
  std::istringstream in("Ann\n");
  TurnResolverService resolver(actions, in, out);
  GameController controller(resolver, Player::player_arrangement, ranking, in, out);
  // Only one name is supplied, so the second prompt meets end of input and no participant is kept.
  EXPECT_THROW(controller.initiate_players(), InputEnded);
  EXPECT_EQ(out.str(), "player 1 name: player 2 name: ");
  EXPECT_TRUE(controller.get_participants().empty());
}

}  // namespace
}  // namespace veltrix
