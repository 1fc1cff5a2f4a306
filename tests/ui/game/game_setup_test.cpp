/*
 * Checks a fresh ui::Game built by GameTest with default options. It covers the opening state, the
 * layout at two window sizes and at a too-small one, where result buttons go, and a pass through
 * frame with queued SDL events.
 */
#include <gtest/gtest.h>

#include "support/game_fixture.hpp"
#include "ui/player_profiles/player_profiles.hpp"

namespace veltrix {
namespace {


using SetUpTest = testing::GameTest;

bool same_rect(SDL_Rect a, SDL_Rect b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST_F(SetUpTest, NewGameStartsAtRoundOneWithSeatZero) {
  EXPECT_EQ(game->match().round(), 1);
  EXPECT_EQ(game->match().turn(), 0);
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
  EXPECT_EQ(game->match().prompt(), "WELCOME");
  EXPECT_EQ(game->match().sub_prompt(), "Click the Dice to Start");
  EXPECT_EQ(feed(), (std::vector<std::string>{"System Ready. Game Initialized."}));
  // Fifty background particles exist before any frame has run.
  EXPECT_EQ(game->effects().bg_particles.size(), 50u);
  EXPECT_EQ(game->last_voiced_seat(), 0);

  ASSERT_EQ(game->seats(), 5);
  std::vector<std::string> names;
  for (int seat = 0; seat < 5; ++seat) {
    // Each token holds the same player reference as its seat's slot in the registry. The names are
    // sorted before comparison, so the check does not depend on which seat each one landed in.
    EXPECT_EQ(token(seat).player, (*Player::player_arrangement)[static_cast<std::size_t>(seat)]);
    EXPECT_EQ(token(seat).display_name, ui::PLAYER_PROFILES.at(seat).name);
    names.push_back(token(seat).player->name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Dribbon", "ORLENA", "PELUNA", "TAVEK", "ZOLT"}));
  EXPECT_EQ(IngameRankService::get_ranks_list().size(), 5u);
}

TEST_F(SetUpTest, LayoutAtTwoSizes) {
  // At 1280 × 800 the sidebar takes the right 340 px, leaving the arena 940 wide, centred at (470,
  // 400). The radius 280, like 210 at the smaller size, is 0.35 of the arena height. The 110 px
  // die is centred on the middle: 470 − 55 = 415.
  EXPECT_TRUE(same_rect(game->arena_layout().sidebar, {940, 0, 340, 800}));
  EXPECT_TRUE(same_rect(game->arena_layout().arena, {0, 0, 940, 800}));
  EXPECT_EQ(game->arena_layout().cx, 470);
  EXPECT_EQ(game->arena_layout().cy, 400);
  EXPECT_DOUBLE_EQ(game->arena_layout().radius, 280.0);
  EXPECT_TRUE(same_rect(game->die().rect, {415, 345, 110, 110}));
  EXPECT_TRUE(same_rect(game->feed().rect, {960, 450, 300, 330}));
  EXPECT_NEAR(token(0).pos.x, 470.0, 1e-9);
  EXPECT_NEAR(token(0).pos.y, 120.0, 1e-9);

  game->feed().add("kept across the resize", ui::C_TEXT_MAIN);
  // At 1000 × 600 the arena is 1000 − 340 = 660 wide, with its centre at (330, 300). Token 0's
  // rect follows from 330 − 60 = 270 and 300 − 210 − 60 = 30.
  game->layout(1000, 600);
  EXPECT_TRUE(same_rect(game->arena_layout().sidebar, {660, 0, 340, 600}));
  EXPECT_EQ(game->arena_layout().cx, 330);
  EXPECT_EQ(game->arena_layout().cy, 300);
  EXPECT_DOUBLE_EQ(game->arena_layout().radius, 210.0);
  // Below 640 pixels the feed shortens to stay clear of the five cards.
  EXPECT_TRUE(same_rect(game->feed().rect, {680, 410, 300, 170}));
  // Two lines are the start-up line plus the added one, showing that relayout keeps the messages.
  EXPECT_EQ(feed().size(), 2u);
  EXPECT_TRUE(same_rect(token(0).rect, {270, 30, 120, 120}));
}

TEST_F(SetUpTest, LayoutClampsANarrowWindow) {
  // A 200 px window is narrower than the 340 px sidebar, so the arena width and radius are clamped
  // to 0 rather than going negative.
  game->layout(200, 100);
  EXPECT_EQ(game->arena_layout().arena.w, 0);
  EXPECT_EQ(game->arena_layout().radius, 0.0);
  game->draw_frame();  // must not fault with an empty arena
}

TEST_F(SetUpTest, ButtonRowsAndResize) {
  MAX_ROUNDS = 1;
  // One round only, so the later RECOVER rolls end the game. Two 180 px buttons with a 15 px gap
  // span 375 px centred on x 470, which starts them at 283. A lone button starts at 470 − 90 =
  // 380.
  roll(ActiveFace::POWER_MOVE);  // two choices
  ASSERT_EQ(game->buttons().size(), 2u);
  EXPECT_TRUE(same_rect(game->buttons()[0]->rect, {283, 500, 180, 42}));
  EXPECT_TRUE(same_rect(game->buttons()[1]->rect, {478, 500, 180, 42}));
  game->layout(1000, 600);
  EXPECT_EQ(game->buttons()[0]->rect.x, 283);  // a resize does not move shown buttons
  game->layout(1280, 800);
  press("vp_3");
  for (int seat = 1; seat < 5; ++seat) roll(ActiveFace::RECOVER);  // the game ends: one button
  ASSERT_EQ(game->buttons().size(), 1u);
  EXPECT_TRUE(same_rect(game->buttons()[0]->rect, {380, 500, 180, 42}));
  // The toolkit holds only the one shown button, so the two earlier choice buttons were removed
  // from it.
  EXPECT_EQ(game->toolkit().buttons().size(), 1u);
}

TEST_F(SetUpTest, FramesRunThroughTheLoop) {
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  ASSERT_EQ(SDL_PushEvent(&click), 1);
  // The press is judged by the frame's pointer position, on the die.
  EXPECT_TRUE(game->frame(SDL_Point{470, 400}));
  EXPECT_EQ(game->match().state(), TurnState::ROLLING);
  // A roll takes 40 updates, so 45 frames is enough for the state to leave ROLLING.
  for (int i = 0; i < 45 && game->match().state() == TurnState::ROLLING; ++i) game->frame(SDL_Point{0, 0});
  EXPECT_NE(game->match().state(), TurnState::ROLLING);

  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 1000;
  resize.window.data2 = 700;
  SDL_PushEvent(&resize);
  game->frame(SDL_Point{0, 0});
  // The queued resize is applied within the frame: 1000 − 340 = 660.
  EXPECT_EQ(game->arena_layout().sidebar.x, 660);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // frame returns false once it handles SDL_QUIT.
  EXPECT_FALSE(game->frame(SDL_Point{0, 0}));
}

}  // namespace
}  // namespace veltrix
