/*
 * Tests how text is shown to the player: quote_text wraps a string in quotes and escapes it,
 * escape_text escapes without quoting, and list_form and format_record print sentences and rank
 * records as a bracketed list.
 */
#include "src/utils/list_form.hpp"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

using namespace std::string_literals;

TEST(ListFormTest, TextItems) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  // Single quotes are used unless the text has a single quote and no double quote; when it has
  // both, the single quote is escaped. Backslashes are doubled, and control bytes, C1 controls and
  // invalid UTF-8 become \x escapes.
  const Case cases[] = {
      {"Ann", "'Ann'"},
      {"", "''"},
      {"O'Neil", R"("O'Neil")"},
      {R"(say "hi")", R"('say "hi"')"},
      {R"(it's "x")", R"('it\'s "x"')"},
      {R"(a\b)", R"('a\\b')"},
      {R"(O'\)", R"("O'\\")"},
      {"\x1b[31mRed", R"('\x1b[31mRed')"},
      {"a\nb\tc\rd", R"('a\nb\tc\rd')"},
      {"\x01\x1f\x7f"s, R"('\x01\x1f\x7f')"},
      {"a\0b"s, R"('a\x00b')"},
      // Printable UTF-8 stays; C1 controls and broken sequences are shown byte by byte.
      {"caf\xC3\xA9 \xE2\x88\x92 \xF0\x9F\x8E\xB2", "'caf\xC3\xA9 \xE2\x88\x92 \xF0\x9F\x8E\xB2'"},
      {"\xC2\x9B" "2J", R"('\x9b2J')"},
      {"\xFF\x80", R"('\xff\x80')"},
      {"\xC0\xAF", R"('\xc0\xaf')"},
      {"\xED\xA0\x80", R"('\xed\xa0\x80')"},
      {"\xF4\x90\x80\x80", R"('\xf4\x90\x80\x80')"},
      {"\xE2\x88" "A", R"('\xe2\x88A')"},
      {"\xE2\x88", R"('\xe2\x88')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(quote_text(c.text), c.quoted);
  }
}

TEST(ListFormTest, EscapeOutsideQuotesKeepsQuotesAndBackslashes) {
  // Unlike quote_text, backslashes and quotes pass through unchanged, while control bytes and line
  // ends are still escaped.
  EXPECT_EQ(escape_text(R"(C:\x 'a' "b")"), R"(C:\x 'a' "b")");
  EXPECT_EQ(escape_text("Target player \x1b[2J\x9b not found"), R"(Target player \x1b[2J\x9b not found)");
  EXPECT_EQ(escape_text("\xE2\x88\x92" "2 HP\n"), "\xE2\x88\x92" R"(2 HP\n)");
}

TEST(ListFormTest, Lists) {
  EXPECT_EQ(list_form(std::vector<std::string>{}), "[]");
  EXPECT_EQ(list_form(std::vector<RankRecord>{}), "[]");
  EXPECT_EQ(list_form(std::vector<std::string>{" Ann got BACKFIRE and dealt -3 damage to Ann."}),
            "[' Ann got BACKFIRE and dealt -3 damage to Ann.']");
  // Each item is quoted on its own, and items are joined by a comma and a space.
  EXPECT_EQ(list_form(std::vector<std::string>{"A", "O'B", ""}), R"(['A', "O'B", ''])");
  // A record prints as a dict with its keys in the order name, VP, rank, HP.
  EXPECT_EQ(list_form(std::vector<RankRecord>{{"X", 0, 1, 20}, {"O'Neil", 12, 2, 0}}),
            R"([{'player_name': 'X', 'vp_count': 0, 'rank': 1, 'hp': 20}, )"
            R"({'player_name': "O'Neil", 'vp_count': 12, 'rank': 2, 'hp': 0}])");
  // Negative numbers print as they are.
  EXPECT_EQ(format_record({"-", -3, 7, 5}), "{'player_name': '-', 'vp_count': -3, 'rank': 7, 'hp': 5}");
}

}  // namespace
}  // namespace veltrix
