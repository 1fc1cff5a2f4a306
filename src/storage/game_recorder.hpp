#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "src/storage/game_store.hpp"

namespace veltrix {

// Keeps the games of one match in a store while they are played: a game's
// record begins with its first roll, every roll is written when it is rolled
// (so quitting cannot roll a face again) and the rest of a turn in one
// transaction when the turn ends. The first failure says so in one console
// line and the game plays on without saving.
class GameRecorder {
 public:
  // Without a store, nothing is kept.
  GameRecorder(std::unique_ptr<GameStore> store, std::ostream& console);

  bool saving() const { return store_ != nullptr; }
  GameStore* store() const { return store_.get(); }

  // The match started a new game. `replaces`, an unfinished game the players
  // did not resume, is filed as abandoned once the new game's first roll is kept.
  void started(std::optional<std::int64_t> replaces = std::nullopt);
  // The match was given a stored game: later commands continue its record.
  void resumed(const StoredGame& game);
  // The match accepted `command`, which did `outcome`.
  void record(const Match& match, const Command& command, const Outcome& outcome);
  // Turns saving off with one console line.
  void fail(const std::string& reason);

 private:
  // Writes the commands waiting since the last write as one transaction.
  void flush();

  std::unique_ptr<GameStore> store_;
  std::ostream& console_;
  std::optional<std::int64_t> game_;
  std::optional<std::int64_t> replaces_;
  int kept_ = 0;                  // commands in the store
  std::vector<Command> pending_;  // the turn in progress after its roll
};

// The console line of a store that cannot be used.
std::string saving_off_line(const std::string& reason);

}  // namespace veltrix
