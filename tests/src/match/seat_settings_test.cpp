/*
 * Tests how seat names are typed, how a lineup is written to and read back from text, and where
 * that text is kept. NameField holds at most sixteen characters and takes or refuses each insert
 * whole. lineup_text and lineup_from_text must round-trip a lineup, and the reader gives nullopt
 * for any text that fails its checks. load_lineup and save_lineup use seat_settings_path under
 * XDG_CONFIG_HOME, and a file that cannot be read as a small regular text file loads as nullopt.
 */
#include "src/match/seat_settings.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "support/scoped_env.hpp"
#include "support/scratch_dir.hpp"

namespace veltrix {
namespace {

TEST(NameFieldTest, TypingTakesUtf8AndEmojiUpToSixteenCharacters) {
  struct Case {
    std::vector<const char*> typed;
    int backspaces;
    std::string text;
  };
  // Expected results: fifteen dice plus two more keep sixteen, because the first extra die is
  // taken and the second refused; the family emoji counts as one kept piece; tab, DEL and a lone
  // lead byte are dropped.
  const Case cases[] = {
      {{"A", "n", "n"}, 0, "Ann"},
      {{"Z", "o", "ë"}, 0, "Zoë"},
      {{"Zoë", " ", "🐉"}, 0, "Zoë 🐉"},
      {{"Zoë 🐉"}, 1, "Zoë "},
      {{"🐉"}, 1, ""},
      {{"🐉"}, 3, ""},
      {{"👩‍👩‍👧"}, 0, "👩‍👩‍👧"},  // five code points: a family and its joiners
      {{"1234567890123456", "7"}, 0, "1234567890123456"},
      {{"🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲", "🎲", "🎲"}, 0, "🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲🎲"},
      {{"A", "\t", "\x7f", "\xC3", "B"}, 0, "AB"},
  };
  for (const Case& c : cases) {
    NameField field;
    for (const char* typed : c.typed) field.insert(typed);
    // Backspaces past the start are harmless: three backspaces on one emoji still leave an empty
    // field.
    for (int i = 0; i < c.backspaces; ++i) field.erase_last();
    // The first typed piece is streamed so a failure shows which case broke.
    EXPECT_EQ(field.text(), c.text) << c.typed.front();
  }
}

TEST(NameFieldTest, AFullOrBadInsertIsRefusedAndChangesNothing) {
  // Fifteen characters, one short of the limit.
  NameField field("123456789012345");
  // Two more would make seventeen, so the whole insert is refused and nothing is added in part.
  EXPECT_FALSE(field.insert("ab"));
  EXPECT_EQ(field.text(), "123456789012345");
  // é takes two bytes but counts as one character, which brings the field to exactly sixteen.
  EXPECT_TRUE(field.insert("é"));
  EXPECT_FALSE(field.insert("x"));
  // An empty insert is refused even though it would not overflow.
  EXPECT_FALSE(field.insert(""));
  // Backspace removes é as a whole, leaving the fifteen digits.
  EXPECT_TRUE(field.erase_last());
  EXPECT_EQ(field.text(), "123456789012345");
}

TEST(SeatSettingsTest, ALineupSurvivesTheFile) {
  // Covers an emoji name, a computer seat with a skill, a double blank inside a name, a face of -1
  // and a round count of 8.
  const Lineup lineup{{{"Zoë 🐉", std::nullopt, 6}, {"CPU 1", Skill::ruthless, 2}, {"Ann  Lee", std::nullopt, -1}}, 8};
  EXPECT_EQ(lineup_from_text(lineup_text(lineup)), lineup);
}

TEST(SeatSettingsTest, AFileThatHoldsNoValidLineupIsIgnored) {
  // In turn: empty text, one seat only, two seats with the same name, an unknown kind, zero
  // rounds, a non-numeric field and an unknown key; each one rejects the whole text.
  for (const char* text : {"", "seat human 0 Ann\n", "seat human 0 Ann\nseat human 1 Ann\n", "seat robot 0 A\nseat human 1 B\n",
                           "rounds 0\nseat human 0 A\nseat human 1 B\n", "seat human x A\nseat human 1 B\n",
                           "colour red\nseat human 0 A\nseat human 1 B\n"}) {
    EXPECT_EQ(lineup_from_text(text), std::nullopt) << text;
  }
}

TEST(SeatSettingsTest, TheFileLivesUnderTheConfigFolder) {
  testing::ScratchDir dir;
  // The config folder points at a scratch folder for the test's lifetime, so the real settings are
  // never touched.
  testing::ScopedEnv config{"XDG_CONFIG_HOME", dir.path().string()};
  EXPECT_EQ(seat_settings_path(), dir / "veltrix" / "seats");
  // No file exists yet, and that loads as nullopt rather than an error.
  EXPECT_EQ(load_lineup(), std::nullopt);
  const Lineup lineup{{{"Ann"}, {"CPU 1", Skill::easy}}, std::nullopt};
  ASSERT_TRUE(save_lineup(lineup));
  EXPECT_EQ(load_lineup(), lineup);
}


TEST(SeatSettingsTest, AFileThatCannotBeReadIsIgnored) {
  testing::ScratchDir dir;
  testing::ScopedEnv config{"XDG_CONFIG_HOME", dir.path().string()};
  const std::filesystem::path path = seat_settings_path();
  const std::string valid = "seat human 0 Ann\nseat human 1 Bob\n";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  // In turn: a folder in the file's place, a FIFO, valid lines followed by 70 KiB of newlines, and
  // invalid bytes with an embedded NUL.
  const Case cases[] = {
      {"a folder", [&] { std::filesystem::create_directories(path); }},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      // Blank lines are skipped, so only the size refuses it.
      {"too large", [&] { std::ofstream(path) << valid << std::string(70 * 1024, '\n'); }},
      {"bytes", [&] {
         // sizeof bytes - 1 drops only the literal's terminating NUL; the length-taking string
         // constructor keeps the embedded one.
         const char bytes[] = "seat human 0 \xFF\xFE\0Ann\nseat human 1 B\n";
         std::ofstream(path) << std::string(bytes, sizeof bytes - 1);
       }},
  };
  for (const Case& c : cases) {
    // Each case starts with the config folder present and nothing at the file's path.
    std::filesystem::create_directories(path.parent_path());
    c.make();
    EXPECT_EQ(load_lineup(), std::nullopt) << c.what;
    // remove_all clears a folder, a pipe or a file alike before the next case.
    std::filesystem::remove_all(path);
  }
  // A valid file loads afterwards, so the nullopt results came from the cases and not from the
  // folder setup.
  std::ofstream(path) << valid;
  EXPECT_TRUE(load_lineup().has_value());
}

}  // namespace
}  // namespace veltrix
