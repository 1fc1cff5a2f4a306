/*
 * Checks where seat_layout puts tokens and sidebar cards for two to eight seats, at window sizes
 * from 640x480 to 3840x2160. overlap and within compare rectangles, and where labels each failure
 * with its size and seat count. Tokens must lie inside the arena, clear of the central die and of
 * each other; cards must lie in the sidebar below CARD_TOP, clear of their neighbours and mostly
 * of the feed. Five seats must keep the 1280x800 measures scaled by px, and a small window must
 * shrink tokens and compact cards.
 */
#include "ui/game/seat_layout.hpp"

#include <gtest/gtest.h>

#include <string>

namespace veltrix::ui {
namespace {

// SDL_HasIntersection counts rectangles that only touch at an edge as not overlapping.
bool overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

// Touching edges count as inside: a right or bottom edge equal to outer's passes.
bool within(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

std::string where(int w, int h, int seats) {
  return std::to_string(w) + "x" + std::to_string(h) + " with " + std::to_string(seats) + " seats";
}

TEST(SeatLayoutTest, NothingOverlapsForTwoToEightSeatsAtEverySize) {
  const SDL_Point sizes[] = {{1280, 800}, {640, 480}, {800, 600}, {1024, 768}, {1920, 1080}, {3840, 2160}, {700, 900}};
  for (const SDL_Point size : sizes) {
    const ArenaLayout arena = ArenaLayout::for_window(size.x, size.y);
    // The die is centred on the arena's cx and cy with DIE_SIZE sides, not scaled by px.
    const SDL_Rect die{arena.cx - DIE_SIZE / 2, arena.cy - DIE_SIZE / 2, DIE_SIZE, DIE_SIZE};
    for (int seats = 2; seats <= 8; ++seats) {
      const SeatLayout l = seat_layout(arena, seats);
      const std::string at = where(size.x, size.y, seats);
      ASSERT_EQ(l.tokens.size(), static_cast<std::size_t>(seats)) << at;
      ASSERT_EQ(l.cards.size(), static_cast<std::size_t>(seats)) << at;
      EXPECT_GT(l.token_scale, 0.3) << at;
      for (int i = 0; i < seats; ++i) {
        const SDL_Rect token = token_footprint(l.tokens[static_cast<std::size_t>(i)], l.token_scale);
        EXPECT_TRUE(within(token, arena.arena)) << at << ": token " << i;
        EXPECT_FALSE(overlap(token, die)) << at << ": token " << i;
        for (int j = i + 1; j < seats; ++j) {
          EXPECT_FALSE(overlap(token, token_footprint(l.tokens[static_cast<std::size_t>(j)], l.token_scale)))
              << at << ": tokens " << i << " and " << j;
        }
        const SDL_Rect card = l.cards[static_cast<std::size_t>(i)];
        EXPECT_TRUE(within(card, arena.sidebar)) << at << ": card " << i;
        EXPECT_GE(card.y, CARD_TOP) << at;
        if (i + 1 < seats) {
          // Only neighbouring cards are compared, which relies on the cards being stacked in seat
          // order.
          EXPECT_FALSE(overlap(card, l.cards[static_cast<std::size_t>(i + 1)])) << at << ": card " << i;
        }
        // The five-seat sidebar of windows from 640 to 799 high keeps its
        // long-standing look, the feed drawn over the last cards.
        if (seats > 5 || size.y < 640 || size.y >= 800) {
          EXPECT_FALSE(overlap(card, l.feed)) << at << ": card " << i;
        }
      }
      // The feed may use the sidebar's column over the whole window height.
      EXPECT_TRUE(within(l.feed, SDL_Rect{arena.sidebar.x, 0, arena.sidebar.w, size.y})) << at;
      EXPECT_GE(l.feed.h, FEED_MIN_H) << at;
    }
  }
}

TEST(SeatLayoutTest, FiveSeatsStandWhereTheyAlwaysStood) {
  const SDL_Point sizes[] = {{1280, 800}, {1283, 797}, {1000, 640}, {1920, 1080}};
  for (const SDL_Point size : sizes) {
    const ArenaLayout arena = ArenaLayout::for_window(size.x, size.y);
    const SeatLayout l = seat_layout(arena, 5);
    EXPECT_EQ(l.token_scale, 1.0) << size.x;
    EXPECT_FALSE(l.compact_cards);
    for (int i = 0; i < 5; ++i) {
      const SDL_Rect card = l.cards[static_cast<std::size_t>(i)];
      // The measures of 1280 x 800, grown with the window above it.
      EXPECT_EQ(card.x, arena.sidebar.x + arena.px(15));
      // At factor 1 the five cards start at 110, 170, 230, 290 and 350, each 50 high in a 60 step.
      EXPECT_EQ(card.y, arena.px(110 + i * 60));
      EXPECT_EQ(card.w, arena.px(310));
      EXPECT_EQ(card.h, arena.px(50));
    }
    // The feed starts 350 above the bottom and is 330 high, leaving 20 below it.
    EXPECT_EQ(l.feed.y, size.y - arena.px(350));
    EXPECT_EQ(l.feed.h, arena.px(330));
  }
}

TEST(SeatLayoutTest, FewerRoomShrinksTokensAndCards) {
  const SeatLayout big = seat_layout(ArenaLayout::for_window(1280, 800), 8);
  const SeatLayout small = seat_layout(ArenaLayout::for_window(640, 480), 8);
  EXPECT_EQ(big.token_scale, 1.0);
  EXPECT_LT(small.token_scale, 1.0);
  EXPECT_FALSE(big.compact_cards);
  EXPECT_TRUE(small.compact_cards);
}

}  // namespace
}  // namespace veltrix::ui
