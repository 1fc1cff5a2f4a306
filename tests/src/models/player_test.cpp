/*
 * Tests Player through the rules fixture. Player::create makes a player and records it in the
 * shared player_arrangement list, whose size is bounded by TOTAL_PLAYERS. HP stays within 0 to 20,
 * VP moves in steps of 1 to 3 and never below zero, and a player at 0 HP becomes fallen. Refused
 * actions throw GameStateValidator for bad amounts and InvalidPlayerActionValidator for bad
 * targets or status.
 */
#include "src/models/Player.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "src/utils/exceptions.hpp"
#include "support/rules_fixture.hpp"

namespace veltrix {
namespace {

using PlayerTest = testing::RulesTest;

// Fails if the call does not throw, or if the message differs; an exception of another type
// escapes and fails the test.
template <typename Error>
void expect_refused(const std::function<void()>& call, const char* message) {
  try {
    call();
    ADD_FAILURE() << "expected: " << message;
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), message);
  }
}

TEST_F(PlayerTest, NewPlayerAndItsTextForm) {
  // A new player starts with 20 HP, 0 VP, alive and with no attacker.
  const auto p = Player::create("P1");
  EXPECT_EQ(p->hp(), 20);
  EXPECT_EQ(p->vp(), 0);
  EXPECT_EQ(p->status, Status::ALIVE);
  EXPECT_FALSE(p->last_targetedby);
  // The text form begins with a terminal colour escape.
  EXPECT_EQ(p->to_string(), "\x1b[32m Player(name=P1, hp=20, vp=0, status=alive)");
}

TEST_F(PlayerTest, DamageFallsAtZeroAndFallenIsFinal) {
  // From 3 HP, damage 4 stops at 0 instead of going negative, and the player falls.
  const auto p = Player::create("P", 3);
  EXPECT_TRUE(p->take_damage(4));
  EXPECT_EQ(p->hp(), 0);
  EXPECT_EQ(p->status, Status::FALLEN);
  expect_refused<InvalidPlayerActionValidator>([&] { p->take_damage(1); }, "Fallen player cannot take further damage");
  expect_refused<InvalidPlayerActionValidator>([&] { p->heal(3); }, "Fallen player cannot be healed");
  // The amount is tested before the status.
  expect_refused<GameStateValidator>([&] { p->take_damage(0); }, "Provided damage must be positive");
  // 25 is out of range, so this is refused before the fallen status is checked.
  expect_refused<GameStateValidator>([&] { p->heal(25); }, "Provided heal value should be within 1-20");
  // VP can still be gained while fallen.
  EXPECT_TRUE(p->gain_vp(1));
  EXPECT_EQ(p->vp(), 1);
}

TEST_F(PlayerTest, HealingIsCappedAndRanged) {
  // 19 + 3 is capped at 20.
  const auto p = Player::create("P", 19);
  EXPECT_TRUE(p->heal(3));
  EXPECT_EQ(p->hp(), 20);
  EXPECT_TRUE(p->heal(20));
  EXPECT_EQ(p->hp(), 20);
  // The heal range is 1 to 20 inclusive.
  for (int bad : {0, 21, -1}) {
    expect_refused<GameStateValidator>([&] { p->heal(bad); }, "Provided heal value should be within 1-20");
  }
}

TEST_F(PlayerTest, VictoryPointTransactions) {
  const auto p = Player::create("P", 20, 10);
  // At 10 VP, a step of 4 is refused both ways and nothing changes.
  expect_refused<GameStateValidator>([&] { p->gain_vp(4); }, "Game VP transactions must be between 1 and 3");
  expect_refused<GameStateValidator>([&] { p->reduce_vp(4); }, "Game VP transactions must be between 1 and 3");
  EXPECT_EQ(p->vp(), 10);
  const auto poor = Player::create("Q");
  // Reducing a player at 0 VP gets its own message.
  expect_refused<GameStateValidator>([&] { poor->reduce_vp(1); }, "VP cannot be negative");
  // 10 - 3 leaves 7.
  EXPECT_TRUE(p->reduce_vp(3));
  EXPECT_EQ(p->vp(), 7);
}

