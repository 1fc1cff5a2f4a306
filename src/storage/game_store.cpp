/*
 * Keeps games in an SQLite file with three tables: games, each game's seats, and each game's
 * numbered commands. A game's status is 0 while playing, 1 once finished and 2 once abandoned.
 * open connects, reads user_version and refuses newer schemas; for writing it also refuses
 * read-only files, turns on WAL and migrates, and a file SQLite calls not a database or corrupt is
 * renamed aside. Writes go through Transaction so they land whole or not at all, and reads go
 * through Statement, whose checked getters turn wrong types or ranges into StoreError. load
 * demands seats and commands numbered from 0 with no gaps.
 */
#include "src/storage/game_store.hpp"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include <cstdint>

namespace veltrix {

namespace {

// Long enough for another window's commit, short enough not to stall a frame
// loop for long when another program holds the file.
constexpr int BUSY_TIMEOUT_MS = 200;
// Names and rounds beyond these are not ours.
constexpr std::size_t MAX_NAME_BYTES = 256;
// A stored seat must lie in 0 to MAX_SEATS - 1.
constexpr int MAX_SEATS = 64;
constexpr int MAX_ROUNDS_KEPT = 1'000'000;
constexpr std::int64_t MAX_COMMANDS = 10'000'000;

std::string describe(sqlite3* db, const std::string& what) {
  // A null handle is what sqlite3_open_v2 leaves when it cannot allocate one, so there is no
  // message to ask for.
  return what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// A prepared statement, finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    // A length of -1 makes SQLite read the SQL up to its terminating NUL.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      throw StoreError(describe(db, "cannot read the saved games"));
    }
  }
  // Finalising a null statement is a no-op in SQLite.
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  Statement& bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the string may go before the
    // statement runs.
    check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& bind_null(int index) {
    check(sqlite3_bind_null(stmt_, index));
    return *this;
  }
  // True while there is a row.
  bool step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Anything but a row or the end, including a busy file after the timeout, throws.
    throw StoreError(describe(db_, "cannot use the saved games"));
  }
  // Steps past any rows, then resets and clears bindings so the same statement can be bound again
  // for the next row.
  void run() {
    while (step()) {
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

  bool is_integer(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER; }
  bool is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  // Unchecked: NULL reads as 0, and SQLite converts text.
  std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  // An integer column within [low, high], or an error naming the column.
  std::int64_t integer(int column, std::int64_t low, std::int64_t high, const char* what) const {
    // NULL or text is refused before the range check; a seat of 70, for example, fails "out of
    // range" against 0 to 63.
    if (!is_integer(column)) throw StoreError(std::string("a saved game is damaged: ") + what + " is not a number");
    const std::int64_t value = integer(column);
    if (value < low || value > high) {
      throw StoreError(std::string("a saved game is damaged: ") + what + " is out of range");
    }
    return value;
  }
  // A text column of valid length without NUL bytes.
  std::string text(int column, const char* what) const {
    if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) {
      throw StoreError(std::string("a saved game is damaged: ") + what + " is not text");
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    // A null text pointer is treated as empty, and an empty value is refused below as not a name.
    std::string value(bytes ? bytes : "", bytes ? static_cast<std::size_t>(size) : 0);
    // Empty values, values longer than MAX_NAME_BYTES and values holding a NUL byte are each
    // refused.
    if (value.empty() || value.size() > MAX_NAME_BYTES || value.find('\0') != std::string::npos) {
      throw StoreError(std::string("a saved game is damaged: ") + what + " is not a name");
    }
    return value;
  }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) throw StoreError(describe(db_, "cannot use the saved games"));
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw StoreError(describe(db, "cannot use the saved games"));
  }
}

