/*
 * Tests the text handling behind a lineup. trimmed strips spaces and tabs. parse_players splits a
 * comma list into seats, turning "cpu" or "cpu:level" into numbered computer seats, and returns
 * either a Lineup or a reason string. parse_rounds accepts whole numbers from 1 to 99. resized
 * cuts or pads a lineup. match_setup and choice_of hand the names and rounds to a match and look a
 * seat up by name.
 */
#include "src/match/lineup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrix {
namespace {

TEST(LineupTest, TrimmedDropsTheSpacesAndTabsAround) {
  const struct {
    const char* text;
    const char* left;
  } cases[] = {{" Ann ", "Ann"}, {"\tAnn Lee\t ", "Ann Lee"}, {" \t ", ""}, {"", ""}, {"Bob", "Bob"}};
  for (const auto& c : cases) EXPECT_EQ(trimmed(c.text), c.left) << c.text;
}

TEST(LineupTest, PlayersListsBecomeSeats) {
  struct Case {
    const char* list;
    std::vector<SeatChoice> seats;
  };
  // A plain cpu entry gets the fair level. Computer seats are numbered in order as "CPU 1", "CPU
  // 2". A human seat typed as "CPU 1" is kept as a name, and the next computer becomes "CPU 2".
  // Sixteen characters are allowed even when each takes several bytes.
  const Case cases[] = {
      {"Ann,Bob,cpu,cpu:ruthless",
       {{"Ann", std::nullopt}, {"Bob", std::nullopt}, {"CPU 1", Skill::fair}, {"CPU 2", Skill::ruthless}}},
      {" Ann , cpu:easy", {{"Ann", std::nullopt}, {"CPU 1", Skill::easy}}},
      {"Zoë 🐉", {{"Zoë 🐉", std::nullopt}}},
      {"CPU 1,cpu", {{"CPU 1", std::nullopt}, {"CPU 2", Skill::fair}}},
      {"a,b,c,d,e,f,g,h", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"h"}}},
      {"1234567890123456", {{"1234567890123456"}}},
      {"🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲", {{"🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲"}}},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_players(c.list);
    // On failure, the reason string is printed beside the list.
    ASSERT_TRUE(std::holds_alternative<Lineup>(parsed)) << c.list << ": " << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<Lineup>(parsed).seats, c.seats) << c.list;
  }
}

TEST(LineupTest, BadEntriesAreRefusedWithTheirReason) {
  struct Case {
    std::string list;
    const char* says;
  };
  // Each refusal is matched only on a key phrase of its reason. Length is counted in characters,
  // so seventeen emoji are refused just as seventeen digits are.
  const Case cases[] = {
      {"", "empty"},
      {"Ann,,Bob", "empty"},
      {"Ann,Ann", "already called Ann"},
      {"a,b,c,d,e,f,g,h,i", "at most 8 seats"},
      {"12345678901234567", "at most 16 characters"},
      {"🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲", "at most 16 characters"},
      {"cpu:hard", "names no computer level"},
      {"cpu:", "names no computer level"},
      {std::string("A\x01"), "control characters"},
      {std::string("\xC3\x28"), "UTF-8"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_players(c.list);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.list;
    EXPECT_NE(std::get<std::string>(parsed).find(c.says), std::string::npos) << std::get<std::string>(parsed);
  }
}

TEST(LineupTest, RoundsAreWholeNumbersFromOneTo99) {
  struct Case {
    const char* text;
    std::optional<int> rounds;
  };
  for (const Case& c : {Case{"8", 8}, Case{" 1", 1}, Case{"99", 99}, Case{"0", std::nullopt}, Case{"100", std::nullopt},
                        Case{"-3", std::nullopt}, Case{"eight", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(parse_rounds(c.text), c.rounds) << c.text;
  }
}

TEST(LineupTest, AResizedLineupDropsOrFillsWithComputers) {
  // Three seats with 4 rounds. Growing to five adds fair computers numbered after the existing CPU
  // 1, and the round count is kept.
  const Lineup three{{{"Ann"}, {"CPU 1", Skill::easy}, {"Bob"}}, 4};
  EXPECT_EQ(resized(three, 2).seats, (std::vector<SeatChoice>{{"Ann"}, {"CPU 1", Skill::easy}}));
  EXPECT_EQ(resized(three, 5).seats,
            (std::vector<SeatChoice>{{"Ann"}, {"CPU 1", Skill::easy}, {"Bob"}, {"CPU 2", Skill::fair}, {"CPU 3", Skill::fair}}));
  EXPECT_EQ(resized(three, 5).rounds, 4);
}

TEST(LineupTest, TheMatchSeesTheNamesAndRounds) {
  const Lineup lineup{{{"Ann"}, {"CPU 1", Skill::easy}}, 3};
  const MatchSetup setup = match_setup(lineup);
  EXPECT_EQ(setup.player_names, (std::vector<std::string>{"Ann", "CPU 1"}));
  EXPECT_TRUE(setup.seat_names.empty());
  EXPECT_EQ(setup.max_rounds, 3);
  // choice_of returns the seat with that name, or nullptr when there is none.
  ASSERT_NE(choice_of(lineup, "CPU 1"), nullptr);
  EXPECT_EQ(choice_of(lineup, "CPU 1")->computer, Skill::easy);
  EXPECT_EQ(choice_of(lineup, "Nobody"), nullptr);
}

}  // namespace
}  // namespace veltrix
