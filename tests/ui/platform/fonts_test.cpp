#include "ui/platform/fonts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/scoped_env.hpp"
#include "support/scratch_dir.hpp"
#include "support/sdl_fixture.hpp"
#include "ui/platform/font_match_cache.hpp"

namespace veltrix::ui {
namespace {

using veltrix::testing::SdlTest;

constexpr SDL_Color kWhite{255, 255, 255, 255};

struct Box {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  int count = 0;
  double centre_y() const { return (top + bottom) / 2.0; }
  int height() const { return count ? bottom - top + 1 : 0; }
};

bool solid(SDL_Color c) { return c.a >= 128; }
bool colourful(SDL_Color c) {
  const int hi = std::max({c.r, c.g, c.b});
  const int lo = std::min({c.r, c.g, c.b});
  return c.a >= 128 && hi - lo >= 60;
}

class Fonts : public SdlTest {
 protected:
  // Bounding box of the pixels in columns [from_x, to_x) that pass `keep`.
  template <typename Keep>
  static Box ink(SDL_Surface* s, int from_x, int to_x, Keep keep) {
    Box box;
    for (int y = 0; y < s->h; ++y) {
      for (int x = std::max(0, from_x); x < std::min(s->w, to_x); ++x) {
        if (!keep(pixel(s, x, y))) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
        ++box.count;
      }
    }
    return box;
  }
};

TEST_F(Fonts, AFamilyThatIsNotInstalledGivesTheDefaultFont) {
  TTF_Font* missing = get_font("Veltrix No Such Family", 16, false);
  ASSERT_NE(missing, nullptr);
  TTF_Font* fallback = get_font("sans-serif", 16, false);
  ASSERT_NE(fallback, nullptr);
  EXPECT_STREQ(TTF_FontFaceFamilyName(missing), TTF_FontFaceFamilyName(fallback));
  EXPECT_GT(TTF_FontHeight(missing), 16);
}

TEST_F(Fonts, FontsAreCachedByFamilySizeAndBoldness) {
  TTF_Font* font = get_font("Verdana", 20, true);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(get_font("Verdana", 20, true), font);
  EXPECT_NE(get_font("Verdana", 21, true), font);
  EXPECT_NE(get_font("Verdana", 20, false), font);
}

TEST_F(Fonts, SizesBelowOneCountAsOne) {
  TTF_Font* one = get_font("Verdana", 1, false);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(get_font("Verdana", 0, false), one);
  EXPECT_EQ(get_font("Verdana", -7, false), one);
}

// The suite's fonts hold no bold Liberation Mono, so its bold is emboldened.
TEST_F(Fonts, BoldIsABoldFaceOrEmboldened) {
  for (const char* family : {"DejaVu Sans", "Liberation Mono", "Veltrix No Such Family"}) {
    TTF_Font* bold = get_font(family, 20, true);
    ASSERT_NE(bold, nullptr) << family;
    const std::string style = TTF_FontFaceStyleName(bold);
    EXPECT_TRUE(style.find("Bold") != std::string::npos || (TTF_GetFontStyle(bold) & TTF_STYLE_BOLD)) << family;
    TTF_Font* regular = get_font(family, 20, false);
    EXPECT_EQ(std::string(TTF_FontFaceStyleName(regular)).find("Bold"), std::string::npos) << family;
    EXPECT_EQ(TTF_GetFontStyle(regular) & TTF_STYLE_BOLD, 0) << family;
  }
}

// The emoji family resolves to a colour bitmap face, whose single strike is
// over a hundred pixels tall; the caller gets a text face at the size asked.
TEST_F(Fonts, AnEmojiFamilyGivesATextFaceAtTheSizeAsked) {
  TTF_Font* font = get_font("segoeuiemoji", 20, true);
  ASSERT_NE(font, nullptr);
  EXPECT_GE(TTF_FontHeight(font), 20);
  EXPECT_LE(TTF_FontHeight(font), 30);
  EXPECT_TRUE(TTF_GlyphIsProvided32(font, 'O'));
}

// The suite's fonts with the system's stock rules, and rules that, like those
// of other font packages, prefer other installed families for every name the
// game asks for.
std::string configuration_preferring_others() {
  const auto alias = [](const std::string& family, const std::string& preferred) {
    return "  <alias binding=\"strong\"><family>" + family + "</family><prefer>" + preferred + "</prefer></alias>\n";
  };
  return std::string("<?xml version=\"1.0\"?>\n<fontconfig>\n  <include>") + VELTRIX_TEST_FONTCONFIG +
         "</include>\n"
         "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
         "  <match target=\"pattern\"><edit name=\"family\" mode=\"append_last\"><string>sans-serif</string>"
         "</edit></match>\n" +
         alias("Consolas", "<family>Liberation Mono</family>") + alias("monospace", "<family>Liberation Mono</family>") +
         alias("Arial", "<family>Liberation Serif</family>") + alias("Verdana", "<family>Liberation Serif</family>") +
         alias("segoeuiemoji", "<family>Liberation Serif</family>") +
         alias("sans-serif", "<family>Liberation Serif</family><family>DejaVu Sans Mono</family>") + "</fontconfig>\n";
}

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
  if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

// Every family the game names gives the face chosen for it, and characters
// that face lacks come from DejaVu Sans, both under the suite's plain
// configuration and under one that prefers other families.
TEST_F(Fonts, EachFamilyGivesItsChosenFaceWhateverTheConfigurationPrefers) {
  struct Case {
    const char* asked;
    const char* family;
  };
  constexpr Case kCases[] = {
      {"Consolas", "DejaVu Sans Mono"},     {"monospace", "DejaVu Sans Mono"}, {"Arial", "Liberation Sans"},
      {"Verdana", "DejaVu Sans"},           {"segoeuiemoji", "DejaVu Sans"},   {"sans-serif", "DejaVu Sans"},
      {"DejaVu Sans", "DejaVu Sans"},       {"Veltrix No Such Family", "DejaVu Sans"},
      {"Liberation Serif", "Liberation Serif"},  // a family asked by name is used
  };
  const std::string before = std::getenv("FONTCONFIG_FILE") ? std::getenv("FONTCONFIG_FILE") : "";
  const testing::ScratchDir scratch;
  const std::string preferring_others = (scratch / "fonts.conf").string();
  {
    std::ofstream(preferring_others) << configuration_preferring_others();
  }
  for (const std::string& configuration : {std::string(VELTRIX_TEST_FONTCONFIG), preferring_others}) {
    SCOPED_TRACE(configuration);
    ::setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
    shutdown_fonts();
    for (const Case& c : kCases) {
      for (const bool bold : {false, true}) {
        SCOPED_TRACE(std::string(c.asked) + (bold ? " bold" : ""));
        TTF_Font* font = get_font(c.asked, 20, bold);
        ASSERT_NE(font, nullptr);
        EXPECT_STREQ(TTF_FontFaceFamilyName(font), c.family);
        EXPECT_EQ(std::string(TTF_FontFaceStyleName(font)) == "Bold", bold);
      }
    }
    // The floating stars: Liberation Sans has no star, DejaVu Sans Bold draws it.
    EXPECT_TRUE(same_pixels(render_text("\u2605", "Arial", 20, true, kWhite),
                            render_text("\u2605", "DejaVu Sans", 20, true, kWhite)));
    SDL_Surface* name = render_text("PELUNA  \U0001F319", "segoeuiemoji", 20, true, kWhite);
    ASSERT_NE(name, nullptr);
    EXPECT_GT(ink(name, 0, name->w, colourful).count, 0);
  }
  ::setenv("FONTCONFIG_FILE", before.c_str(), 1);
  shutdown_fonts();
}

TEST_F(Fonts, RenderedTextHasTheColourAndPerPixelAlpha) {
  SDL_Surface* red = render_text("HELLO", "Verdana", 20, true, {200, 40, 40, 0});
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->format->format, SDL_PIXELFORMAT_ARGB8888);
  const Box opaque = ink(red, 0, red->w, [](SDL_Color c) { return c.a == 255; });
  const Box clear = ink(red, 0, red->w, [](SDL_Color c) { return c.a == 0; });
  const Box partial = ink(red, 0, red->w, [](SDL_Color c) { return c.a > 0 && c.a < 255; });
  EXPECT_GT(opaque.count, 20);
  EXPECT_GT(clear.count, 20);
  EXPECT_GT(partial.count, 0);  // anti-aliased edges
  const Box off_colour = ink(red, 0, red->w, [](SDL_Color c) { return c.a == 255 && (c.r != 200 || c.g != 40); });
  EXPECT_EQ(off_colour.count, 0);
}

TEST_F(Fonts, RenderedTextIsCachedByTextFamilySizeBoldnessAndColour) {
  SDL_Surface* first = render_text("CACHE ME", "Verdana", 18, false, {10, 200, 10, 255});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(render_text("CACHE ME", "Verdana", 18, false, {10, 200, 10, 255}), first);
  EXPECT_EQ(render_text("CACHE ME", "Verdana", 18, false, {10, 200, 10, 7}), first);  // alpha is ignored
  EXPECT_NE(render_text("CACHE ME", "Verdana", 18, false, {10, 200, 11, 255}), first);
  EXPECT_NE(render_text("CACHE ME", "Verdana", 19, false, {10, 200, 10, 255}), first);
  EXPECT_NE(render_text("CACHE ME", "Verdana", 18, true, {10, 200, 10, 255}), first);
  EXPECT_NE(render_text("CACHE ME", "Arial", 18, false, {10, 200, 10, 255}), first);
  EXPECT_NE(render_text("CACHE Me", "Verdana", 18, false, {10, 200, 10, 255}), first);
}

TEST_F(Fonts, TheTextCacheIsBoundedAndKeepsWhatIsInUse) {
  SDL_Surface* kept = render_text("KEPT", "Verdana", 14, false, kWhite);
  for (int i = 0; i < 1200; ++i) {
    render_text("line " + std::to_string(i), "Verdana", 14, false, kWhite);
    if (i % 100 == 0) {
      ASSERT_EQ(render_text("KEPT", "Verdana", 14, false, kWhite), kept) << i;
    }
  }
  EXPECT_LE(cached_text_count(), 512u);
  EXPECT_GE(cached_text_count(), 256u);
}

TEST_F(Fonts, EmptyTextGivesNull) { EXPECT_EQ(render_text("", "Verdana", 20, true, kWhite), nullptr); }

TEST_F(Fonts, InvalidUtf8IsReplacedNotFatal) {
  const std::string bad[] = {
      "\xff",
      "\xc3(",
      "\xe2\x82",
      "\xf0\x9f\x94",
      "\xed\xa0\x80",
      "\xc0\x80",
      "\xf4\x90\x80\x80",
      "\x80\x80\x80",
      "\xf8\x88\x80\x80\x80",
  };
  const int plain = render_text("AB", "Verdana", 20, false, kWhite)->w;
  for (const std::string& b : bad) {
    SDL_Surface* s = render_text("AB" + b, "Verdana", 20, false, kWhite);
    ASSERT_NE(s, nullptr) << ::testing::PrintToString(b);
    EXPECT_GT(s->w, plain) << ::testing::PrintToString(b);
    ASSERT_NE(render_text(b, "segoeuiemoji", 20, true, kWhite), nullptr) << ::testing::PrintToString(b);
  }
}

struct PlayerName {
  const char* alone;
  const char* with_emoji;
};

constexpr PlayerName kNames[] = {
    {"ORLENA", "ORLENA  \xF0\x9F\x94\xAE"}, {"TAVEK MURO", "TAVEK MURO  \xF0\x9F\x90\x89"},
    {"PELUNA", "PELUNA  \xF0\x9F\x8C\x99"}, {"Dribbon", "Dribbon  \xF0\x9F\x8D\x84"},
    {"ZOLT", "ZOLT  \xE2\x9A\xA1"},  // DejaVu Sans has a plain glyph for this one
};

// Every name at every size a token uses: the emoji is in colour, scaled to
// the line and centred on the letters, and the letters stay white.
TEST_F(Fonts, PlayerNamesShowTheirEmojiInColourOnTheLine) {
  for (const char* family : {"segoeuiemoji", "Segoe UI", "Verdana"}) {
    for (const int size : {11, 13, 16, 20, 24, 32, 48}) {
      const int line = TTF_FontHeight(get_font(family, size, true));
      for (const PlayerName& name : kNames) {
        SCOPED_TRACE(std::string(family) + " " + std::to_string(size) + " " + name.with_emoji);
        SDL_Surface* alone = render_text(name.alone, family, size, true, kWhite);
        ASSERT_NE(alone, nullptr);
        const int alone_w = alone->w;
        SDL_Surface* full = render_text(name.with_emoji, family, size, true, kWhite);
        ASSERT_NE(full, nullptr);
        EXPECT_GT(full->w, alone_w + size / 2);
        EXPECT_GE(full->h, line - 1);
        EXPECT_LE(full->h, line + 2);

        const Box letters = ink(full, 0, alone_w, solid);
        const Box emoji = ink(full, alone_w, full->w, colourful);
        EXPECT_EQ(ink(full, 0, alone_w, colourful).count, 0);
        ASSERT_GT(emoji.count, size / 2);
        EXPECT_GE(emoji.height(), line * 6 / 10);
        EXPECT_LE(std::abs(emoji.centre_y() - letters.centre_y()), std::max(2.0, line * 0.15));
      }
    }
  }
}

// A colour emoji keeps its own colours whatever the ink, so one image of it
// serves a name and the name's black shadow.
TEST_F(Fonts, AColourEmojiIsTheSameInAnyInk) {
  const auto bytes = [](SDL_Surface* s) {
    std::vector<Uint32> px;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      px.insert(px.end(), row, row + s->w);
    }
    return px;
  };
  for (const int size : {13, 48}) {
    SDL_Surface* white = render_text("\xF0\x9F\x94\xAE", "segoeuiemoji", size, true, kWhite);
    ASSERT_NE(white, nullptr);
    ASSERT_GT(ink(white, 0, white->w, colourful).count, 0);
    const std::vector<Uint32> in_white = bytes(white);
    shutdown_fonts();  // nothing kept from the first drawing
    SDL_Surface* black = render_text("\xF0\x9F\x94\xAE", "segoeuiemoji", size, true, SDL_Color{0, 0, 0, 255});
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(bytes(black), in_white) << size;
  }
}

