/*
 * Paints one frame of the arena onto the screen surface: the backdrop, then either the set-up
 * screen alone or the sidebar, connector, die, tokens, banner, prompts, round pill, seat cards,
 * log feed and particles, in that stacking order. draw_frame_in_bands works out the prompt texts
 * once and hands a closure to draw_in_bands, which runs the whole scene for the surface band by
 * band. Every method here is const and only reads the match, layout, tokens and seat layout.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "ui/game/Game.hpp"
#include "ui/theme/bands.hpp"
#include "ui/theme/frame_ticks.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/text.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

namespace {

const TextFont FONT_BIG{"Consolas", 32, true};
const TextFont FONT_SMALL{"Consolas", 14, false};
const TextFont FONT_PARTICLE{"Arial", 20, true};
const TextFont FONT_CARD_NAME{"Verdana", 13, true};

double ticks() { return static_cast<double>(frame_ticks()); }

}  // namespace

void Game::draw_frame(bool with_buttons) const { draw_frame_in_bands(BAND_BYTES, with_buttons); }

void Game::draw_frame_in_bands(int band_bytes, bool with_buttons) const {
  // Computed before banding so every run of the closure shares the same texts.
  const FrameTexts texts = frame_texts();
  draw_in_bands(screen_, band_bytes, [this, &texts, with_buttons] {
    draw_scene(texts);
    if (with_buttons) manager_->draw_ui(screen_);
  });
}

Game::FrameTexts Game::frame_texts() const {
  // Without a network table the match gives the sub-prompt and no seat gets a note, so
  // draw_status_cards draws none.
  if (!table_) return FrameTexts{match_.sub_prompt(), {}};
  return FrameTexts{table_prompt(), table_seat_notes()};
}

void Game::draw_scene(const FrameTexts& texts) const {
  // The sidebar's glass is laid only when the arena shows; the set-up screen draws over a bare
  // backdrop and nothing of the arena follows it.
  effects_.draw_backdrop(screen_, layout_, !setup_);
  if (setup_) {
    setup_->draw(screen_);
    return;
  }
  draw_sidebar();
  if (!match_.is_over()) draw_connector();
  if (dice_) dice_->draw(screen_);
  draw_tokens();
  effects_.draw_banner(screen_, layout_);
  draw_prompts(texts.sub_prompt);
  draw_round_pill();
  draw_status_cards(texts.seat_notes);
  if (log_feed_) log_feed_->draw(screen_);
  effects_.draw_particles(screen_, layout_);
}

// The sidebar's glass comes with the backdrop.
void Game::draw_sidebar() const {
  raster::line(screen_, layout_.sidebar.x, layout_.px(90), layout_.w, layout_.px(90), layout_.px(1),
               raster::Paint{C_LINE});
  if (table_) draw_table_address();
}

void Game::draw_connector() const {
  if (tokens_.empty()) return;
  // Indexed by the turn's seat, so tokens_ must hold one token per seat in seat order.
  const PlayerVisual& active = *tokens_[static_cast<std::size_t>(match_.turn())];
  const int tx = static_cast<int>(active.pos.x);
  const int ty = static_cast<int>(active.pos.y);
  if (active.alive()) {
    // Pulses between alpha 50 and 150 with a period of about 1257 ticks (2π / 0.005); a fallen
    // player's line is thin, dark and steady instead.
    const int alpha = 100 + static_cast<int>(std::sin(ticks() * 0.005) * 50);
    raster::line(screen_, layout_.cx, layout_.cy, tx, ty, layout_.px(3),
                 raster::Paint{C_ACCENT, alpha, raster::Mode::Blend});
  } else {
    raster::line(screen_, layout_.cx, layout_.cy, tx, ty, layout_.px(2), raster::Paint{Colour(30, 30, 35)});
  }
}

void Game::draw_tokens() const {
  for (const auto& token : tokens_) token->draw(screen_, token->idx == match_.turn(), match_.is_target(token->idx));
}

void Game::draw_prompts(const std::string& sub_prompt) const {
  const ArenaLayout& l = layout_;
  draw_text(screen_, match_.prompt(), scaled(FONT_BIG, l.scale), C_TEXT_MAIN, l.sidebar.x + l.px(20), l.px(20));
  draw_text(screen_, sub_prompt, scaled(FONT_SMALL, l.scale), C_ACCENT,
            l.sidebar.x + l.px(20), l.px(56));
}

void Game::draw_round_pill() const {
  const ArenaLayout& l = layout_;
  // Same x and width as the seats button, whose rectangle starts at px(58), just under this pill's
  // bottom at px(53).
  const SDL_Rect pill{l.w - l.px(100), l.px(25), l.px(80), l.px(28)};
  draw_rounded_rect(screen_, Colour(30, 32, 40), pill, l.px(8));
  draw_text(screen_, "RND " + std::to_string(match_.round()), scaled(FONT_PARTICLE, l.scale), C_GOLD,
            pill.x + pill.w / 2, pill.y + pill.h / 2, Anchor::Centre);
}

void Game::draw_status_cards(const std::vector<std::string>& seat_notes) const {
  const ArenaLayout& l = layout_;
  const bool compact = seat_layout_.compact_cards;
  for (std::size_t i = 0; i < tokens_.size() && i < seat_layout_.cards.size(); ++i) {
    const PlayerVisual& token = *tokens_[i];
    const SDL_Rect card = seat_layout_.cards[i];
    if (token.idx == match_.turn()) {
      draw_rounded_rect(screen_, C_ACCENT,
                        SDL_Rect{card.x - l.px(2), card.y - l.px(2), card.w + l.px(4), card.h + l.px(4)}, l.px(8));
    }
    const bool alive = token.alive();
    draw_rounded_rect(screen_, alive ? Colour(40, 42, 55, 180) : Colour(20, 20, 25, 100), card, l.px(8));
    // A low card puts the name and the bar closer together and the badge smaller.
    const int name_y = compact ? card.y + std::max(0, (card.h - l.px(24)) / 2) : card.y + l.px(8);
    const int bar_y = compact ? card.y + card.h - l.px(8) : card.y + l.px(30);
    draw_text(screen_, token.display_name, scaled(FONT_CARD_NAME, l.scale), alive ? C_TEXT_MAIN : C_TEXT_DIM,
              card.x + l.px(12), name_y);
    const SDL_Rect bar{card.x + l.px(12), bar_y, l.px(180), l.px(compact ? 5 : 8)};
    draw_rounded_rect(screen_, Colour(20, 20, 30), bar, l.px(4));
    if (alive) {
      // Clamped at zero so negative hp draws an empty bar; e.g. 4 of 10 hp gives 0.4, not above
      // 0.4, so the danger colour, while 5 of 10 shows green.
      const double fraction = std::max(0.0, static_cast<double>(token.hp()) / token.max_hp());
      const int width = static_cast<int>(bar.w * fraction);
      draw_rounded_rect(screen_, fraction > 0.4 ? C_SUCCESS : C_DANGER, SDL_Rect{bar.x, bar.y, width, bar.h}, l.px(4));
    }
    // A compact badge fits the card's height, at least radius 4; e.g. a 20 px card gives radius 8
    // and a font size of 8.
    const int radius = compact ? std::max(4, card.h / 2 - 2) : l.px(16);
    const int bx = card.x + l.px(275);
    const int by = card.y + card.h / 2;
    raster::disc(screen_, bx, by, radius, raster::Paint{Colour(50, 45, 20)});
    raster::ring(screen_, bx, by, radius, l.px(2), raster::Paint{C_GOLD});
    const TextFont badge_font = compact ? TextFont{"Arial", std::max(8, radius), true} : scaled(FONT_PARTICLE, l.scale);
    draw_text(screen_, std::to_string(token.vp()), badge_font, C_GOLD, bx, by, Anchor::Centre);
    // Notes are looked up by the token's seat, not the card's place, and only seats the notes list
    // covers get one.
    if (const auto seat = static_cast<std::size_t>(token.idx); seat < seat_notes.size()) {
      draw_seat_note(seat_notes[seat], card);
    }
  }
}

}  // namespace veltrix::ui
