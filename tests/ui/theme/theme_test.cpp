#include "ui/theme/theme.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "support/scratch_dir.hpp"
#include "support/sdl_fixture.hpp"

namespace veltrix {
namespace {

using testing::same_rgb;
using ThemeTest = testing::SdlTest;

TEST_F(ThemeTest, GradientRows) {
  ui::draw_gradient_bg(screen_);
  EXPECT_TRUE(same_rgb(pixel(0, 0), {15, 12, 25, 255}));
  EXPECT_TRUE(same_rgb(pixel(640, 400), {10, 8, 17, 255}));
  EXPECT_TRUE(same_rgb(pixel(1279, 799), {5, 5, 10, 255}));
}

TEST_F(ThemeTest, RoundedRectangleRadiusIsClampedToHalfTheShorterSide) {
  fill(0, 0, 0);
  // A bar 10 high with radius 5 has fully round ends.
  ui::draw_rounded_rect(screen_, ui::C_GOLD, {100, 100, 60, 10}, 5);
  EXPECT_TRUE(same_rgb(pixel(100, 100), {0, 0, 0, 255}));
  EXPECT_TRUE(same_rgb(pixel(100, 105), {255, 215, 0, 255}));
  EXPECT_TRUE(same_rgb(pixel(130, 100), {255, 215, 0, 255}));
  // A 4 x 10 fill with radius 5 gets corners of radius 2: the row below the top keeps its middle.
  ui::draw_rounded_rect(screen_, ui::C_GOLD, {200, 100, 4, 10}, 5);
  EXPECT_TRUE(same_rgb(pixel(200, 100), {0, 0, 0, 255}));
  EXPECT_TRUE(same_rgb(pixel(201, 100), {255, 215, 0, 255}));
  EXPECT_TRUE(same_rgb(pixel(200, 105), {255, 215, 0, 255}));
}

TEST_F(ThemeTest, RoundedRectangleBlendsOnlyBelowFullAlpha) {
  fill(0, 0, 0);
  ui::draw_rounded_rect(screen_, ui::Colour(200, 100, 50, 10), {0, 0, 50, 50}, 0);  // fourth component ignored
  EXPECT_TRUE(same_rgb(pixel(25, 25), {200, 100, 50, 255}));
  fill(0, 0, 0);
  ui::draw_rounded_rect(screen_, ui::Colour(200, 100, 50), {0, 0, 50, 50}, 0, 254);
  EXPECT_TRUE(same_rgb(pixel(25, 25), {199, 100, 50, 255}, 1));
  fill(0, 0, 0);
  ui::draw_rounded_rect(screen_, ui::Colour(200, 100, 50), {0, 0, 50, 50}, 0, 128);
  EXPECT_TRUE(same_rgb(pixel(25, 25), {100, 50, 25, 255}, 1));
}

TEST_F(ThemeTest, GlassPanelHasHighlightRowAndOutline) {
  fill(0, 0, 0);
  ui::draw_glass_rect(screen_, {100, 100, 200, 100}, 0);
  // Fill: (30, 35, 50) at alpha 180 over black.
  EXPECT_TRUE(same_rgb(pixel(150, 150), {21, 25, 35, 255}, 1));
  // Row 1: white at alpha 50 instead of the fill.
  EXPECT_TRUE(same_rgb(pixel(150, 101), {50, 50, 50, 255}, 1));
  // The outline is written straight onto the target.
  EXPECT_TRUE(same_rgb(pixel(150, 100), {100, 100, 120, 255}));
  EXPECT_TRUE(same_rgb(pixel(299, 150), {100, 100, 120, 255}));
}

TEST_F(ThemeTest, SmoothCircleRadiusIsTruncated) {
  fill(0, 0, 0);
  ui::draw_smooth_circle(screen_, ui::C_SUCCESS, 100.6, 100.2, 0.9);
  ui::draw_smooth_circle(screen_, ui::C_SUCCESS, 100, 100, -3);
  ui::draw_smooth_circle(screen_, ui::C_SUCCESS.with_alpha(0), 100, 100, 30);
  for (int x = 60; x < 140; ++x) ASSERT_TRUE(same_rgb(pixel(x, 100), {0, 0, 0, 255})) << x;

  ui::draw_smooth_circle(screen_, ui::C_SUCCESS, 100.9, 100.9, 3.7);
  EXPECT_TRUE(same_rgb(pixel(100, 100), {50, 220, 150, 255}));
  EXPECT_TRUE(same_rgb(pixel(102, 100), {50, 220, 150, 255}));
  EXPECT_TRUE(same_rgb(pixel(105, 100), {0, 0, 0, 255}));
  EXPECT_TRUE(same_rgb(pixel(100, 105), {0, 0, 0, 255}));

  ui::draw_smooth_circle(screen_, ui::C_SUCCESS.with_alpha(128), 300, 300, 10);
  EXPECT_TRUE(same_rgb(pixel(300, 300), {25, 110, 75, 255}, 1));
}

// A glow drawn under a sprite may leave out the pixels the sprite's opaque
// middle covers: with the sprite blitted over it the picture is the same, at
// any clip and whether the disc reaches past the sprite or not.
TEST_F(ThemeTest, GlowUnderAnOpaqueSpriteLeavesItsMiddleAlone) {
  // A disc sprite: opaque inside, half transparent on a ring, clear outside.
  SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, 61, 61, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(sprite, nullptr);
  for (int y = 0; y < sprite->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sprite->pixels) + y * sprite->pitch);
    for (int x = 0; x < sprite->w; ++x) {
      const int d2 = (x - 30) * (x - 30) + (y - 30) * (y - 30);
      const Uint32 alpha = d2 <= 26 * 26 ? 255 : (d2 <= 30 * 30 ? 128 : 0);
      row[x] = (alpha << 24) | static_cast<Uint32>(x * 4 << 16 | y * 4 << 8 | 90);
    }
  }
  SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND);
  const std::vector<ui::raster::ColumnRun> opaque = ui::raster::opaque_runs(sprite);
  ASSERT_EQ(opaque.size(), 61u);
  EXPECT_EQ(opaque[30].first, 4);
  EXPECT_EQ(opaque[30].end, 57);
  EXPECT_EQ(opaque[0].end - opaque[0].first, 0);
  ASSERT_TRUE(ui::raster::blit_replaces_opaque(sprite, screen_));

  const auto frame = [&](bool with_cover, SDL_Rect clip, int glow_r, int glow_dy) {
    fill(20, 30, 40);
    SDL_SetClipRect(screen_, &clip);
    const ui::raster::Cover cover{170, 170, opaque};
    ui::raster::smooth_disc(screen_, 200, 200 + glow_dy, glow_r, ui::Colour(240, 200, 30), 100,
                            with_cover ? &cover : nullptr);
    ui::raster::blit(sprite, screen_, 170, 170);
    SDL_SetClipRect(screen_, nullptr);
    std::vector<Uint32> px;
    for (int y = 150; y < 260; ++y) {
      for (int x = 150; x < 260; ++x) {
        px.push_back(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen_->pixels) + y * screen_->pitch +
                                                      x * 4));
      }
    }
    return px;
  };
  for (const SDL_Rect clip : {SDL_Rect{0, 0, 640, 480}, SDL_Rect{0, 183, 640, 7}, SDL_Rect{195, 150, 40, 100}}) {
    for (const auto& [r, dy] : {std::pair{37, 0}, std::pair{30, 8}, std::pair{12, 0}}) {
      EXPECT_EQ(frame(true, clip, r, dy), frame(false, clip, r, dy)) << "glow " << r << " at +" << dy;
    }
  }

  // Under a surface alpha the sprite's middle shows what is beneath it.
  SDL_SetSurfaceAlphaMod(sprite, 200);
  EXPECT_FALSE(ui::raster::blit_replaces_opaque(sprite, screen_));
  SDL_FreeSurface(sprite);
}