TEST_F(Fonts, ATextSelectorKeepsTheTextGlyph) {
  SDL_Surface* text = render_text("ZOLT  \xE2\x9A\xA1\xEF\xB8\x8E", "Verdana", 24, true, kWhite);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(ink(text, 0, text->w, colourful).count, 0);
  SDL_Surface* emoji = render_text("ZOLT  \xE2\x9A\xA1\xEF\xB8\x8F", "Verdana", 24, true, kWhite);
  ASSERT_NE(emoji, nullptr);
  EXPECT_GT(ink(emoji, 0, emoji->w, colourful).count, 0);
}

TEST_F(Fonts, ShutdownEmptiesTheCachesAndFontsComeBack) {
  ASSERT_NE(render_text("BEFORE", "Verdana", 20, true, kWhite), nullptr);
  EXPECT_GT(cached_text_count(), 0u);
  shutdown_fonts();
  EXPECT_EQ(cached_text_count(), 0u);
  EXPECT_NE(get_font("Verdana", 20, true), nullptr);
  SDL_Surface* after = render_text("AFTER  \xF0\x9F\x94\xAE", "Verdana", 20, true, kWhite);
  ASSERT_NE(after, nullptr);
  EXPECT_GT(ink(after, 0, after->w, colourful).count, 0);
}