TEST_F(PlayerTest, Steals) {
  const auto thief = Player::create("T");
  const auto target = Player::create("V", 20, 2);
  const auto broke = Player::create("B");
  // Taking from a player with 0 VP is refused.
  expect_refused<InvalidPlayerActionValidator>([&] { thief->steal_vp(broke.get(), 1); },
                                               "Target player has insufficient VP");
  expect_refused<GameStateValidator>([&] { thief->steal_vp(target.get(), 0); },
                                     "vp_to_steal must be a positive integer");
  try {
    thief->steal_vp(nullptr, 1);
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    // The typeid check proves a plain runtime_error, not a validator subclass.
    EXPECT_EQ(typeid(error), typeid(std::runtime_error));
    EXPECT_STREQ(error.what(), "Target player must be an instance of Player class");
  }
  EXPECT_TRUE(thief->steal_vp(target.get(), 1));
  EXPECT_EQ(target->vp(), 1);
  EXPECT_EQ(thief->vp(), 1);
  // Taking from oneself succeeds and leaves VP where it was.
  EXPECT_TRUE(thief->steal_vp(thief.get(), 1));
  EXPECT_EQ(thief->vp(), 1);
}

TEST_F(PlayerTest, RefusedLargeStealTakesNothing) {
  const auto thief = Player::create("T");
  const auto rich = Player::create("R", 20, 10);
  // The amount is checked before anything moves, so neither side changes.
  expect_refused<GameStateValidator>([&] { thief->steal_vp(rich.get(), 4); },
                                     "Game VP transactions must be between 1 and 3");
  EXPECT_EQ(rich->vp(), 10);
  EXPECT_EQ(thief->vp(), 0);
}

TEST_F(PlayerTest, RollsTheDieOfItsStatus) {
  const auto alive = Player::create("A");
  const auto fallen = Player::create("F", 20, 0, Status::FALLEN);
  // Fifty rolls in a row; each uses the die that matches the status.
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(std::holds_alternative<ActiveFace>(alive->roll_dice()));
    EXPECT_TRUE(std::holds_alternative<FallenFace>(fallen->roll_dice()));
  }
}

TEST_F(PlayerTest, FifthJoinShufflesIntoANewList) {
  std::vector<PlayerRef> joined;
  for (const char* n : {"A", "B", "C", "D"}) joined.push_back(Player::create(n));
  // Up to four joins, the list keeps join order.
  ASSERT_EQ(*Player::player_arrangement, joined);
  const auto handle = Player::player_arrangement;
  joined.push_back(Player::create("E"));

  // The old list keeps E in join order, while the registry now points to a new shuffled list.
  EXPECT_EQ(*handle, joined);  // the old list object saw E appended in join order
  EXPECT_NE(handle, Player::player_arrangement);
  auto seated = *Player::player_arrangement;
  ASSERT_EQ(seated.size(), 5u);
  // Sorting both lists compares them as sets, since the seating order is random.
  std::sort(seated.begin(), seated.end());
  auto expected = joined;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seated, expected);
}

TEST_F(PlayerTest, FewerThanFiveSeatsKeepJoinOrder) {
  // With three seats, the join that fills the table keeps join order.
  TOTAL_PLAYERS = 3;
  std::vector<PlayerRef> joined;
  for (const char* n : {"A", "B", "C"}) joined.push_back(Player::create(n));
  EXPECT_EQ(*Player::player_arrangement, joined);
}

TEST_F(PlayerTest, FullRegistryEndsTheProcess) {
  // Five players fill the registry, and a sixth ends the process with code 1. dup2 sends stdout to
  // stderr, which is the stream EXPECT_EXIT matches.
  for (const char* n : {"A", "B", "C", "D", "E"}) Player::create(n);
  EXPECT_EXIT(
      {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        Player::create("F");
      },
      ::testing::ExitedWithCode(1),
      "\x1b\\[31mMaximum player limit reached\\. Cannot add more players\\.\x1b\\[0m\nSyxtem existing gracefully\\.");
  // The exit happened in a child process, so this registry still holds five.
  EXPECT_EQ(Player::player_arrangement->size(), 5u);
}

TEST_F(PlayerTest, ParticipatingTwiceSeatsTwice) {
  // With three seats, create takes one seat and each participlate_in_game call adds another: two,
  // then three, then the next call throws.
  TOTAL_PLAYERS = 3;
  const auto p = Player::create("A");
  EXPECT_TRUE(p->participlate_in_game());
  EXPECT_EQ(Player::player_arrangement->size(), 2u);
  EXPECT_TRUE(p->participlate_in_game());
  EXPECT_THROW(p->participlate_in_game(), MaxPlayersValidator);
}

}  // namespace
}  // namespace veltrix
