/*
 * Checks the in-game ranking table built from the registered players: initiate_ranks fills it in
 * seat order, check_rank refreshes each record from its player and re-sorts, and get_ranks_list
 * and player_rank read it back. Sorting is by victory points, then health, then name, and
 * check_rank reports true when the order changed and false when it held.
 */
#include "src/services/Rank.hpp"

#include <gtest/gtest.h>

#include "src/utils/exceptions.hpp"
#include "support/rules_fixture.hpp"

namespace veltrix {
namespace {

using RankTest = testing::RulesTest;

// Names in the table's current order, so a test can compare the whole order at once.
std::vector<std::string> order() {
  std::vector<std::string> names;
  for (const auto& record : IngameRankService::get_ranks_list()) names.push_back(record.player_name);
  return names;
}

TEST_F(RankTest, FillsInSeatOrderThenSortsByName) {
  TOTAL_PLAYERS = 3;
  for (const char* n : {"cat", "Bob", "ann"}) Player::create(n);
  IngameRankService::initiate_ranks();
  EXPECT_EQ(order(), (std::vector<std::string>{"cat", "Bob", "ann"}));
  EXPECT_EQ(IngameRankService::ranks.find(1)->rank, 1);
  // All three start with equal values, so only the names decide: the first check reorders and
  // returns true, the second finds the order already sorted and returns false.
  EXPECT_TRUE(IngameRankService::check_rank());
  // Upper case before lower case: plain code point order.
  EXPECT_EQ(order(), (std::vector<std::string>{"Bob", "ann", "cat"}));
  EXPECT_FALSE(IngameRankService::check_rank());
}

TEST_F(RankTest, VictoryPointsThenHealthThenName) {
  TOTAL_PLAYERS = 4;
  Player::create("low", 5, 3);
  Player::create("high", 12, 3);
  Player::create("lead", 1, 4);
  Player::create("\xc3\xa9", 20, 0);  // é sorts after every ASCII letter
  IngameRankService::initiate_ranks();
  EXPECT_TRUE(IngameRankService::check_rank());
  // Player::create takes health then VP: lead is first on 4 VP despite 1 HP, high beats low on
  // health at 3 VP each, and the 20 HP player is last with 0 VP.
  EXPECT_EQ(order(), (std::vector<std::string>{"lead", "high", "low", "\xc3\xa9"}));
  const auto list = IngameRankService::get_ranks_list();
  // Record fields are name, VP, rank and health, so high stands second with 3 VP and 12 HP.
  EXPECT_EQ(list[1], (RankRecord{"high", 3, 2, 12}));
}

TEST_F(RankTest, CheckRankRefreshesEvenWhenOrderHolds) {
  TOTAL_PLAYERS = 2;
  const auto a = Player::create("A");
  Player::create("B");
  IngameRankService::initiate_ranks();
  a->gain_vp(2);
  // A's gain keeps A first, so the values are refreshed but check_rank reports no change.
  EXPECT_FALSE(IngameRankService::check_rank());
  EXPECT_EQ(IngameRankService::player_rank("A").vp_count, 2);
}

TEST_F(RankTest, UpdateRanksSortsStaleValues) {
  TOTAL_PLAYERS = 2;
  Player::create("A");
  const auto b = Player::create("B");
  IngameRankService::initiate_ranks();
  b->gain_vp(3);
  // update_ranks sorts the records as stored, where B still holds 0 VP, so the order stays by
  // name; only check_rank picks up the gain and moves B up.
  EXPECT_TRUE(IngameRankService::update_ranks());
  EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(IngameRankService::check_rank());
  EXPECT_EQ(order(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(RankTest, DuplicateNamesShareTheFirstPlayersValues) {
  TOTAL_PLAYERS = 2;
  const auto first = Player::create("Twin");
  Player::create("Twin");
  IngameRankService::initiate_ranks();
  first->gain_vp(1);
  IngameRankService::check_rank();
  // Refreshing by name finds the first Twin for both records, so the second record also shows the
  // gained VP.
  for (const auto& record : IngameRankService::get_ranks_list()) EXPECT_EQ(record.vp_count, 1);
}

TEST_F(RankTest, LookupIsExact) {
  TOTAL_PLAYERS = 1;
  Player::create("Ann");
  IngameRankService::initiate_ranks();
  EXPECT_EQ(IngameRankService::player_rank("Ann").rank, 1);
  try {
    // Lookup is case sensitive and throws InputDataValidator naming the requested name when
    // nothing matches.
    IngameRankService::player_rank("ann");
    ADD_FAILURE();
  } catch (const InputDataValidator& error) {
    EXPECT_STREQ(error.what(), "Player with name ann not found in ranks");
  }
}

TEST_F(RankTest, EmptyRegistryGivesEmptyTable) {
  IngameRankService::initiate_ranks();
  // With no players the table stays empty and sorting it reports no change.
  EXPECT_FALSE(IngameRankService::check_rank());
  EXPECT_TRUE(IngameRankService::get_ranks_list().empty());
}

TEST_F(RankTest, RecordWithoutPlayerKeepsItsValues) {
  TOTAL_PLAYERS = 2;
  Player::create("Gone", 20, 3);
  Player::create("Here");
  IngameRankService::initiate_ranks();
  // Removing the first seat leaves Gone's record without a player; the refresh keeps the record
  // and its stored 3 VP.
  Player::player_arrangement->erase(Player::player_arrangement->begin());
  IngameRankService::check_rank();
  EXPECT_EQ(IngameRankService::player_rank("Gone").vp_count, 3);
}

}  // namespace
}  // namespace veltrix
