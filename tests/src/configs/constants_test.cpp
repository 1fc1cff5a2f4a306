/*
 * Checks the settings parser and the environment readers built on it. parse_int_setting accepts
 * surrounding whitespace, one sign, and single underscores between digits. It refuses any other
 * text and clamps values beyond the int range to INT_MAX or INT_MIN. _int_env and read_settings
 * fall back to their default when a variable is unset, empty or unparsable.
 */
#include "src/configs/constants.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace veltrix {
namespace {

struct ParseCase {
  const char* text;
  std::optional<int> expected;
};

// Each refused row leaves the optional empty: a lone sign, leading, trailing or doubled
// underscores, inner spaces, and decimal, hex or exponent forms.
TEST(ParseIntSetting, ReadsIntegersAndRefusesEverythingElse) {
  const ParseCase cases[] = {
      {"7", 7},       {"  7  ", 7},       {"\t7\n", 7},   {"1_2", 12},     {"1_000_000", 1000000},
      {"007", 7},     {"-3", -3},         {"+4", 4},      {"0", 0},        {"-0", 0},
      {"", {}},       {"   ", {}},        {"12.5", {}},   {"0x10", {}},    {"twelve", {}},
      {"1 2", {}},    {"_12", {}},        {"12_", {}},    {"1__2", {}},    {"+", {}},
      {"-", {}},      {"+-1", {}},        {"- 1", {}},    {"1e3", {}},     {"\xd9\xa3", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_int_setting(c.text), c.expected) << "text: '" << c.text << "'";
  }
}

TEST(ParseIntSetting, SaturatesBeyondTheRangeOfInt) {
  EXPECT_EQ(parse_int_setting("99999999999999999999999"), INT_MAX);
  EXPECT_EQ(parse_int_setting("-99999999999999999999999"), INT_MIN);
  EXPECT_EQ(parse_int_setting("2147483647"), INT_MAX);
  EXPECT_EQ(parse_int_setting("-2147483648"), INT_MIN);
}

// The test changes the process environment and unsets its variable at the end, so later tests do
// not see it.
TEST(IntEnv, FallsBackToTheDefaultWhenUnsetOrMalformed) {
  ::unsetenv("VELTRIX_TEST_SETTING");
  EXPECT_EQ(_int_env("VELTRIX_TEST_SETTING", 12), 12);
  ::setenv("VELTRIX_TEST_SETTING", "", 1);
  EXPECT_EQ(_int_env("VELTRIX_TEST_SETTING", 12), 12);
  ::setenv("VELTRIX_TEST_SETTING", " 1_2 ", 1);
  EXPECT_EQ(_int_env("VELTRIX_TEST_SETTING", 5), 12);
  ::unsetenv("VELTRIX_TEST_SETTING");
}

TEST(ReadSettings, ReadsBothVariables) {
  ::setenv("MAX_ROUNDS", "3", 1);
  ::setenv("TOTAL_PLAYERS", "nope", 1);
  read_settings();
  EXPECT_EQ(MAX_ROUNDS, 3);
  EXPECT_EQ(TOTAL_PLAYERS, DEFAULT_TOTAL_PLAYERS);
  ::unsetenv("MAX_ROUNDS");
  ::unsetenv("TOTAL_PLAYERS");
  // A second call after unsetting shows the globals are read again, not kept from the earlier
  // call.
  read_settings();
  EXPECT_EQ(MAX_ROUNDS, DEFAULT_MAX_ROUNDS);
}

}  // namespace
}  // namespace veltrix