class AvatarTest : public testing::SdlTest {
 protected:
  // An image in three vertical or horizontal bands: red, green, blue.
  std::filesystem::path banded(int w, int h, bool vertical_bands) {
    const auto path = scratch_ / ("avatar_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const Uint32 colours[] = {SDL_MapRGB(s->format, 255, 0, 0), SDL_MapRGB(s->format, 0, 255, 0),
                              SDL_MapRGB(s->format, 0, 0, 255)};
    for (int band = 0; band < 3; ++band) {
      SDL_Rect r = vertical_bands ? SDL_Rect{band * w / 3, 0, w / 3, h} : SDL_Rect{0, band * h / 3, w, h / 3};
      SDL_FillRect(s, &r, colours[band]);
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
  }

  testing::ScratchDir scratch_;
};

TEST_F(AvatarTest, WideAndTallImagesAreCentreCropped) {
  // 300 x 200 scales to 180 x 120 and is cut from x = 30 to 150: the edges
  // show the outer bands, the middle the green one.
  auto wide = ui::load_and_crop_avatar(banded(300, 200, true).string(), 120);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->w, 120);
  EXPECT_TRUE(same_rgb(pixel(wide.get(), 8, 60), {255, 0, 0, 255}, 8));
  EXPECT_TRUE(same_rgb(pixel(wide.get(), 60, 60), {0, 255, 0, 255}, 8));
  EXPECT_TRUE(same_rgb(pixel(wide.get(), 111, 60), {0, 0, 255, 255}, 8));
  EXPECT_EQ(pixel(wide.get(), 2, 2).a, 0);  // outside the disc
  EXPECT_EQ(pixel(wide.get(), 60, 60).a, 255);

