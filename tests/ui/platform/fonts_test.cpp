#include "ui/platform/fonts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "support/sdl_fixture.hpp"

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

// "Noto Mono" has no bold weight here, so its bold is drawn emboldened.
TEST_F(Fonts, BoldIsABoldFaceOrEmboldened) {
  for (const char* family : {"DejaVu Sans", "Noto Mono", "Veltrix No Such Family"}) {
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

}  // namespace
}  // namespace veltrix::ui