// Fontconfig's answers kept between runs (ui/platform/font_match_cache.hpp),
// in a cache folder of the test's own, under a configuration of its own: the
// suite's fonts plus a font folder that the test may change.
class KeptFontMatches : public Fonts {
 protected:
  void SetUp() override {
    Fonts::SetUp();
    std::filesystem::create_directories(scratch_ / "more-fonts");
    std::ofstream(config_) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <include>" VELTRIX_TEST_FONTCONFIG
                              "</include>\n  <dir>"
                           << (scratch_ / "more-fonts").string() << "</dir>\n</fontconfig>\n";
    // Files changed within the last second are not trusted to show a later
    // change in their stamps: these are older.
    const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(config_, an_hour_ago);
    std::filesystem::last_write_time(scratch_ / "more-fonts", an_hour_ago);
    shutdown_fonts();  // from here on, this test's folder and configuration
    env_.emplace("FONTCONFIG_FILE", config_);
    cache_.emplace("XDG_CACHE_HOME", (scratch_ / "cache").string());
  }
  void TearDown() override {
    shutdown_fonts();
    cache_.reset();
    env_.reset();
    Fonts::TearDown();
  }

  static std::string family_of(const char* asked, bool bold) {
    TTF_Font* font = get_font(asked, 20, bold);
    return font ? std::string(TTF_FontFaceFamilyName(font)) + " " + TTF_FontFaceStyleName(font) : "none";
  }