  auto tall = ui::load_and_crop_avatar(banded(200, 300, false).string(), 120);
  ASSERT_TRUE(tall);
  EXPECT_TRUE(same_rgb(pixel(tall.get(), 60, 8), {255, 0, 0, 255}, 8));
  EXPECT_TRUE(same_rgb(pixel(tall.get(), 60, 111), {0, 0, 255, 255}, 8));
}

TEST_F(AvatarTest, CropOffsetShowsInTheBandEdges) {
  // Band edges of a 300 x 200 image at source x 100 and 200 land at
  // 100 * 0.6 - 30 = 30 and 90 in the avatar.
  auto wide = ui::load_and_crop_avatar(banded(300, 200, true).string(), 120);
  EXPECT_GT(pixel(wide.get(), 27, 60).r, 200);
  EXPECT_GT(pixel(wide.get(), 33, 60).g, 200);
  EXPECT_GT(pixel(wide.get(), 87, 60).g, 200);
  EXPECT_GT(pixel(wide.get(), 93, 60).b, 200);
}

TEST_F(AvatarTest, UnusableFilesGiveTheColouredDisc) {
  const auto garbage = scratch_ / "not_an_image.jpg";
  {
    std::FILE* f = std::fopen(garbage.c_str(), "wb");
    std::fputs("this is not a jpeg", f);
    std::fclose(f);
  }
  for (const std::string& name : {std::string(), std::string("no-such-file.jpg"), garbage.string()}) {
    auto avatar = ui::load_and_crop_avatar(name, 120);
    ASSERT_TRUE(avatar) << name;
    EXPECT_EQ(pixel(avatar.get(), 1, 1).a, 0) << name;
    EXPECT_EQ(pixel(avatar.get(), 20, 60).a, 255) << name;
    // Somewhere in the middle the white "?" is drawn.
    bool white = false;
    for (int y = 40; y < 80 && !white; ++y) {
      for (int x = 40; x < 80; ++x) white = white || same_rgb(pixel(avatar.get(), x, y), {255, 255, 255, 255}, 10);
    }
    EXPECT_TRUE(white) << name;
  }
}

}  // namespace
}  // namespace veltrix
