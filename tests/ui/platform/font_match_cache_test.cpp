/*
 * Tests the cache of font matches. FontMatches holds environment values, stamps of configuration
 * sources, stamps of font files, and query answers; an answer may be a face or none.
 * format_font_matches and parse_font_matches turn it into line-based text and back, and
 * write/read_font_matches do the same through a file. Parsing rejects the whole text for any
 * damage. Formatting either fails outright or leaves out answers it cannot express.
 * font_matches_hold checks stored stamps and environment against the live ones.
 */
#include "ui/platform/font_match_cache.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/scratch_dir.hpp"

namespace veltrix::ui {
namespace {

namespace fs = std::filesystem;

// A path with a space in it, which must survive as one tab-separated field.
constexpr const char* kFont = "/usr/share/fonts/a b.ttf";

FontMatches sample() {
  FontMatches m;
  // The environment holds a set value, an unset one and an empty one, and the round trip must keep
  // all three apart. The unset HOME is written as "-", as the "an empty value" case below relies
  // on.
  m.environment = {{"FONTCONFIG_FILE", "/etc/fonts/fonts.conf"}, {"HOME", std::nullopt}, {"LANG", ""}};
  // One source that exists and one recorded as absent, with zero size and times.
  m.sources = {FileStamp{"/etc/fonts", true, 4096, 1700000000, 123}, FileStamp{"/home/u/.fonts.conf", false, 0, 0, 0}};
  // The nanosecond field is 999999999, the largest valid value, and the size is 757076. The
  // failure cases below edit these values.
  m.fonts[kFont] = FileStamp{kFont, true, 757076, 1600000000, 999999999};
  m.answers[FaceQuery{{"Noto Color Emoji", "DejaVu Sans"}, true, true, U'\U0001F319'}] =
      FontFace{kFont, 3, true, false, true};
  m.answers[FaceQuery{{"DejaVu Sans Mono", "DejaVu Sans"}, false, std::nullopt, std::nullopt}] =
      FontFace{kFont, 0, false, true, false};
  // A negative answer is stored and must round-trip as well.
  m.answers[FaceQuery{{"DejaVu Sans"}, false, false, U'x'}] = std::nullopt;
  return m;
}

void expect_same(const FontMatches& a, const FontMatches& b) {
  EXPECT_EQ(a.environment, b.environment);
  EXPECT_EQ(a.sources, b.sources);
  EXPECT_EQ(a.fonts, b.fonts);
  EXPECT_EQ(a.answers, b.answers);
}

TEST(FontMatchFile, WhatIsWrittenIsReadBack) {
  const auto text = format_font_matches(sample());
  ASSERT_TRUE(text.has_value());
  const auto back = parse_font_matches(*text);
  ASSERT_TRUE(back.has_value()) << *text;
  expect_same(*back, sample());

  const testing::ScratchDir scratch;
  // The "deep" directory does not exist yet, so writing must create it.
  const fs::path file = scratch / "deep" / "font-matches";
  ASSERT_TRUE(write_font_matches(file, sample()));
  const auto read = read_font_matches(file);
  ASSERT_TRUE(read.has_value());
  expect_same(*read, sample());
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

// Replaces only the first match. If `from` is missing, the calling test fails and the text comes
// back unchanged.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Inserts a line just before the closing "end" line, so the parser meets it inside the body.
std::string before_end(const std::string& text, const std::string& line) {
  return replaced(text, "end\n", line + "end\n");
}

// Every damaged or hostile file is no file at all.
TEST(FontMatchFile, AnythingOddIsNoFile) {
  const std::string good = *format_font_matches(sample());
  // The first line that starts with `kind` and a tab, through its line break.
  const auto first_line = [&good](const std::string& kind) {
    const std::size_t start = good.find(kind + "\t");
    return good.substr(start, good.find('\n', start) + 1 - start);
  };
  const std::string match_line = first_line("match");
  const std::string none_line = first_line("none");
  struct Case {
    const char* what;
    std::string text;
  };
  const Case kCases[] = {
      {"empty", ""},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"no end", replaced(good, "end\n", "")},
      {"no last line break", good.substr(0, good.size() - 1)},
      {"a line after the end", good + "env\tHOME\t-\n"},
      {"another version of the file", replaced(good, "veltrix-font-matches 2 ", "veltrix-font-matches 3 ")},
      {"another build of the game", replaced(good, "veltrix-font-matches 2 ", "veltrix-font-matches 2 0.")},
      {"an empty value", replaced(good, "env\tHOME\t-\n", "env\tHOME\t\n")},
      {"carriage returns", replaced(good, "\nend\n", "\r\nend\r\n")},
      {"a letter in a number", replaced(good, "757076", "75x076")},
      {"a negative size", replaced(good, "757076", "-757076")},
      {"a size beyond bounds", replaced(good, "757076", "99999999999999999999999")},
      {"a second's worth of nanoseconds", replaced(good, "999999999", "1000000000")},
      {"a relative font path", replaced(good, "\t/usr/share/fonts/a b.ttf\n", "\tusr/share/fonts/a b.ttf\n")},
      {"a relative source path", replaced(good, "\t/etc/fonts\n", "\tetc/fonts\n")},
      {"an answer from an unstamped file",
       replaced(good, match_line, replaced(match_line, kFont, "/usr/share/fonts/other.ttf"))},
      {"a character beyond Unicode", replaced(good, "127769", "1114112")},
      {"a flag that is not 0 or 1", replaced(good, match_line, replaced(match_line, "\t0\t", "\t2\t"))},
      {"a field too many", replaced(good, none_line, replaced(none_line, "\n", "\t-\n"))},
      {"a field too few", replaced(good, none_line, replaced(none_line, "\t120\n", "\n"))},
      {"an empty family", replaced(good, "Noto Color Emoji,", ",")},
      {"a control byte", replaced(good, "Noto Color Emoji", "Noto\x01" "Color Emoji")},
      {"an unknown line", before_end(good, "colour\t1\n")},
      {"a blank line", before_end(good, "\n")},
      {"a huge line", before_end(good, "env\tHOME\t=" + std::string(10000, 'a') + "\n")},
      {"the same answer twice", before_end(good, none_line)},
      {"the same font twice", before_end(good, "font\t1\t2\t3\t/usr/share/fonts/a b.ttf\n")},
      {"a huge file", good + std::string(kMaxMatchFileBytes, '\n')},
  };
  // The unchanged text parses, so each rejection below comes from its own single change.
  ASSERT_TRUE(parse_font_matches(good).has_value());
  for (const Case& c : kCases) {
    EXPECT_FALSE(parse_font_matches(c.text).has_value()) << c.what;
  }
}

TEST(FontMatchFile, WhatCannotBeWrittenIsLeftOut) {
  FontMatches relative = sample();
  // A relative source path or a line break in an environment value makes formatting fail as a
  // whole.
  relative.sources.push_back(FileStamp{"fonts.conf", false, 0, 0, 0});
  EXPECT_FALSE(format_font_matches(relative).has_value());
  FontMatches broken_value = sample();
  broken_value.environment.emplace_back("LC_ALL", "en\nGB");
  EXPECT_FALSE(format_font_matches(broken_value).has_value());
  // Answers to a family with a comma, or from a font file that is not
  // stamped or whose path cannot be written, are left out; the others stay.
  FontMatches odd = sample();
  odd.answers[FaceQuery{{"Odd, Family"}, false, std::nullopt, std::nullopt}] = std::nullopt;
  odd.answers[FaceQuery{{"Unstamped"}, false, std::nullopt, std::nullopt}] = FontFace{"/f.ttf", 0, false, false, false};
  odd.fonts["odd\npath.ttf"] = FileStamp{"odd\npath.ttf", true, 1, 2, 3};
  odd.answers[FaceQuery{{"Odd Path"}, false, std::nullopt, std::nullopt}] =
      FontFace{"odd\npath.ttf", 0, false, false, false};
  // Only the sample's own answers and fonts come back. The newline path is dropped from the fonts
  // as well as from the answers.
  const auto back = parse_font_matches(*format_font_matches(odd));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->answers, sample().answers);
  EXPECT_EQ(back->fonts, sample().fonts);
}

TEST(FontMatchFile, AnswersHoldWhileTheEnvironmentAndEveryStampDo) {
  const testing::ScratchDir scratch;
  const std::string config = (scratch / "fonts.conf").string();
  const std::string later = (scratch / "later.conf").string();
  const std::string font = (scratch / "face.ttf").string();
  // Rewrites both files and removes later.conf on every call, so each case starts from stamps of
  // the current files, one of which records an absent file.
  const auto made = [&] {
    std::ofstream(config) << "<fontconfig/>";
    std::ofstream(font) << "font bytes";
    fs::remove(later);
    FontMatches m;
    m.environment = fontconfig_environment();
    m.sources = {stamp_file(config), stamp_file(later)};
    m.fonts[font] = stamp_file(font);
    return m;
  };
  struct Case {
    const char* what;
    std::function<void(FontMatches&)> change;
    bool holds;
  };
  const Case kCases[] = {
      {"nothing changed", [](FontMatches&) {}, true},
      {"another environment", [](FontMatches& m) { m.environment.front().second = "/elsewhere.conf"; }, false},
      {"a configuration file touched",
       [&](FontMatches&) { fs::last_write_time(config, fs::last_write_time(config) + std::chrono::seconds(3)); },
       false},
      {"a configuration file that appeared", [&](FontMatches&) { std::ofstream(later) << "<fontconfig/>"; }, false},
      {"a font file grown", [&](FontMatches&) { std::ofstream(font, std::ios::app) << "!"; }, false},
      {"a font file gone", [&](FontMatches&) { fs::remove(font); }, false},
  };
  for (const Case& c : kCases) {
    FontMatches m = made();
    c.change(m);
    // Each case compares against a freshly read environment, so only the stored side differs in
    // the environment case.
    EXPECT_EQ(font_matches_hold(m, fontconfig_environment()), c.holds) << c.what;
  }
}

}  // namespace
}  // namespace veltrix::ui
