/*
 * Plays whole games through Match with a ComputerPlayer deciding every move. It checks that no
 * skill level issues a refused command, that games end, that a seed replays the same game, that
 * fair and ruthless win more often than easy, and that fair picks targets and options by the rules
 * stated in the cases. play_game derives both the match's digits and each player's generator from
 * one seed, so any failing seed can be replayed.
 */
#include "src/match/computer_player.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "support/rules_fixture.hpp"

namespace veltrix {
namespace {

using ComputerPlayerTest = testing::RulesTest;

constexpr std::array<Skill, 3> SKILLS = {Skill::easy, Skill::fair, Skill::ruthless};

// Tally of one game. first_refusal keeps the state and reason of only the first refused command.
struct Played {
  int commands = 0;
  int refused = 0;
  bool over = false;
  std::string winner;
  std::string first_refusal;
};

// Plays one whole game through the match alone, each seat deciding with its
// own computer player; `skills` is in joining order, the players are named
// "P0", "P1", ...
Played play_game(const std::vector<Skill>& skills, std::uint32_t seed, std::optional<int> rounds = std::nullopt) {
  // Rules state and TOTAL_PLAYERS are reset per game, so the history's participant limit matches
  // this table.
  testing::reset_rules_state();
  TOTAL_PLAYERS = static_cast<int>(skills.size());
  SeededDigits digits(seed);
  MatchSetup setup;
  std::map<std::string, ComputerPlayer> by_name;
  for (std::size_t i = 0; i < skills.size(); ++i) {
    setup.player_names.push_back("P" + std::to_string(i));
    // Each seat's generator is seeded with seed * 31 + seat index; seed 2, for example, gives its
    // seats 62, 63 and so on.
    by_name.emplace(setup.player_names.back(), ComputerPlayer(skills[i], seed * 31 + static_cast<std::uint32_t>(i)));
  }
  setup.max_rounds = rounds;
  Match match(setup, digits);
  match.start();
  Played played;
  // The 20,000-step cap stops a game that never ends; over then stays false and the caller's
  // assertion fails. A player offering no move also stops the loop.
  for (int step = 0; step < 20'000 && !match.is_over(); ++step) {
    ComputerPlayer& actor = by_name.at(match.player(match.turn())->name);
    const std::optional<Move> move = actor.next(match);
    if (!move) break;
    const Outcome outcome = play(match, *move);
    ++played.commands;
    if (!outcome.accepted()) {
      // The post-increment compares the old count, so the reason is kept only for the first
      // refusal.
      if (played.refused++ == 0) played.first_refusal = std::string(to_string(match.state())) + ": " + *outcome.refused;
    }
  }
  played.over = match.is_over();
  if (played.over) played.winner = match.standings().front().player_name;
  return played;
}

TEST_F(ComputerPlayerTest, EveryLevelPlaysThousandsOfGamesWithoutAnInvalidCommand) {
  for (Skill skill : SKILLS) {
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
      // seed % 7 is 0 to 6, giving tables of 2 to 8 seats.
      const int seats = 2 + static_cast<int>(seed % 7);  // 2 to 8
      const Played played = play_game(std::vector<Skill>(static_cast<std::size_t>(seats), skill), seed);
      ASSERT_TRUE(played.over) << to_string(skill) << " seed " << seed;
      ASSERT_EQ(played.refused, 0) << to_string(skill) << " seed " << seed << ": " << played.first_refusal;
    }
  }
}

TEST_F(ComputerPlayerTest, MixedTablesOfOneToEightSeatsEndWithoutAnInvalidCommand) {
  for (std::uint32_t seed = 1; seed <= 600; ++seed) {
    std::vector<Skill> skills;
    // seed % 8 + 1 seats, levels taken from (seed + 7i) % 3 and seed % 15 rounds, zero included.
    // Seed 9 gives two seats, easy then fair, and 9 rounds.
    for (std::uint32_t i = 0; i <= seed % 8; ++i) skills.push_back(SKILLS[(seed + i * 7) % 3]);
    const Played played = play_game(skills, seed, static_cast<int>(seed % 15));
    ASSERT_TRUE(played.over) << "seed " << seed;
    ASSERT_EQ(played.refused, 0) << "seed " << seed << ": " << played.first_refusal;
  }
}

TEST_F(ComputerPlayerTest, AGameOverWaitsForPeopleToRestart) {
  SeededDigits digits(5);
  // One round with two players. Each level plays the game to its end, must then offer no move, and
  // restarts for the next level.
  Match match(MatchSetup{{"A", "B"}, {}, 1}, digits);
  match.start();
  for (Skill skill : SKILLS) {
    ComputerPlayer player(skill);
    while (!match.is_over()) ASSERT_TRUE(play(match, *player.next(match)).accepted());
    EXPECT_EQ(player.next(match), std::nullopt) << to_string(skill);
    match.restart();
  }
}

TEST_F(ComputerPlayerTest, ASeedReplaysTheEasyPlayersGame) {
  std::vector<std::string> winners;
  for (std::uint32_t seed : {3u, 3u, 4u}) {
    const Played played = play_game({Skill::easy, Skill::easy, Skill::easy, Skill::easy}, seed);
    winners.push_back(played.winner + "/" + std::to_string(played.commands));
  }
  // The same seed must give the same winner and the same number of commands.
  EXPECT_EQ(winners[0], winners[1]);
}

// One level at a table of four with three easy players, its seat rotated
// game by game: how often it wins.
double win_share(Skill skill, int games) {
  int wins = 0;
  for (int game = 0; game < games; ++game) {
    std::vector<Skill> skills(4, Skill::easy);
    const std::size_t seat = static_cast<std::size_t>(game % 4);
    skills[seat] = skill;
    // Every level plays the same seeds, 10,000 plus the game index, with its seat rotating through
    // 0 to 3.
    const Played played = play_game(skills, 10'000 + static_cast<std::uint32_t>(game));
    if (played.winner == "P" + std::to_string(seat)) ++wins;
  }
  return static_cast<double>(wins) / games;
}

TEST_F(ComputerPlayerTest, FairAndRuthlessBeatTheEasyPlayerClearly) {
  constexpr int GAMES = 1600;
  std::map<Skill, double> share;
  for (Skill skill : SKILLS) share[skill] = win_share(skill, GAMES);
  std::printf("win share against three easy players, %d games of four seats:\n", GAMES);
  for (Skill skill : SKILLS) std::printf("  %-8s %5.1f %%\n", std::string(to_string(skill)).c_str(), 100 * share[skill]);
  // An easy player is one of four alike.
  EXPECT_NEAR(share[Skill::easy], 0.25, 0.04);
  // Over 1600 games a share's spread is about one point: 0.32 is far above chance.
  EXPECT_GT(share[Skill::fair], 0.32);
  EXPECT_GT(share[Skill::ruthless], 0.32);
}

TEST_F(ComputerPlayerTest, ChoicesFollowTheLevel) {
  // A fair power move finishes a rival it can, and otherwise takes the VP.
  struct Case {
    int rival_hp;
    Option fair;
  };
  // A rival at 6 HP is finished by DMG_6. At full HP, fair takes VP_3 instead.
  for (const Case& c : {Case{6, Option::DMG_6}, Case{20, Option::VP_3}}) {
    testing::reset_rules_state();
    SeededDigits digits(1);
    Match match(MatchSetup{{"A", "B"}, {}, std::nullopt}, digits);
    match.start();
    // take_damage(MAX_HP - hp) brings the player down to the case's HP.
    if (c.rival_hp < MAX_HP) match.player(1)->take_damage(MAX_HP - c.rival_hp);
    ASSERT_TRUE(match.roll(ActiveFace::POWER_MOVE).accepted());
    ASSERT_TRUE(match.finish_roll().accepted());
    ComputerPlayer fair(Skill::fair);
    // -1 is the seat passed with a choose move.
    EXPECT_EQ(fair.next(match), (Move{Move::Kind::choose, -1, c.fair})) << c.rival_hp;
  }
}

TEST_F(ComputerPlayerTest, FairFinishesTheWeakAndStealsFromTheLeader) {
  // Seats B, C, D against A: their HP, C leads with 3 VP.
  struct Case {
    ActiveFace face;
    std::array<int, 3> hp;
    int expected;
  };
  // The hp array is for seats 1 to 3 (B, C, D), and each expected value is a seat index.
  const Case cases[] = {
      {ActiveFace::PICKPOCKET, {20, 20, 20}, 2},  // the leader
      {ActiveFace::JAB, {2, 20, 5}, 1},           // the one a jab finishes
      {ActiveFace::STRIKE, {7, 20, 5}, 3},        // the one a strike finishes
      {ActiveFace::STRIKE, {7, 20, 6}, 3},        // nobody falls: the weakest
      {ActiveFace::JAB, {12, 20, 9}, 3},
  };
  for (const Case& c : cases) {
    testing::reset_rules_state();
    SeededDigits digits(1);
    Match match(MatchSetup{{"A", "B", "C", "D"}, {}, std::nullopt}, digits);
    match.start();
    for (int seat = 1; seat <= 3; ++seat) {
      const int hp = c.hp[static_cast<std::size_t>(seat - 1)];
      if (hp < MAX_HP) match.player(seat)->take_damage(MAX_HP - hp);
    }
    // Seat 2, C, is given 3 VP, making it the leader.
    match.player(2)->gain_vp(3);
    ASSERT_TRUE(match.roll(c.face).accepted());
    ASSERT_TRUE(match.finish_roll().accepted());
    ComputerPlayer fair(Skill::fair);
    const std::optional<Move> move = fair.next(match);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->kind, Move::Kind::pick_target);
    EXPECT_EQ(move->seat, c.expected) << static_cast<int>(c.face) << " " << c.hp[0] << "," << c.hp[2];
  }
}

}  // namespace
}  // namespace veltrix