// Rolls back unless committed, so a failed write leaves nothing half done.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at BEGIN, waiting up to the busy timeout, so a locked file
  // fails before any write.
  explicit Transaction(sqlite3* db) : db_(db) { exec(db_, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    // Rollback errors are ignored, since a destructor must not throw.
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    exec(db_, "COMMIT");
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

std::int64_t now_seconds() {
  // Seconds since the Unix epoch, the form the started_at and ended_at columns hold.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Primary codes only: extended codes are turned off when the store opens.
bool is_not_a_database(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// Moves a damaged file (and its journal files) aside under a new name, so it
// is never overwritten and can still be looked at.
std::string set_aside(const std::filesystem::path& file) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  // UTC time as year, month and day, a dash, then hour, minute and second: fifteen characters,
  // well inside the buffer.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  std::filesystem::path aside = file;
  aside += std::string(".corrupt-") + stamp;
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  // A failed rename leaves everything in place and is reported in the message, not raised.
  if (error) return "it could not be moved aside (" + error.message() + ")";
  // The WAL and shared-memory files follow the database so they stay paired under the new name;
  // failures to move them are ignored.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path journal = file;
    journal += suffix;
    std::filesystem::path journal_aside = aside;
    journal_aside += suffix;
    std::error_code ignored;
    if (std::filesystem::exists(journal, ignored)) std::filesystem::rename(journal, journal_aside, ignored);
  }
  return "it was moved to " + aside.string();
}

}  // namespace

std::optional<std::filesystem::path> data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The base directory rules ignore a relative path.
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "veltrix";
  const char* home = std::getenv("HOME");
  // Without an absolute XDG_DATA_HOME, HOME/.local/share/veltrix is used; with neither one
  // absolute, there is no directory.
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".local" / "share" / "veltrix";
  return std::nullopt;
}

bool saving_enabled_by_env() {
  const char* save = std::getenv("VELTRIX_SAVE");
  // Saving stays on when the variable is unset or holds anything other than exactly "0".
  return save == nullptr || std::string(save) != "0";
}

GameStore::GameStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

// Closing a null handle is a no-op, which matters when the open failed.
GameStore::~GameStore() { sqlite3_close_v2(db_); }

std::unique_ptr<GameStore> GameStore::open_making_folder(const std::filesystem::path& file) {
  std::error_code error;
  // An existing folder is not an error.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw StoreError("cannot make " + file.parent_path().string() + ": " + error.message());
  return open(file);
}

std::unique_ptr<GameStore> GameStore::open(const std::filesystem::path& file, Mode mode) {
  const int flags = mode == Mode::READ_ONLY ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's per-connection locking, so the connection must be used by one
  // thread at a time.
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  // Owned from here on, also when the open failed.
  std::unique_ptr<GameStore> store(new GameStore(db, file));
  if (rc != SQLITE_OK) throw StoreError(describe(db, "cannot open " + file.string()));
  // Primary codes keep sqlite3_errcode comparable with is_not_a_database.
  sqlite3_extended_result_codes(db, 0);
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
  try {
    // Reading the header is the first touch of the file: a file that is not
    // a database fails here, before anything is written.
    Statement version(db, "PRAGMA user_version");
    version.step();
    // A fresh or empty file reads as 0.
    const std::int64_t found = version.integer(0);
    version.reset();
    // Refused before anything is written, in either mode.
    if (found > SCHEMA_VERSION) {
      throw StoreError(file.string() + " was written by a newer VELTRIX (schema " + std::to_string(found) +
                       "); it is left as it is");
    }
    if (mode == Mode::READ_WRITE) {
      // SQLite opens a file it may not write read-only and says so only at
      // the first change; a game should know before it is played.
      if (sqlite3_db_readonly(db, "main") == 1) throw StoreError(file.string() + " is read-only; it is left as it is");
      // WAL lets readers and the writer work at once, NORMAL syncs less often under WAL, and
      // foreign keys make the cascading deletes of seats and commands take effect.
      exec(db, "PRAGMA journal_mode=WAL");
      exec(db, "PRAGMA synchronous=NORMAL");
      exec(db, "PRAGMA foreign_keys=ON");
      store->migrate();
    } else if (found < SCHEMA_VERSION) {
      throw StoreError("no games are saved in " + file.string());
    }
  } catch (const StoreError& error) {
    // Only a file SQLite calls not a database or corrupt is set aside; other errors pass on
    // unchanged.
    const int code = sqlite3_errcode(db);
    if (is_not_a_database(code)) {
      store.reset();  // closed before it is moved
      throw StoreError(file.string() + " is damaged; " + set_aside(file));
    }
    throw;
  }
  return store;
}

