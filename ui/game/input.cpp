/*
 * Routes mouse clicks and toolkit button presses to match commands, runs the per-frame updates,
 * and shows each outcome. A command goes through `forwarded` first; only when that declines is it
 * played on the local match. Its outcome then passes through `keep` to `present`, which draws its
 * effects and calls `show_options`. That call rebuilds the button row only when the offered
 * options change.
 */
#include <algorithm>

#include "ui/game/Game.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix::ui {

namespace {

constexpr int BUTTON_W = 180;
constexpr int BUTTON_H = 42;
constexpr int BUTTON_GAP = 15;

bool inside(const SDL_Rect& r, int x, int y) {
  const SDL_Point p{x, y};
  return SDL_PointInRect(&p, &r) == SDL_TRUE;
}

Colour colour_of(Tone tone) {
  switch (tone) {
    case Tone::MAIN: return C_TEXT_MAIN;
    case Tone::DIM: return C_TEXT_DIM;
    case Tone::SUCCESS: return C_SUCCESS;
    case Tone::DANGER: return C_DANGER;
    case Tone::GOLD: return C_GOLD;
    case Tone::PURPLE: return C_PURPLE;
  }
  return C_TEXT_MAIN;
}

}  // namespace

void Game::handle_input(const SDL_Event& event, int mx, int my) {
  // A game played back takes its commands from its log only.
  if (input_closed()) return;
  if (setup_) {
    finish_setup(setup_->handle(event));
    return;
  }
  // The pressed button's id arrives in `event.user.code`.
  if (event.type == UIManager::press_event_type()) {
    // A press of a button that is no longer shown (destroyed earlier in the
    // same batch of events) is ignored.
    const auto pressed = std::find_if(buttons_.begin(), buttons_.end(),
                                      [&](const PushButton* b) { return b->id == event.user.code; });
    if (pressed == buttons_.end()) {
      // Not an option button, so it may be a saving button or the seats button.
      if (!press_saving_button(event.user.code)) press_seats_button(event.user.code);
      return;
    }
    const std::optional<Option> option = option_from_action_id((*pressed)->action);
    if (!option) return;
    if (*option == Option::RESTART) {
      // Restarting is refused while watching a live game or hosting a table.
      if (!options_.live_send && !table_) restart_game();
    } else if (forwarded(Command{CommandKind::CHOOSE, static_cast<int>(*option)})) {
    } else if (!computer_turn()) {
      present(keep(Command{CommandKind::CHOOSE, static_cast<int>(*option)}, match_.choose(*option)));
    }
    return;
  }
  // A computer seat's moves are its own; people watch them.
  if (event.type != SDL_MOUSEBUTTONDOWN || computer_turn()) return;
  if (dice_ && inside(dice_->rect, mx, my)) {
    if (forwarded(Command{CommandKind::ROLL})) return;
    const Outcome rolled = match_.roll();
    // A refused roll falls through, so the same click may still pick a token under the die.
    if (rolled.accepted()) {
      present(keep(roll_command(match_), rolled));
      return;
    }
  }
  // Only the first seat whose token holds the point is tried.
  for (int seat = 0; seat < seats(); ++seat) {
    if (inside(token(seat).rect, mx, my) && match_.may_pick(seat)) {
      if (forwarded(Command{CommandKind::PICK, seat})) break;
      present(keep(Command{CommandKind::PICK, seat}, match_.pick_target(seat)));
      break;
    }
  }
}

void Game::update(int mx, int my) {
  // The game waits, computers too, while the seats are being chosen.
  if (setup_) return;
  serve_table();
  advance_playback();
  const ComputerGaze gaze = pace_computer();
  if (dice_) {
    // The die reports true once, when its roll has settled. It is highlighted by the computer's
    // gaze or by the pointer.
    const bool finished = dice_->update(gaze.die || inside(dice_->rect, mx, my));
    if (finished) present(keep(Command{CommandKind::FINISH}, match_.finish_roll()));
  }
  for (auto& token : tokens_) token->update(gaze.seat == token->idx || inside(token->rect, mx, my));
}

void Game::advance_effects() {
  effects_.advance(layout_);
  if (log_feed_) log_feed_->advance();
}

void Game::roll_dice(std::optional<Face> face) {
  if (!face && forwarded(Command{CommandKind::ROLL})) return;
  const Outcome rolled = face ? match_.roll(*face) : match_.roll();
  present(keep(roll_command(match_), rolled));
}

void Game::present(const Outcome& outcome) {
  // A refused outcome changes nothing on screen, not even the buttons.
  if (!outcome.accepted()) return;
  if (outcome.rolled) dice_->roll(*outcome.rolled);
  if (outcome.banner) effects_.show_banner(outcome.banner->text, colour_of(outcome.banner->tone));
  for (const FeedLine& line : outcome.feed) log_feed_->add(line.text, colour_of(line.tone));
  for (const FloatingText& text : outcome.floats) {
    effects_.add_particle(token(text.seat).pos, text.text, colour_of(text.tone));
  }
  if (outcome.turn_began) {
    dice_->val = 6;
    play_voice(*outcome.turn_began);
  }
  show_options();
}

void Game::show_options() {
  const std::vector<Option> offered = match_.offered_options();
  // Two-range `std::equal` also compares lengths, so the buttons are kept only when the same
  // options come in the same order.
  const bool shown = std::equal(offered.begin(), offered.end(), buttons_.begin(), buttons_.end(),
                                [](Option o, const PushButton* b) { return b->action == action_id(o); });
  show_saving_buttons();
  show_seats_button();
  // The saving and seats buttons are refreshed even when the option row is unchanged.
  if (shown) return;
  clear_buttons();
  const int n = static_cast<int>(offered.size());
  for (int i = 0; i < n; ++i) {
    const Option option = offered[static_cast<std::size_t>(i)];
    PushButton* button = manager_->create_button(button_rect(i, n), label(option));
    button->action = std::string(action_id(option));
    buttons_.push_back(button);
  }
}

SDL_Rect Game::button_rect(int i, int n) const {
  const int bw = layout_.px(BUTTON_W);
  const int gap = layout_.px(BUTTON_GAP);
  // With n = 3 at scale 1, row_w = 3*180 + 2*15 = 570, so the buttons start at cx-285, cx-90 and
  // cx+105, each 100 below the centre.
  const int row_w = n * bw + (n - 1) * gap;
  const int start_x = layout_.cx - row_w / 2;
  return SDL_Rect{start_x + i * (bw + gap), layout_.cy + layout_.px(100), bw, layout_.px(BUTTON_H)};
}

void Game::clear_buttons() {
  // Every button is destroyed before the vector is cleared, so no stale pointer stays behind.
  for (PushButton* button : buttons_) manager_->destroy_button(button);
  buttons_.clear();
}

}  // namespace veltrix::ui
