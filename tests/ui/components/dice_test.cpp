/*
 * Drives ui::Dice on a window surface from SdlTest. The tests cover a roll animation, the hover
 * easing, and how the body, pips and border are drawn. Every dice gets its own mt19937 seeded with
 * 7, so its randomness repeats from run to run. After each update or draw the tests read the
 * public fields directly.
 */
#include "ui/components/Dice.hpp"

#include <gtest/gtest.h>

#include <random>

#include "support/sdl_fixture.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix {
namespace {

using testing::same_rgb;
using DiceTest = testing::SdlTest;

TEST_F(DiceTest, RollTakesFortyUpdatesAndSettlesOnTheTarget) {
  std::mt19937 looks(7);
  ui::Dice dice(looks);
  dice.val = 5;
  // The starting 5 stays shown for updates 1 to 3 and can first change on update 4.
  dice.roll(3);
  int previous = dice.val;
  for (int update = 1; update <= 39; ++update) {
    EXPECT_FALSE(dice.update(false)) << update;
    EXPECT_TRUE(dice.rolling);
    EXPECT_GE(dice.offset_x, -5);
    EXPECT_LE(dice.offset_x, 5);
    // The face may change only on multiples of four (4, 8, …, 36) and holds in between.
    if (update % 4 != 0) {
      EXPECT_EQ(dice.val, previous) << "face changed on update " << update;
    }
    previous = dice.val;
  }
  // The fortieth update reports completion once, lands on the target and zeroes the shake. The
  // next update returns false again.
  EXPECT_TRUE(dice.update(false));
  EXPECT_EQ(dice.val, 3);
  EXPECT_FALSE(dice.rolling);
  EXPECT_EQ(dice.offset_x, 0);
  EXPECT_FALSE(dice.update(false));
}

TEST_F(DiceTest, HoverEasing) {
  std::mt19937 looks(7);
  ui::Dice dice(looks);
  dice.update(true);
  // The two steps fit easing 20% of the way toward 1.15 per update: 0.15 × 0.2 = 0.03, then 0.12 ×
  // 0.2 = 0.024. On release the gap of about 0.15 shrinks by 0.8 per frame, reaching about 0.049
  // after 5 frames and about 0.008 after 13.
  EXPECT_NEAR(dice.hover_scale, 1.03, 1e-9);
  dice.update(true);
  EXPECT_NEAR(dice.hover_scale, 1.054, 1e-9);
  for (int i = 0; i < 100; ++i) dice.update(true);
  int frames = 0;
  while (dice.hover_scale > 1.05) {
    dice.update(false);
    ++frames;
  }
  EXPECT_EQ(frames, 5);  // the border turns back on the fifth frame
  while (dice.hover_scale > 1.01) {
    dice.update(false);
    ++frames;
  }
  EXPECT_EQ(frames, 13);  // glow and hint vanish on the thirteenth
}

TEST_F(DiceTest, DrawsBodyPipsAndHoverBorder) {
  fill(0, 0, 0);
  std::mt19937 looks(7);
  ui::Dice dice(looks);
  dice.rect = {200, 200, 110, 110};
  dice.val = 6;
  dice.draw(screen_);
  // Centre (255, 255): body colour between the pip columns, pips at +-28.
  EXPECT_TRUE(same_rgb(pixel(255, 255), {250, 250, 255, 255}));
  EXPECT_TRUE(same_rgb(pixel(227, 227), {40, 45, 60, 255}));
  EXPECT_TRUE(same_rgb(pixel(283, 255), {40, 45, 60, 255}));
  EXPECT_TRUE(same_rgb(pixel(255, 201), {180, 180, 200, 255}));  // border

  dice.val = 1;
  for (int i = 0; i < 30; ++i) dice.update(true);
  dice.offset_y = 0;
  fill(0, 0, 0);
  dice.draw(screen_);
  EXPECT_TRUE(same_rgb(pixel(255, 255), {40, 45, 60, 255}));
  // top assumes the die is centred at (255, 255), which holds only while offset_y is 0.
  const int top = 255 - static_cast<int>(110 * dice.hover_scale) / 2;
  EXPECT_TRUE(same_rgb(pixel(255, top + 1), {100, 100, 255, 255}));

  dice.val = 9;  // no pips outside 1 to 6
  fill(0, 0, 0);
  dice.draw(screen_);
  EXPECT_TRUE(same_rgb(pixel(255, 255), {250, 250, 255, 255}));
}

}  // namespace
}  // namespace veltrix