void GameStore::migrate() {
  // Taking the write lock first also finds a read-only file or a lock held by
  // another program at once, before a game is played.
  Transaction transaction(db_);
  Statement version(db_, "PRAGMA user_version");
  version.step();
  const std::int64_t found = version.integer(0);
  version.reset();
  if (found > SCHEMA_VERSION) throw StoreError(file_.string() + " was written by a newer VELTRIX; it is left as it is");
  // Version 0 gets all three tables and version 1 in one transaction, so the commit makes both
  // visible together.
  if (found < 1) {
    exec(db_,
         "CREATE TABLE games ("
         "  id INTEGER PRIMARY KEY,"
         "  started_at INTEGER NOT NULL,"
         "  ended_at INTEGER,"
         "  status INTEGER NOT NULL DEFAULT 0,"
         "  max_rounds INTEGER NOT NULL,"
         "  rounds INTEGER NOT NULL DEFAULT 0,"
         "  winner TEXT);"
         "CREATE INDEX games_by_status ON games(status, id);"
         "CREATE TABLE seats ("
         "  game_id INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,"
         "  seat INTEGER NOT NULL,"
         "  player TEXT NOT NULL,"
         "  shown TEXT NOT NULL,"
         "  PRIMARY KEY (game_id, seat)) WITHOUT ROWID;"
         "CREATE TABLE commands ("
         "  game_id INTEGER NOT NULL REFERENCES games(id) ON DELETE CASCADE,"
         "  seq INTEGER NOT NULL,"
         "  kind INTEGER NOT NULL,"
         "  arg INTEGER NOT NULL,"
         "  PRIMARY KEY (game_id, seq)) WITHOUT ROWID;"
         "PRAGMA user_version = 1;");
  }
  transaction.commit();
}

std::int64_t GameStore::begin_game(const MatchSetup& setup) {
  Transaction transaction(db_);
  Statement game(db_, "INSERT INTO games (started_at, max_rounds) VALUES (?1, ?2)");
  // A missing round limit is stored as 0.
  game.bind(1, now_seconds()).bind(2, setup.max_rounds.value_or(0)).run();
  // id is INTEGER PRIMARY KEY, so the row id is the game number.
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  Statement seat(db_, "INSERT INTO seats (game_id, seat, player, shown) VALUES (?1, ?2, ?3, ?4)");
  for (std::size_t i = 0; i < setup.player_names.size(); ++i) {
    // Where seat names run short, the player name is shown.
    const std::string& shown = i < setup.seat_names.size() ? setup.seat_names[i] : setup.player_names[i];
    // Seats are numbered from 0, the order load checks for.
    seat.bind(1, id).bind(2, static_cast<std::int64_t>(i)).bind(3, setup.player_names[i]).bind(4, shown).run();
  }
  transaction.commit();
  return id;
}

void GameStore::append(std::int64_t game, int first, const std::vector<Command>& commands) {
  // An empty batch writes nothing and takes no lock.
  if (commands.empty()) return;
  Transaction transaction(db_);
  Statement insert(db_, "INSERT INTO commands (game_id, seq, kind, arg) VALUES (?1, ?2, ?3, ?4)");
  // Numbers continue from first, the count already kept. A number used before breaks the primary
  // key, and the whole batch rolls back.
  int seq = first;
  for (const Command& command : commands) {
    insert.bind(1, game).bind(2, seq++).bind(3, static_cast<std::int64_t>(command.kind)).bind(4, command.arg).run();
  }
  transaction.commit();
}

void GameStore::finish(std::int64_t game, int rounds, const std::string& winner) {
  Statement update(db_,
                   "UPDATE games SET status = 1, ended_at = ?2, rounds = ?3, winner = ?4 WHERE id = ?1 AND status = 0");
  update.bind(1, game).bind(2, now_seconds()).bind(3, rounds);
  if (winner.empty()) {
    // A missing winner is stored as NULL, which wins_by_name skips.
    update.bind_null(4);
  } else {
    update.bind(4, winner);
  }
  update.run();
}

void GameStore::abandon(std::int64_t game) {
  // Same guard: only a game still being played becomes abandoned.
  Statement update(db_, "UPDATE games SET status = 2, ended_at = ?2 WHERE id = ?1 AND status = 0");
  update.bind(1, game).bind(2, now_seconds()).run();
}

std::optional<std::int64_t> GameStore::latest_unfinished() {
  // The newest unfinished game, by highest id.
  Statement query(db_, "SELECT id FROM games WHERE status = 0 ORDER BY id DESC LIMIT 1");
  if (!query.step()) return std::nullopt;
  return query.integer(0, 1, INT64_MAX, "a game's number");
}

