/*
 * Tests ui::LogFeed on a window surface. add puts a message at the front and drops the oldest
 * beyond ten. advance moves each entry's slide and fade a step, and draw paints the panel.
 */
#include "ui/components/LogFeed.hpp"

#include <gtest/gtest.h>

#include "support/sdl_fixture.hpp"

namespace veltrix {
namespace {

using testing::same_rgb;
using LogFeedTest = testing::SdlTest;

TEST_F(LogFeedTest, KeepsTenLinesNewestFirst) {
  ui::LogFeed feed(960, 450, 300, 330);
  for (int i = 1; i <= 11; ++i) feed.add("line " + std::to_string(i));
  ASSERT_EQ(feed.messages.size(), 10u);
  EXPECT_EQ(feed.messages.front().text, "line 11");
  EXPECT_EQ(feed.messages.back().text, "line 2");
  EXPECT_EQ(feed.messages.front().col, ui::C_TEXT_MAIN);
}

TEST_F(LogFeedTest, SlidesAndFadesInAndShowsNineRows) {
  ui::LogFeed feed(960, 450, 300, 330);
  for (int i = 1; i <= 10; ++i) feed.add("line " + std::to_string(i), ui::C_GOLD);
  for (int frame = 1; frame <= 11; ++frame) {
    fill(0, 0, 0);
    feed.advance();
    feed.draw(screen_);
    const auto& newest = feed.messages.front();
    // A new entry starts 20 pixels off and fully transparent, and gains 2 pixels and 25 alpha per
    // advance. Its offset reaches 0 on frame 10, and its alpha goes from 250 on frame 10 to the
    // 255 cap on frame 11.
    EXPECT_EQ(newest.offset, std::min(0, -20 + 2 * frame));
    EXPECT_EQ(newest.alpha, std::min(255, 25 * frame));
  }
  // The tenth entry's row (top at 450 + 50 + 9 * 30 = 770) fails the row test.
  // Dots in the gold line colour on the nine visible rows, none on the tenth.
  for (int row = 0; row < 9; ++row) {
    EXPECT_TRUE(same_rgb(pixel(975, 450 + 50 + row * 30 + 8), {255, 215, 0, 255}, 2)) << row;
  }
  EXPECT_FALSE(same_rgb(pixel(975, 770 + 8), {255, 215, 0, 255}, 40));
}

TEST_F(LogFeedTest, LongLinesAreClippedToThePanel) {
  ui::LogFeed feed(100, 100, 300, 330);
  feed.add(std::string(200, 'W'));
  fill(0, 0, 0);
  for (int i = 0; i < 12; ++i) {
    feed.advance();
    feed.draw(screen_);
  }
  // The panel ends at x 400, so column 420 must stay black all the way down. This shows that the
  // 200-character line is clipped.
  for (int y = 140; y < 440; ++y) ASSERT_TRUE(same_rgb(pixel(420, y), {0, 0, 0, 255})) << y;
}

}  // namespace
}  // namespace veltrix