  std::filesystem::path file() const { return scratch_ / "cache" / "veltrix" / "font-matches"; }

  testing::ScratchDir scratch_;
  const std::string config_ = (scratch_ / "fonts.conf").string();
  std::optional<testing::ScopedEnv> env_;
  std::optional<testing::ScopedEnv> cache_;
};

// The faces found again from the file are fontconfig's, and a start whose
// lookups are all answered by the file does not write it again.
TEST_F(KeptFontMatches, TheKeptAnswersAreFontconfigsAnswers) {
  const auto lookups = [] {
    std::string faces;
    for (const char* family : {"Verdana", "Arial", "Consolas", "segoeuiemoji", "Liberation Mono", "No Such Family"}) {
      for (const bool bold : {false, true}) faces += family_of(family, bold) + "; ";
    }
    SDL_Surface* name = render_text("PELUNA  \U0001F319", "segoeuiemoji", 20, true, kWhite);
    faces += name && ink(name, 0, name->w, colourful).count > 0 ? "emoji in colour; " : "no emoji; ";
    SDL_Surface* star = render_text("\u2605", "Arial", 20, true, kWhite);  // from DejaVu Sans
    return faces + (star ? std::to_string(star->w) + "x" + std::to_string(star->h) : "no star");
  };
  const std::string asked = lookups();
  EXPECT_FALSE(std::filesystem::exists(file()));
  shutdown_fonts();
  const auto kept = read_font_matches(file());
  ASSERT_TRUE(kept.has_value());
  EXPECT_TRUE(font_matches_hold(*kept, fontconfig_environment()));
  // Family answers, and the character answers of the emoji and the star.
  const auto kept_character = [&](char32_t c) {
    return std::any_of(kept->answers.begin(), kept->answers.end(),
                       [c](const auto& a) { return a.first.character == c && a.second; });
  };
  EXPECT_TRUE(kept_character(U'\U0001F319'));
  EXPECT_TRUE(kept_character(U'\u2605'));
  EXPECT_GE(kept->answers.size(), 8u);
  const auto written = std::filesystem::last_write_time(file());

  EXPECT_EQ(lookups(), asked);
  shutdown_fonts();
  EXPECT_EQ(std::filesystem::last_write_time(file()), written);
}