std::optional<std::int64_t> GameStore::latest_ended() {
  Statement query(db_, "SELECT id FROM games WHERE status IN (1, 2) ORDER BY id DESC LIMIT 1");
  if (!query.step()) return std::nullopt;
  return query.integer(0, 1, INT64_MAX, "a game's number");
}

StoredGame GameStore::load(std::int64_t id) {
  StoredGame game;
  game.id = id;
  Statement header(db_, "SELECT status, max_rounds FROM games WHERE id = ?1");
  header.bind(1, id);
  if (!header.step()) throw StoreError("no game " + std::to_string(id) + " is saved");
  // Only 0 to 2 are accepted, the values of GameEnd.
  game.end = static_cast<GameEnd>(header.integer(0, 0, 2, "a game's state"));
  game.setup.max_rounds = static_cast<int>(header.integer(1, -MAX_ROUNDS_KEPT, MAX_ROUNDS_KEPT, "the round limit"));
  game.setup.seated = true;

  Statement seats(db_, "SELECT seat, player, shown FROM seats WHERE game_id = ?1 ORDER BY seat");
  seats.bind(1, id);
  while (seats.step()) {
    const auto seat = seats.integer(0, 0, MAX_SEATS - 1, "a seat");
    // Seats must run 0, 1, 2 and so on; a gap or repeat, such as 0 then 2, is refused.
    if (seat != static_cast<std::int64_t>(game.setup.player_names.size())) {
      throw StoreError("a saved game is damaged: its seats are not numbered in order");
    }
    game.setup.player_names.push_back(seats.text(1, "a player's name"));
    game.setup.seat_names.push_back(seats.text(2, "a seat's name"));
  }
  if (game.setup.player_names.empty()) throw StoreError("a saved game is damaged: it has no seats");

  Statement commands(db_, "SELECT seq, kind, arg FROM commands WHERE game_id = ?1 ORDER BY seq");
  commands.bind(1, id);
  while (commands.step()) {
    const auto seq = commands.integer(0, 0, MAX_COMMANDS, "a command's number");
    // Commands must run 0, 1, 2 and so on; with seq 0, 1, 3, loading stops at 3 as missing.
    if (seq != static_cast<std::int64_t>(game.commands.size())) {
      throw StoreError("a saved game is damaged: a command is missing");
    }
    const auto kind = static_cast<CommandKind>(commands.integer(1, 0, 3, "a command"));
    // Kind must be 0 to 3, and arg 0 to 64 whatever the kind.
    const auto arg = static_cast<int>(commands.integer(2, 0, 64, "a command's value"));
    game.commands.push_back(Command{kind, arg});
  }
  return game;
}

std::vector<GameSummary> GameStore::games() {
  std::vector<GameSummary> list;
  Statement query(db_, "SELECT id, started_at, status, rounds, winner FROM games ORDER BY id");
  // Prepared once and reused for every game, with a reset after each.
  Statement seats(db_, "SELECT shown FROM seats WHERE game_id = ?1 ORDER BY seat");
  while (query.step()) {
    GameSummary summary;
    summary.id = query.integer(0, 1, INT64_MAX, "a game's number");
    summary.started_at = query.integer(1, 0, INT64_MAX, "a game's start");
    summary.end = static_cast<GameEnd>(query.integer(2, 0, 2, "a game's state"));
    summary.rounds = static_cast<int>(query.integer(3, 0, MAX_ROUNDS_KEPT, "a game's rounds"));
    // A NULL winner leaves the summary's winner unset; any other value must be a valid name.
    if (!query.is_null(4)) summary.winner = query.text(4, "a winner's name");
    seats.bind(1, summary.id);
    while (seats.step()) summary.seats.push_back(seats.text(0, "a seat's name"));
    // Without this reset, the next bind would fail on a statement that has already been stepped.
    seats.reset();
    list.push_back(std::move(summary));
  }
  return list;
}

std::map<std::string, int> GameStore::wins_by_name() {
  std::map<std::string, int> wins;
  // Only finished games with a winner count; abandoned and winnerless games are skipped.
  Statement query(db_, "SELECT winner, count(*) FROM games WHERE status = 1 AND winner IS NOT NULL GROUP BY winner");
  while (query.step()) {
    wins[query.text(0, "a winner's name")] = static_cast<int>(query.integer(1, 0, INT64_MAX, "a count of wins"));
  }
  return wins;
}

}  // namespace veltrix
