/*
 * Tests Match, the turn state machine that moves through idle, rolling, target picking and option
 * choosing, and answers each command with an Outcome. An Outcome holds feed lines, floating texts,
 * a banner and the seat whose turn began, or a refusal reason. The tests check that a seeded whole
 * game replays identically and that refused commands change nothing. They also check target
 * highlighting while a fallen player blesses, option labels and ids, and the round-end helpers
 * end_round and game_is_over.
 */
#include "src/match/Match.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "src/match/round_end.hpp"
#include "support/rules_fixture.hpp"

namespace veltrix {
namespace {

using MatchTest = testing::RulesTest;

MatchSetup five_players() { return MatchSetup{{"Ann", "Bob", "Cid", "Dee", "Eve"}, {}, std::nullopt}; }

// Writes every visible part of an Outcome as text, so whole games can be compared as strings.
void write(std::ostream& out, const Outcome& o) {
  for (const FeedLine& line : o.feed) out << "feed " << static_cast<int>(line.tone) << ' ' << line.text << '\n';
  for (const FloatingText& f : o.floats) out << "float " << f.seat << ' ' << f.text << '\n';
  if (o.banner) out << "banner " << o.banner->text << '\n';
  if (o.turn_began) out << "turn " << *o.turn_began << '\n';
}

// Plays a whole game through the match alone: roll, then the first seat
// that may be picked or the first option offered, until the game is over.
std::string play_whole_game(std::uint32_t seed) {
  testing::reset_rules_state();
  SeededDigits digits(seed);
  Match match(five_players(), digits);
  std::ostringstream out;
  write(out, match.start());
  for (const PlayerRef& p : match.players()) out << "seat " << p->name << '\n';
  // The 10,000-step cap stops a game that never ends, which then fails the is_over check below.
  for (int step = 0; step < 10'000 && !match.is_over(); ++step) {
    Outcome o;
    switch (match.state()) {
      case TurnState::IDLE: o = match.roll(); break;
      case TurnState::ROLLING: o = match.finish_roll(); break;
      case TurnState::TARGET:
      case TurnState::TARGET_FALLEN:
        // Picks the lowest seat that may_pick allows.
        for (int seat = 0; seat < match.seats(); ++seat) {
          if (match.may_pick(seat)) {
            o = match.pick_target(seat);
            break;
          }
        }
        break;
      // Any other state offers options: even steps take the first one, odd steps the second.
      default: o = match.choose(match.offered_options().at(static_cast<std::size_t>(step) % 2 == 0 ? 0 : 1)); break;
    }
    EXPECT_TRUE(o.accepted()) << to_string(match.state()) << ": " << o.refused.value_or("");
    write(out, o);
  }
  EXPECT_TRUE(match.is_over());
  // A finished game offers nothing but RESTART.
  EXPECT_EQ(match.offered_options(), std::vector<Option>{Option::RESTART});
  for (const RankRecord& r : match.standings()) out << "rank " << r.player_name << ' ' << r.vp_count << ' ' << r.hp << '\n';
  return out.str();
}

TEST_F(MatchTest, ASeedPlaysTheSameWholeGameTwice) {
  const std::string first = play_whole_game(2024);
  // The output must contain the final standings banner, must repeat exactly for the same seed, and
  // must differ for seed 7.
  EXPECT_NE(first.find("--- FINAL STANDINGS ---"), std::string::npos);
  EXPECT_EQ(play_whole_game(2024), first);
  EXPECT_NE(play_whole_game(7), first);
}

// The state of the rules that a refused command must leave as it was.
std::string rules_state(const Match& m) {
  std::ostringstream out;
  out << to_string(m.state()) << ' ' << m.round() << ' ' << m.turn() << ' ' << m.prompt() << '|' << m.sub_prompt()
      << ' ' << m.history().history.size();
  for (const PlayerRef& p : m.players()) out << ' ' << p->hp() << '/' << p->vp();
  return out.str();
}

TEST_F(MatchTest, RefusedCommandsChangeNothingAndSayWhy) {
  SeededDigits digits(1);
  Match match(five_players(), digits);
  match.start();
  struct Case {
    const char* what;
    std::function<void(Match&)> reach;  // from a new game
    std::function<Outcome(Match&)> command;
  };
  const Case cases[] = {
      {"a pick while idle", [](Match&) {}, [](Match& m) { return m.pick_target(1); }},
      {"an option while idle", [](Match&) {}, [](Match& m) { return m.choose(Option::VP_3); }},
      {"a settle with no roll", [](Match&) {}, [](Match& m) { return m.finish_roll(); }},
      {"a face of the fallen die for the living", [](Match&) {},
       [](Match& m) { return m.roll(FallenFace::NOTHING_1); }},
      {"a roll while rolling", [](Match& m) { m.roll(ActiveFace::JAB); }, [](Match& m) { return m.roll(); }},
      {"the actor as its own target", [](Match& m) { m.roll(ActiveFace::JAB), m.finish_roll(); },
       [](Match& m) { return m.pick_target(0); }},
      {"a fallen target", [](Match& m) { m.player(2)->take_damage(20), m.roll(ActiveFace::JAB), m.finish_roll(); },
       [](Match& m) { return m.pick_target(2); }},
      {"a seat that does not exist", [](Match& m) { m.roll(ActiveFace::JAB), m.finish_roll(); },
       [](Match& m) { return m.pick_target(5); }},
      {"a bless option for a power move", [](Match& m) { m.roll(ActiveFace::POWER_MOVE), m.finish_roll(); },
       [](Match& m) { return m.choose(Option::BUFF_HP); }},
      {"a restart offered only at the end", [](Match& m) { m.roll(ActiveFace::POWER_MOVE), m.finish_roll(); },
       [](Match& m) { return m.choose(Option::RESTART); }},
  };
  for (const Case& c : cases) {
    // start() returns the match to a new game before each case, and reach then drives it to the
    // state under test. Its comma expressions run the calls in order.
    match.start();
    c.reach(match);
    const std::string before = rules_state(match);
    const Outcome o = c.command(match);
    EXPECT_FALSE(o.accepted()) << c.what;
    EXPECT_FALSE(o.refused.value_or("").empty()) << c.what;
    // A refusal carries no feed, floats, banner or turn change.
    EXPECT_TRUE(o.feed.empty() && o.floats.empty() && !o.banner && !o.turn_began) << c.what;
    EXPECT_EQ(rules_state(match), before) << c.what;
  }
}

TEST_F(MatchTest, TargetsAreShownWhilePickedAndWhileTheirChoiceIsOpen) {
  SeededDigits digits(1);
  Match match(five_players(), digits);
  match.start();
  // Seats 1 and 2 fall, so after Ann's backfire the turn passes to seat 1, which rolls the fallen
  // die.
  match.player(1)->take_damage(20);
  match.player(2)->take_damage(20);
  match.roll(ActiveFace::BACKFIRE);
  match.finish_roll();  // seat 1, a ghost, is next
  match.roll(FallenFace::PLUS2HP_OR_PLUS1VP);
  match.finish_roll();
  ASSERT_EQ(match.state(), TurnState::TARGET_FALLEN);
  // While picking, only living seats other than the actor, 0, 3 and 4, may be picked and are
  // highlighted.
  const std::vector<bool> alive_others = {true, false, false, true, true};
  for (int seat = 0; seat < 5; ++seat) {
    EXPECT_EQ(match.may_pick(seat), alive_others[static_cast<std::size_t>(seat)]) << seat;
    EXPECT_EQ(match.is_target(seat), alive_others[static_cast<std::size_t>(seat)]) << seat;
  }
  ASSERT_TRUE(match.pick_target(3).accepted());
  EXPECT_EQ(match.offered_options(), (std::vector<Option>{Option::BUFF_HP, Option::BUFF_VP}));
  // After the pick, no seat may be picked, but the highlighting stays until the choice is made.
  for (int seat = 0; seat < 5; ++seat) {
    EXPECT_FALSE(match.may_pick(seat)) << seat;
    EXPECT_EQ(match.is_target(seat), alive_others[static_cast<std::size_t>(seat)]) << seat;
  }
  const Outcome blessed = match.choose(Option::BUFF_VP);
  EXPECT_EQ(match.player(3)->vp(), 1);
  EXPECT_EQ(blessed.floats, (std::vector<FloatingText>{{3, "+1 VP", Tone::GOLD}}));
  // Choosing +1 VP gives seat 3 one VP with a gold float, and the turn then passes to seat 2.
  EXPECT_EQ(blessed.turn_began, 2);
}

TEST_F(MatchTest, OptionsCarryTheirButtonsLabelsAndIds) {
  const struct {
    Option option;
    const char* label;
    const char* id;
  } rows[] = {
      {Option::DMG_6, "DEAL 6 DMG", "dmg_6"},   {Option::VP_3, "GAIN 3 VP", "vp_3"},
      {Option::BUFF_HP, "+2 HP", "buff_hp"},    {Option::BUFF_VP, "+1 VP", "buff_vp"},
      {Option::CURSE_HP, "-2 HP", "curse_hp"},  {Option::CURSE_VP, "-1 VP", "curse_vp"},
      {Option::RESTART, "RESTART GAME", "restart"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(label(row.option), row.label);
    EXPECT_EQ(action_id(row.option), row.id);
    EXPECT_EQ(option_from_action_id(row.id), row.option);
  }
  // Lookup by id is case-sensitive, so "RESTART" matches no option.
  EXPECT_EQ(option_from_action_id("RESTART"), std::nullopt);
}

TEST_F(MatchTest, RoundEndRewardsTheLivingAndClearsEveryMark) {
  const PlayerRef a = Player::create("A");
  const PlayerRef b = Player::create("B");
  const PlayerRef c = Player::create("C");
  a->last_targetedto = "B";
  b->last_targetedby = "A";
  c->take_damage(20);
  c->last_targetedto = "A";
  // Each living player gains 1 VP and the living count, 2, is returned. Marks are cleared on all
  // players, the fallen C included.
  EXPECT_EQ(end_round({a, b, c}), 2);
  EXPECT_EQ(a->vp(), 1);
  EXPECT_EQ(b->vp(), 1);
  EXPECT_EQ(c->vp(), 0);
  for (const PlayerRef& p : {a, b, c}) EXPECT_FALSE(p->last_targetedto || p->last_targetedby) << p->name;

  const struct {
    int survivors, next_round, max_rounds;
    bool over;
  } ends[] = {{2, 5, 12, false}, {1, 5, 12, true}, {0, 2, 12, true}, {3, 13, 12, true}, {3, 12, 12, false}};
  for (const auto& e : ends) EXPECT_EQ(game_is_over(e.survivors, e.next_round, e.max_rounds), e.over) << e.survivors;
}

}  // namespace
}  // namespace veltrix
