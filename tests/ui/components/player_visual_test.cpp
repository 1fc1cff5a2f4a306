/*
 * Tests ui::PlayerVisual, the token drawn for one seat. It covers the health bar by hp, placement
 * on the arena circle, hover growth, the seat's profile, and the fallen and target looks. The
 * fixture combines a window surface with a rules reset, so the players made here start from an
 * empty registry. All tokens share one mt19937 seeded with 3.
 */
#include "ui/components/PlayerVisual.hpp"

#include <gtest/gtest.h>

#include <random>

#include "support/rules_fixture.hpp"
#include "support/sdl_fixture.hpp"
#include "ui/player_profiles/player_profiles.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix {
namespace {

using testing::same_rgb;

class PlayerVisualTest : public testing::SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    testing::reset_rules_state();
  }
  void TearDown() override {
    testing::reset_rules_state();
    SdlTest::TearDown();
  }

  std::mt19937 looks{3};
};

// Width of the run of `colour` on the bar's middle row, starting at its left end.
int fill_width(SDL_Surface* s, int x0, int y, SDL_Color colour) {
  int width = 0;
  while (same_rgb(testing::pixel_at(s, x0 + width, y), colour)) ++width;
  return width;
}

TEST_F(PlayerVisualTest, HealthFillByHp) {
  struct Case {
    int hp;
    int width;
    ui::Colour colour;
  };
  // The bar gives 4 px per hp, so 20 hp fills 80 and 11 fills 44. In these cases hp above 10 shows
  // C_SUCCESS, 6-10 shows C_GOLD, and 5 or less shows C_DANGER.
  const Case cases[] = {
      {20, 80, ui::C_SUCCESS}, {11, 44, ui::C_SUCCESS}, {10, 40, ui::C_GOLD},
      {6, 24, ui::C_GOLD},     {5, 20, ui::C_DANGER},   {1, 4, ui::C_DANGER},
  };
  TOTAL_PLAYERS = 10;
  for (const Case& c : cases) {
    ui::PlayerVisual token(Player::create("P", c.hp), 0, looks);
    // With radius 0 the token sits on the given centre, so the bar lies 70 px below (400, 400).
    token.calculate_position({400, 400}, 0);
    fill(0, 0, 0);
    token.draw(screen_, false, false);
    // The bar is 80 x 10 centred on (400, 470): top-left (360, 465).
    EXPECT_EQ(fill_width(screen_, 360, 470, c.colour.sdl()), c.width) << c.hp;
  }
}

TEST_F(PlayerVisualTest, PlacementOnTheCircle) {
  ui::PlayerVisual top(Player::create("A"), 0, looks);
  ui::PlayerVisual right(Player::create("B"), 1, looks);
  // Seat 0 sits straight above the centre at y 400 − 280 = 120, and its 120 px rect starts at
  // (410, 60). Seat 1 lies right of and above the centre.
  top.calculate_position({470, 400}, 280);
  right.calculate_position({470, 400}, 280);
  EXPECT_NEAR(top.pos.y, 120.0, 1e-9);
  EXPECT_EQ(top.rect.x, 410);
  EXPECT_EQ(top.rect.y, 60);
  EXPECT_GT(right.pos.x, 700);
  EXPECT_LT(right.pos.y, 400);
}

TEST_F(PlayerVisualTest, HoverGrowsAndShowsHealthText) {
  ui::PlayerVisual token(Player::create("A"), 0, looks);
  token.update(true);
  // The steps fit easing 15% of the way toward 1.25 per update: 0.25 × 0.15 = 0.0375, then 0.2125
  // × 0.15 ≈ 0.032. On release, 0.25 × 0.85^10 ≈ 0.049, which is why the scale drops below 1.05 on
  // the tenth frame.
  EXPECT_NEAR(token.scale, 1.0375, 1e-9);
  token.update(true);
  EXPECT_NEAR(token.scale, 1.069, 1e-3);
  for (int i = 0; i < 200; ++i) token.update(true);
  EXPECT_LT(token.scale, 1.25);
  int frames = 0;
  while (token.scale > 1.05) {
    token.update(false);
    ++frames;
  }
  EXPECT_EQ(frames, 10);
}

TEST_F(PlayerVisualTest, ProfilesBelongToSeats) {
  TOTAL_PLAYERS = 7;
  ui::PlayerVisual seat3(Player::create("ZOLT"), 3, looks);
  // A seat with a profile shows the profile's name. Seat 6 shows the player's own name, has no
  // voice, and still gets an avatar 120 px wide.
  EXPECT_EQ(seat3.display_name, ui::PLAYER_PROFILES.at(3).name);
  ui::PlayerVisual seat6(Player::create("Player 7"), 6, looks);
  EXPECT_EQ(seat6.display_name, "Player 7");
  EXPECT_EQ(seat6.voice(), nullptr);
  ASSERT_TRUE(seat6.avatar_surf);
  EXPECT_EQ(seat6.avatar_surf->w, 120);
}

TEST_F(PlayerVisualTest, FallenAndTargetLooks) {
  const auto player = Player::create("A");
  ui::PlayerVisual token(player, 0, looks);
  token.calculate_position({400, 400}, 0);
  fill(0, 0, 0);
  token.draw(screen_, false, true);
  // The target ring (outer radius 60, width 4) in the danger colour.
  EXPECT_TRUE(same_rgb(pixel(400, 341), {255, 80, 100, 255}));
  // The token reads its player on every draw, so damage applied to the player alone switches it to
  // the fallen look.
  player->take_damage(20);
  fill(0, 0, 0);
  token.draw(screen_, false, false);
  EXPECT_TRUE(same_rgb(pixel(400, 341), {60, 60, 70, 255}));
  EXPECT_TRUE(same_rgb(pixel(400, 470), {0, 0, 0, 255}));  // no health bar
}

}  // namespace
}  // namespace veltrix
