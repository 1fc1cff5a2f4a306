#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/storage/game_log.hpp"

struct sqlite3;

namespace veltrix {

// A store that cannot be used: the message is one line for the console.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder the game keeps its files in: $XDG_DATA_HOME/veltrix, or
// ~/.local/share/veltrix. None without a usable home.
std::optional<std::filesystem::path> data_dir();

// Whether saving is on: VELTRIX_SAVE=0 turns it off.
bool saving_enabled_by_env();

// One line of the record of past games.
struct GameSummary {
  std::int64_t id = 0;
  std::int64_t started_at = 0;  // Unix seconds
  std::vector<std::string> seats;
  int rounds = 0;
  std::string winner;  // empty when nobody won
  GameEnd end = GameEnd::PLAYING;
};

// The games kept in one SQLite database. Every read row is checked before it
// is used; every statement is prepared with bound parameters. Any failure
// raises StoreError and leaves the file as SQLite left it.
class GameStore {
 public:
  static constexpr int SCHEMA_VERSION = 1;

  enum class Mode { READ_WRITE, READ_ONLY };

  // Opens (and for READ_WRITE creates and migrates) the database. A file that
  // is not a database is renamed aside (to <name>.corrupt-<time>) and an
  // error is raised; a newer schema, a lock held too long, a read-only file or
  // a full disk raise an error and leave the file untouched.
  static std::unique_ptr<GameStore> open(const std::filesystem::path& file, Mode mode = Mode::READ_WRITE);
  // Makes the file's folder when it is missing, then opens the file to read
  // and write; a folder that cannot be made raises "cannot make <folder>: ...".
  static std::unique_ptr<GameStore> open_making_folder(const std::filesystem::path& file);
  ~GameStore();
  GameStore(const GameStore&) = delete;
  GameStore& operator=(const GameStore&) = delete;

  // A new game with the seating `setup`; returns its id.
  std::int64_t begin_game(const MatchSetup& setup);
  // Appends commands from position `first` (0-based) in one transaction.
  void append(std::int64_t game, int first, const std::vector<Command>& commands);
  void finish(std::int64_t game, int rounds, const std::string& winner);
  void abandon(std::int64_t game);

  // The newest game still being played.
  std::optional<std::int64_t> latest_unfinished();
  // The newest game that finished or was abandoned.
  std::optional<std::int64_t> latest_ended();
  // The game, its rows checked; an error names what is wrong.
  StoredGame load(std::int64_t game);
  // Every game, oldest first.
  std::vector<GameSummary> games();
  // Games won, by winner's name.
  std::map<std::string, int> wins_by_name();

  sqlite3* handle() const { return db_; }

 private:
  GameStore(sqlite3* db, std::filesystem::path file);
  void migrate();

  sqlite3* db_;
  std::filesystem::path file_;
};

}  // namespace veltrix