// A file whose answer for Verdana is a face fontconfig would never give (a
// copy of Liberation Serif) shows when the file is used: it is while all it
// records holds, and fontconfig answers (DejaVu Sans) after any change.
TEST_F(KeptFontMatches, AnyChangeOrDamageFallsBackToFontconfig) {
  ASSERT_EQ(family_of("Liberation Serif", false), "Liberation Serif Regular");
  ASSERT_EQ(family_of("Verdana", false), "DejaVu Sans Book");
  shutdown_fonts();
  auto kept = read_font_matches(file());
  ASSERT_TRUE(kept.has_value());
  const std::string planted = (scratch_ / "planted.ttf").string();
  const auto serif = std::find_if(kept->fonts.begin(), kept->fonts.end(),
                                  [](const auto& f) { return f.first.find("LiberationSerif") != std::string::npos; });
  ASSERT_NE(serif, kept->fonts.end());
  std::filesystem::copy_file(serif->first, planted);
  int replaced = 0;
  for (auto& [query, face] : kept->answers) {
    if (face && face->file.find("DejaVuSans.ttf") != std::string::npos) {
      face->file = planted;
      ++replaced;
    }
  }
  ASSERT_GT(replaced, 0);
  const std::string other_config = (scratch_ / "other.conf").string();
  std::filesystem::copy_file(config_, other_config);

  struct Case {
    const char* what;
    std::function<void()> change;
    const char* family;
  };
  const Case kCases[] = {
      {"nothing changed", [] {}, "Liberation Serif Regular"},
      {"the font file changed", [&] { std::ofstream(planted, std::ios::app) << '!'; }, "DejaVu Sans Book"},
      {"the font file gone", [&] { std::filesystem::remove(planted); }, "DejaVu Sans Book"},
      {"another FONTCONFIG_FILE", [&] { ::setenv("FONTCONFIG_FILE", other_config.c_str(), 1); }, "DejaVu Sans Book"},
      {"the configuration touched",
       [&] {
         std::filesystem::last_write_time(config_, std::filesystem::last_write_time(config_) + std::chrono::seconds(5));
       },
       "DejaVu Sans Book"},
      {"a new font subfolder", [&] { std::filesystem::create_directory(scratch_ / "more-fonts" / "new"); },
       "DejaVu Sans Book"},
      {"the file cut short", [&] { std::filesystem::resize_file(file(), std::filesystem::file_size(file()) - 10); },
       "DejaVu Sans Book"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The file as it would be written now, then the change.
    std::filesystem::copy_file(serif->first, planted, std::filesystem::copy_options::overwrite_existing);
    kept->fonts[planted] = stamp_file(planted);
    for (FileStamp& source : kept->sources) source = stamp_file(source.path);
    ASSERT_TRUE(write_font_matches(file(), *kept));
    ::setenv("FONTCONFIG_FILE", config_.c_str(), 1);
    c.change();
    EXPECT_EQ(family_of("Verdana", false), c.family);
    shutdown_fonts();
  }
}

// A configuration changed just now may change again within its stamp's
// resolution: what fontconfig answers from it is used, not kept.
TEST_F(KeptFontMatches, AConfigurationChangedJustNowIsNotKept) {
  std::filesystem::last_write_time(config_, std::filesystem::file_time_type::clock::now());
  EXPECT_EQ(family_of("Verdana", false), "DejaVu Sans Book");
  shutdown_fonts();
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(KeptFontMatches, AFolderThatCannotBeMadeIsHarmless) {
  const std::string blocked = (scratch_ / "a-file").string();
  std::ofstream(blocked) << "not a folder";
  ::setenv("XDG_CACHE_HOME", blocked.c_str(), 1);
  EXPECT_EQ(family_of("Verdana", true), "DejaVu Sans Bold");
  shutdown_fonts();
  EXPECT_EQ(family_of("Verdana", true), "DejaVu Sans Bold");
  shutdown_fonts();
  EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
}

}  // namespace
}  // namespace veltrix::ui
