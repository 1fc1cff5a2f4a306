/*
 * Writes a match's accepted commands into a store as play goes. started and resumed set the game
 * number, the kept count and the waiting commands afresh. record creates the stored game on its
 * first roll, writes rolls at once, holds other commands until a turn begins or the match ends,
 * and finishes the game when it is over. Any StoreError drops the store, so later calls write
 * nothing.
 */
#include "src/storage/game_recorder.hpp"

namespace veltrix {

std::string saving_off_line(const std::string& reason) {
  return "Saving is off: " + reason + ". The game plays on without saving.";
}

GameRecorder::GameRecorder(std::unique_ptr<GameStore> store, std::ostream& console)
    : store_(std::move(store)), console_(console) {}

void GameRecorder::fail(const std::string& reason) {
  console_ << saving_off_line(reason) << std::endl;
  store_.reset();
}

void GameRecorder::started(std::optional<std::int64_t> replaces) {
  game_.reset();
  replaces_ = replaces;
  kept_ = 0;
  pending_.clear();
}

void GameRecorder::resumed(const StoredGame& game) {
  game_ = game.id;
  replaces_.reset();
  pending_.clear();
  kept_ = static_cast<int>(game.commands.size());
  // The replay ends where the store ends; a turn it left open is continued.
}

void GameRecorder::flush() {
  // kept_ is the next sequence number, so the batch continues the stored numbering.
  store_->append(*game_, kept_, pending_);
  kept_ += static_cast<int>(pending_.size());
  pending_.clear();
}

void GameRecorder::record(const Match& match, const Command& command, const Outcome& outcome) {
  if (!store_ || !outcome.accepted()) return;
  try {
    if (command.kind == CommandKind::ROLL) {
      if (!game_) {
        game_ = store_->begin_game(seated_setup(match));
        if (replaces_) store_->abandon(*replaces_);
        replaces_.reset();
      }
      pending_.push_back(command);
      flush();
    } else if (game_) {
      // Before the first roll of a new game there is no stored game, so such commands are not
      // kept.
      pending_.push_back(command);
    }
    if (!game_) return;
    if ((outcome.turn_began || match.is_over()) && !pending_.empty()) {
      flush();
    }
    if (match.is_over()) {
      const std::vector<RankRecord> standings = match.standings();
      // The round counter has moved past the last round played.
      store_->finish(*game_, match.round() - 1, standings.empty() ? std::string() : standings.front().player_name);
      game_.reset();
    }
  } catch (const StoreError& error) {
    fail(error.what());
  }
}

}  // namespace veltrix
