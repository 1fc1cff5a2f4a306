/*
 * Tests the time-based die and seating helpers with fixed digits. time_digits splits a microsecond
 * count into six digits, most significant first. roll_from_digits and arrange_with_digits turn
 * those digits into a die value and a seating order. Runs over all one million microsecond values
 * pin exact counts, so any change to either mapping shows up.
 */
#include "src/helpers/randomizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace veltrix {
namespace {

// Builds digits from a six-character string of decimal characters; the caller must pass at least
// six.
TimeDigits digits(const char* six) {
  TimeDigits d{};
  for (std::size_t i = 0; i < 6; ++i) d[i] = six[i] - '0';
  return d;
}

// Seats single-letter players and returns the order as a string, so "ABCDE" with 000000 reads
// "EABCD".
std::string arranged(const std::string& players, const char* six) {
  const std::vector<char> in(players.begin(), players.end());
  const auto out = arrange_with_digits(in, digits(six));
  return {out.begin(), out.end()};
}

TEST(Randomizer, TimeDigitsAreSixDigitsMostSignificantFirst) {
  EXPECT_EQ(time_digits(0), digits("000000"));
  EXPECT_EQ(time_digits(4007), digits("004007"));
  EXPECT_EQ(time_digits(999999), digits("999999"));
}

TEST(Randomizer, RollByDigits) {
  const std::pair<const char*, int> cases[] = {
      {"000000", 0}, {"123456", 0}, {"000016", 0}, {"999999", 5}, {"000001", 1}, {"500000", 5},
  };
  for (const auto& [six, value] : cases) EXPECT_EQ(roll_from_digits(digits(six)), value) << six;
}

TEST(Randomizer, ArrangementByDigits) {
  EXPECT_EQ(arranged("ABCDE", "000000"), "EABCD");
  EXPECT_EQ(arranged("ABCDE", "123456"), "ACDEB");
  EXPECT_EQ(arranged("ABCDE", "999999"), "EABCD");
  EXPECT_EQ(arranged("ABCDEFG", "123456"), "BADEFGC");
  EXPECT_EQ(arranged("ABC", "123456"), "ACB");
  EXPECT_EQ(arranged("A", "987654"), "A");
  EXPECT_EQ(arranged("", "987654"), "");
}

TEST(Randomizer, DieResultsOverEveryMicrosecondValue) {
  std::array<int, 7> counts{};
  for (int us = 0; us < 1'000'000; ++us) ++counts[static_cast<std::size_t>(roll_from_digits(time_digits(us)))];
  // All seven values from 0 to 6 occur, each close to a seventh of the million.
  const std::array<int, 7> expected = {142880, 142849, 142824, 142824, 142849, 142880, 142894};
  EXPECT_EQ(counts, expected);
}

TEST(Randomizer, ArrangementsOfFiveOverEveryMicrosecondValue) {
  std::map<std::string, int> orders;
  for (int us = 0; us < 1'000'000; ++us) {
    const std::vector<char> in = {'A', 'B', 'C', 'D', 'E'};
    const auto out = arrange_with_digits(in, time_digits(us));
    ++orders[std::string(out.begin(), out.end())];
  }
  // Every one of the 120 orders of five appears, with counts ranging from 5120 to 15040.
  ASSERT_EQ(orders.size(), 120u);
  const auto [fewest, most] = std::minmax_element(orders.begin(), orders.end(),
                                                  [](const auto& a, const auto& b) { return a.second < b.second; });
  EXPECT_EQ(fewest->second, 5120);
  EXPECT_EQ(most->second, 15040);
  EXPECT_EQ(orders["ABCDE"], 8320);
}

TEST(Randomizer, LiveRollsStayOnTheDie) {
  for (int i = 0; i < 200; ++i) {
    // A live roll depends on the clock, so only its range of 1 to 6 is checked.
    const int value = Randomizer::roll_dice();
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 6);
  }
}

}  // namespace
}  // namespace veltrix
