/*
 * Checks the arithmetic from window size to layout: scale_for_window stays 1.0 up to 1280 by 800
 * and grows above it, for_window builds the sidebar and centre from that factor or a forced one,
 * and parse_scale takes plain numbers such as 0.5 to 8 but refuses empty, zero, out-of-range,
 * suffixed, signed and non-finite text.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ui/game/layout.hpp"

namespace veltrix {
namespace {

TEST(LayoutTest, TheFactorGrowsOnlyAbove1280By800) {
  // The cases fit the smaller of w/1280 and h/800, never below 1: 1920x1080 gives min(1.5, 1.35) =
  // 1.35, and 1283x797 stays 1.0 because its height is under 800.
  const struct {
    int w, h;
    double scale;
  } cases[] = {
      {640, 480, 1.0},    {1000, 640, 1.0},   {1280, 800, 1.0},  {1283, 797, 1.0}, {1920, 1080, 1.35},
      {2560, 1600, 2.0},  {3840, 2160, 2.7},  {3840, 1600, 2.0}, {1600, 2400, 1.25},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ui::scale_for_window(c.w, c.h), c.scale) << c.w << "x" << c.h;
    const ui::ArenaLayout l = ui::ArenaLayout::for_window(c.w, c.h);
    EXPECT_DOUBLE_EQ(l.scale, c.scale);
    EXPECT_EQ(l.sidebar.w, l.px(ui::SIDEBAR_W)) << c.w << "x" << c.h;
    EXPECT_EQ(l.sidebar.x + l.sidebar.w, c.w);
  }
}

TEST(LayoutTest, AtFactorOneEveryMeasureIsItself) {
  const ui::ArenaLayout l = ui::ArenaLayout::for_window(1280, 800);
  for (const int v : {0, 1, 2, 3, 15, 90, 340, 1280}) EXPECT_EQ(l.px(v), v);
  // At 1280x800 the sidebar is 340 wide, starting at 940; cx 470 is half of 940, and cy 400 is
  // half the height.
  EXPECT_EQ(l.sidebar.x, 940);
  EXPECT_EQ(l.cx, 470);
  EXPECT_EQ(l.cy, 400);
}

TEST(LayoutTest, AForcedFactorWinsOverTheWindowsOwn) {
  const ui::ArenaLayout l = ui::ArenaLayout::for_window(1280, 800, 2.0);
  EXPECT_DOUBLE_EQ(l.scale, 2.0);
  EXPECT_EQ(l.sidebar.w, 680);
  EXPECT_DOUBLE_EQ(ui::ArenaLayout::for_window(3840, 2160, 1.0).scale, 1.0);
}

TEST(LayoutTest, ScaleSettingsAreReadStrictly) {
  const struct {
    const char* text;
    std::optional<double> scale;
  } cases[] = {
      {"2", 2.0},        {"1.5", 1.5},      {"0.5", 0.5},          {"8", 8.0},     {nullptr, std::nullopt},
      {"", std::nullopt}, {"0", std::nullopt}, {"0.4", std::nullopt}, {"9", std::nullopt}, {"2x", std::nullopt},
      {"-2", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {" ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::parse_scale(c.text), c.scale) << (c.text ? c.text : "(unset)");
  }
}

}  // namespace
}  // namespace veltrix
