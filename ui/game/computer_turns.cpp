#include <algorithm>

#include "src/storage/game_log.hpp"
#include "ui/game/Game.hpp"

namespace veltrix::ui {

namespace {

// Frames a computer seat waits before each move: long enough for people to
// see the die or the target it chose.
constexpr int THINK_FRAMES = 42;
constexpr int SHOW_TARGET_FRAMES = 36;
constexpr int CHOOSE_FRAMES = 48;

int frames_before(const Move& move) {
  switch (move.kind) {
    case Move::Kind::pick_target: return SHOW_TARGET_FRAMES;
    case Move::Kind::choose: return CHOOSE_FRAMES;
    default: return THINK_FRAMES;
  }
}

}  // namespace

void Game::seat_computers() {
  computers_.assign(static_cast<std::size_t>(match_.seats()), std::nullopt);
  planned_.reset();
  think_frames_ = 0;
  if (!options_.lineup) return;
  for (int seat = 0; seat < match_.seats(); ++seat) {
    const SeatChoice* choice = choice_of(*options_.lineup, match_.player(seat)->name);
    if (choice == nullptr || !choice->computer) continue;
    computers_[static_cast<std::size_t>(seat)].emplace(*choice->computer, computer_seed(seat));
  }
}

std::uint32_t Game::computer_seed(int seat) const {
  // Each computer's own picks replay with the die's seed; the clock's game varies them.
  return options_.dice_seed.value_or(0) * 8 + static_cast<std::uint32_t>(seat) + 1;
}

const ComputerPlayer* Game::computer(int seat) const {
  if (seat < 0 || seat >= static_cast<int>(computers_.size())) return nullptr;
  const auto& slot = computers_[static_cast<std::size_t>(seat)];
  return slot ? &*slot : nullptr;
}

bool Game::computer_turn() const { return !match_.is_over() && computer(match_.turn()) != nullptr; }

ComputerGaze Game::pace_computer() {
  if (!computer_turn() || match_.state() == TurnState::ROLLING) {
    // The die settles by itself; nothing is planned across turns.
    planned_.reset();
    think_frames_ = 0;
    return {};
  }
  ComputerPlayer& player = *computers_[static_cast<std::size_t>(match_.turn())];
  if (!planned_) {
    planned_ = player.next(match_);
    if (!planned_) return {};
    think_frames_ = frames_before(*planned_);
  }
  ComputerGaze gaze;
  gaze.die = planned_->kind == Move::Kind::roll;
  if (planned_->kind == Move::Kind::pick_target) gaze.seat = planned_->seat;
  if (--think_frames_ > 0) return gaze;

  Move move = *planned_;
  planned_.reset();
  Outcome outcome = play(match_, move);
  if (!outcome.accepted()) {
    // Never stall the table: any legal move will do.
    ComputerPlayer any(Skill::easy);
    if (const std::optional<Move> fallback = any.next(match_)) {
      move = *fallback;
      outcome = play(match_, move);
    }
  }
  // The log keeps a roll by the face it rolled.
  const Command kept = move.kind == Move::Kind::roll ? roll_command(match_) : command_of(move);
  if (outcome.accepted()) present(keep(kept, outcome));
  return gaze;
}

}  // namespace veltrix::ui
