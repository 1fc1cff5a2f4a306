/*
 * Keyboard and pad navigation over the arena: a focus ring that moves over the seats that may be
 * picked and then the on-screen buttons, and turns intents into rolls, picks or button presses.
 * FocusRing::items builds the candidate list fresh each time, current() resolves the remembered
 * item against it, step() moves it, and follow() forgets it whenever the round, turn or turn state
 * changes. Game::act calls follow_focus before building the list, so a stale item never carries
 * into a new question.
 */
#include "ui/game/focus.hpp"

#include <algorithm>
#include <array>

#include "src/utils/ring_step.hpp"
#include "ui/game/Game.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/text.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

std::vector<FocusItem> FocusRing::items(const Match& match, const std::vector<PushButton*>& buttons) {
  std::vector<FocusItem> list;
  for (int seat = 0; seat < match.seats(); ++seat) {
    if (match.may_pick(seat)) list.push_back(FocusItem{seat, {}});
  }
  // Buttons follow the seats, with seat -1, and are told apart by their action string.
  for (const PushButton* b : buttons) list.push_back(FocusItem{-1, b->action});
  return list;
}

std::optional<FocusItem> FocusRing::current(const std::vector<FocusItem>& items) const {
  // A remembered item no longer in the list, such as a seat that may not be picked now, falls back
  // to the first item.
  if (focused_ && std::find(items.begin(), items.end(), *focused_) != items.end()) return focused_;
  if (items.empty()) return std::nullopt;
  return items.front();
}

void FocusRing::step(const std::vector<FocusItem>& items, int delta) {
  // The first step only brings the ring up where it is, so nothing is skipped unseen.
  const bool was_shown = shown_;
  shown_ = true;
  if (items.empty()) return;
  const auto n = static_cast<int>(items.size());
  const int from = static_cast<int>(std::find(items.begin(), items.end(), *current(items)) - items.begin());
  const int to = was_shown ? ring_step(from, delta, n) : from;
  focused_ = items[static_cast<std::size_t>(to)];
}

void FocusRing::follow(std::uint64_t question) {
  // A new question clears the remembered item, so current() starts again from the first one.
  if (question != question_) focused_.reset();
  question_ = question;
}

std::vector<FocusItem> Game::focus_items() const { return FocusRing::items(match_, buttons_); }

void Game::pick_seat(int seat) {
  if (seat < 0 || seat >= seats() || !match_.may_pick(seat)) return;
  // A command the table takes is not played here; otherwise the pick is played on the match, kept
  // in the log and presented.
  if (!forwarded(Command{CommandKind::PICK, seat})) present(keep(Command{CommandKind::PICK, seat}, match_.pick_target(seat)));
}

void Game::follow_focus() {
  // Round in the high 32 bits, turn from bit 8, state in the low byte: e.g. round 3, turn 2 gives
  // (3 << 32) | (2 << 8) | state. Turn and state stay apart only while both are below 256.
  const auto question = (static_cast<std::uint64_t>(match_.round()) << 32) |
                        (static_cast<std::uint64_t>(match_.turn()) << 8) | static_cast<std::uint64_t>(match_.state());
  focus_.follow(question);
}

void Game::act(Intent intent) {
  // The set-up screen takes every intent while it is open and may end itself with the result.
  if (setup_) {
    finish_setup(setup_->act(intent));
    return;
  }
  follow_focus();
  const std::vector<FocusItem> items = focus_items();
  switch (intent) {
    // HELP and BACK's overlay close return before show(), so they leave the ring hidden; step()
    // shows it for the moves.
    case Intent::HELP: key_overlay_ = !key_overlay_; return;
    case Intent::BACK:
      if (key_overlay_) {
        key_overlay_ = false;
      } else {
        focus_.step(items, -1);
      }
      return;
    case Intent::NEXT: focus_.step(items, 1); return;
    case Intent::PREVIOUS: focus_.step(items, -1); return;
    case Intent::ROLL: focus_.show(); roll_dice(); return;
    case Intent::CONFIRM: break;
  }
  focus_.show();
  const std::optional<FocusItem> item = focus_.current(items);
  // With nothing to focus, CONFIRM rolls the die instead.
  if (!item) {
    roll_dice();
  } else if (item->seat >= 0) {
    pick_seat(item->seat);
  } else {
    // Pressed as the toolkit reports a click, so the button does exactly what a click does.
    const auto b = std::find_if(buttons_.begin(), buttons_.end(),
                                [&](const PushButton* p) { return p->action == item->action; });
    if (b == buttons_.end()) return;
    SDL_Event press{};
    press.type = UIManager::press_event_type();
    press.user.code = (*b)->id;
    SDL_PushEvent(&press);
  }
}

