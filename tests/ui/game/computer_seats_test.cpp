/*
 * Plays whole games through ui::Game with computer seats taken from a lineup string. start
 * discards the fixture's game, resets the rules state, parses the lineup and sets both seeds to
 * 11. It also sets TOTAL_PLAYERS to the seat count before building an uncapped Game. frames_until
 * runs update and advance_effects until a condition holds or a frame limit passes. The tests then
 * assert on the resulting state instead of trusting the loop to have finished.
 */
#include <gtest/gtest.h>

#include "support/game_fixture.hpp"

namespace veltrix {
namespace {

// A game set up with a lineup: people and computer seats.
class ComputerSeatsTest : public testing::GameTest {
 protected:
  void start(const char* players, std::optional<int> rounds = std::nullopt) {
    game.reset();
    testing::reset_rules_state();
    auto parsed = parse_players(players);
    ASSERT_TRUE(std::holds_alternative<Lineup>(parsed));
    options.lineup = std::get<Lineup>(parsed);
    options.rounds = rounds;
    options.dice_seed = 11;
    options.looks_seed = 11;
    // The seat count must be set before the Game is built, since eight seats exceed the default
    // maximum.
    TOTAL_PLAYERS = static_cast<int>(options.lineup->seats.size());
    game = std::make_unique<ui::Game>(options);
    game->set_fps_cap(0);
  }
  int frames_until(const std::function<bool()>& done, int limit) {
    int frames = 0;
    while (!done() && frames < limit) {
      game->update(-1, -1);
      game->advance_effects();
      ++frames;
    }
    return frames;
  }
};

TEST_F(ComputerSeatsTest, EightComputerSeatsPlayToTheEndAndWaitForARestart) {
  // Two rounds of eight seats give 16 history events, one per turn. A bare cpu entry is also a
  // computer seat.
  start("cpu:easy,cpu:fair,cpu:ruthless,cpu,cpu:easy,cpu:fair,cpu:ruthless,cpu", 2);
  ASSERT_EQ(game->seats(), 8);
  for (int seat = 0; seat < 8; ++seat) EXPECT_NE(game->computer(seat), nullptr);
  frames_until([&] { return game->match().is_over(); }, 200'000);
  ASSERT_TRUE(game->match().is_over());
  EXPECT_EQ(game->match().history().history.size(), 16u);
  // Nobody asks for a restart: the final standings stay.
  frames_until([] { return false; }, 500);
  EXPECT_TRUE(game->match().is_over());
  press("restart");
  EXPECT_EQ(game->match().round(), 1);
  EXPECT_FALSE(game->match().is_over());
}

TEST_F(ComputerSeatsTest, AComputerThinksShowsItsMoveThenGivesIt) {
  start("cpu:fair,Ann");
  // Seat 0 must be the computer named CPU 1. Otherwise the pointer stays null and the assertion
  // stops the test.
  const Player* computer = game->match().player(0)->name == "CPU 1" ? game->match().player(0).get() : nullptr;
  ASSERT_NE(computer, nullptr);
  EXPECT_TRUE(game->computer_turn());
  // The die is hovered for a while before it rolls.
  game->update(-1, -1);
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
  const int waited = frames_until([&] { return game->match().state() != TurnState::IDLE; }, 1000);
  EXPECT_GT(waited, 20);
  // Its turn ends by itself; then the person's seat waits for its person.
  frames_until([&] { return game->match().turn() == 1 || game->match().is_over(); }, 5000);
  ASSERT_EQ(game->match().turn(), 1);
  EXPECT_FALSE(game->computer_turn());
  // The history length is saved so that 600 more frames can show that a person's seat adds no
  // events without input.
  const std::size_t events = game->match().history().history.size();
  frames_until([] { return false; }, 600);
  EXPECT_EQ(game->match().history().history.size(), events);
}

TEST_F(ComputerSeatsTest, PeoplesClicksWaitDuringAComputersTurn) {
  start("cpu:ruthless,Ann");
  ASSERT_TRUE(game->computer_turn());
  click_die();
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
}

TEST_F(ComputerSeatsTest, SeatsShowTheirNamesAndTheirChosenFaces) {
  // Names keep their UTF-8 text as typed. CPU 1 is numbered among the computer seats, not by seat
  // index, and the third entry sets max rounds to 3.
  start("Zoë 🐉,Ann,cpu", 3);
  ASSERT_EQ(game->seats(), 3);
  std::vector<std::string> shown;
  for (int seat = 0; seat < 3; ++seat) {
    EXPECT_EQ(token(seat).display_name, game->match().player(seat)->name);
    EXPECT_EQ(game->match().seat_name(seat), token(seat).display_name);
    shown.push_back(token(seat).display_name);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Zoë 🐉", "Ann", "CPU 1"}));
  EXPECT_EQ(game->match().max_rounds(), 3);
  EXPECT_EQ(game->computer(0), nullptr);
  ASSERT_NE(game->computer(2), nullptr);
  EXPECT_EQ(game->computer(2)->skill(), Skill::fair);
}

}  // namespace
}  // namespace veltrix