void Game::draw_focus() const {
  if (screen_ == nullptr) return;
  if (setup_) {
    setup_->draw_focus(screen_);
    return;
  }
  if (!focus_.shown()) return;
  const std::optional<FocusItem> item = focus_.current(focus_items());
  if (!item) return;
  const raster::Paint paint{C_GOLD};
  const ArenaLayout& l = layout_;
  if (item->seat >= 0) {
    const PlayerVisual& t = *tokens_.at(static_cast<std::size_t>(item->seat));
    // Half the token's drawn size plus 10 scaled pixels, so the ring clears the token.
    const int r = static_cast<int>(t.base_size * t.scale / 2) + l.px(10);
    raster::ring(screen_, static_cast<int>(t.pos.x), static_cast<int>(t.pos.y), r, l.px(3), paint);
    return;
  }
  // Every button with the focused action is outlined, 5 scaled pixels outside its rectangle.
  for (const PushButton* b : buttons_) {
    if (b->action != item->action) continue;
    const int m = l.px(5);
    const SDL_Rect r{b->rect.x - m, b->rect.y - m, b->rect.w + 2 * m, b->rect.h + 2 * m};
    raster::rounded_outline(screen_, r, l.px(12), l.px(3), paint);
  }
}

void Game::draw_key_overlay() const {
  if (!key_overlay_ || screen_ == nullptr) return;
  struct Row {
    const char* keys;
    const char* does;
  };
  static constexpr std::array<Row, 10> ROWS{{
      {"Space, Enter / A", "roll the die"},
      {"Tab, arrows / d-pad, stick", "move the focus ring"},
      {"Enter / A", "pick the seat or button in the ring"},
      {"1 - 8", "pick that seat"},
      {"Esc / B", "close this, or step the ring back"},
      {"F1 / Start", "show or hide these keys"},
      {"F11, Alt+Enter", "full screen"},
      {"M", "sound on or off"},
      {"S (before the first roll)", "choose the seats"},
      {"mouse", "click the die, a token or a button"},
  }};
  const ArenaLayout& l = layout_;
  const TextFont title = scaled(TextFont{"Verdana", 18, true}, l.scale);
  const TextFont body = scaled(TextFont{"Verdana", 13, false}, l.scale);
  const int w = l.px(520);
  // 70 px of title and margin plus 26 px per row: 330 px at scale 1 for the ten rows.
  const int h = l.px(70 + static_cast<int>(ROWS.size()) * 26);
  const SDL_Rect panel{l.cx - w / 2, l.cy - h / 2, w, h};
  draw_rounded_rect(screen_, Colour(20, 22, 32), panel, l.px(12), 235);
  raster::rounded_outline(screen_, panel, l.px(12), l.px(2), raster::Paint{C_ACCENT});
  draw_text(screen_, "KEYS", title, C_GOLD, panel.x + w / 2, panel.y + l.px(24), Anchor::Centre);
  for (std::size_t i = 0; i < ROWS.size(); ++i) {
    const int y = panel.y + l.px(52 + static_cast<int>(i) * 26);
    draw_text(screen_, ROWS[i].keys, body, C_ACCENT, panel.x + l.px(24), y);
    draw_text(screen_, ROWS[i].does, body, C_TEXT_MAIN, panel.x + l.px(250), y);
  }
}

}  // namespace veltrix::ui
