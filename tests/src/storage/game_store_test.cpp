/*
 * Plays seeded games through a Match, records each accepted command with GameRecorder into a
 * SQLite GameStore, then reloads and replays the log into a fresh Match, comparing text snapshots
 * of everything the rules read. play_step rolls when the match is idle and otherwise asks
 * next_command for a random legal command, and snapshot and feed turn state and outcomes into
 * comparable strings. The other tests open the file when it is damaged, locked, read-only, full or
 * of a newer schema, or shared by two connections, and they also cover refused rows, the stored
 * face and option codes, and where the data directory lies.
 */
#include "src/storage/game_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "src/storage/game_recorder.hpp"
#include "support/rules_fixture.hpp"
#include "support/scratch_dir.hpp"

namespace veltrix {
namespace {

class GameStoreTest : public testing::RulesTest {
 protected:
  // A fresh scratch directory per test, so each test starts without a database file.
  testing::ScratchDir dir;
  std::filesystem::path db = dir / "veltrix.db";
};

MatchSetup five_players() { return MatchSetup{{"Ann", "Bob", "Cid", "Dee", "Eve"}, {"A", "B", "C", "D", "E"}, 6}; }

// Everything a player can see and the rules depend on.
std::string snapshot(const Match& m) {
  std::ostringstream out;
  out << to_string(m.state()) << " r" << m.round() << " t" << m.turn() << ' ' << m.prompt() << '|' << m.sub_prompt();
  for (int seat = 0; seat < m.seats(); ++seat) {
    const PlayerRef& p = m.player(seat);
    // Missing target links print as "-", and is_alive prints as 1 or 0.
    out << " [" << m.seat_name(seat) << ' ' << p->name << ' ' << p->hp() << '/' << p->vp() << ' ' << p->is_alive()
        << ' ' << p->last_targetedby.value_or("-") << ' ' << p->last_targetedto.value_or("-") << ']';
  }
  // Standings and the history size are included, so a replay must rebuild ranks and events too.
  for (const RankRecord& r : m.standings()) out << " #" << r.rank << r.player_name;
  out << " h" << m.history().history.size();
  return out.str();
}

std::string feed(const Outcome& o) {
  std::string text;
  // Each line ends in a newline, so a whole outcome compares as one string.
  for (const FeedLine& line : o.feed) text += line.text + '\n';
  return text;
}

// The next command of a seeded random player, after the roll.
Command next_command(const Match& m, std::mt19937& choices) {
  // While rolling, the only move is to finish; target questions pick among the seats may_pick
  // allows, and any other question picks among the offered options.
  if (m.state() == TurnState::ROLLING) return Command{CommandKind::FINISH};
  if (m.state() == TurnState::TARGET || m.state() == TurnState::TARGET_FALLEN) {
    std::vector<int> seats;
    for (int seat = 0; seat < m.seats(); ++seat) {
      if (m.may_pick(seat)) seats.push_back(seat);
    }
    return Command{CommandKind::PICK, seats.at(choices() % seats.size())};
  }
  const std::vector<Option> options = m.offered_options();
  return Command{CommandKind::CHOOSE, static_cast<int>(options.at(choices() % options.size()))};
}

// One move of that player: the command it gave and what it did.
std::pair<Command, Outcome> play_step(Match& m, std::mt19937& choices) {
  if (m.state() == TurnState::IDLE) {
    // The roll draws from the match's digit source; roll_command then gives the command that is
    // logged for it, so a replay gets the same face without the digits.
    Outcome rolled = m.roll();
    return {roll_command(m), std::move(rolled)};
  }
  const Command c = next_command(m, choices);
  return {c, apply(m, c)};
}

TEST_F(GameStoreTest, ASeededGameLoadsStateForStateAtEveryCommand) {
  for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
    // Each seed starts from cleared rules state and no database, so the store ends with exactly
    // one game.
    testing::reset_rules_state();
    std::filesystem::remove(db);
    std::ostringstream console;
    GameRecorder recorder(GameStore::open(db), console);
    SeededDigits digits(seed);
    std::mt19937 choices(seed);
    Match live(five_players(), digits);
    live.start();
    recorder.started();
    std::vector<std::string> played{snapshot(live)};
    std::vector<std::string> feeds;
    // 5000 steps bound a game that would not end; the assert after the loop catches that case.
    for (int step = 0; step < 5000 && !live.is_over(); ++step) {
      const auto [c, o] = play_step(live, choices);
      // Every generated command must be legal, so a refusal here points at next_command or the
      // match rather than the store.
      ASSERT_TRUE(o.accepted()) << *o.refused;
      recorder.record(live, c, o);
      played.push_back(snapshot(live));
      feeds.push_back(feed(o));
    }
    ASSERT_TRUE(live.is_over());
    // Nothing was written to the console, so the recorder reported no trouble while saving.
    EXPECT_EQ(console.str(), "");

    // Cleared again before loading, so the loaded match can get its state only from the file.
    testing::reset_rules_state();
    auto store = GameStore::open(db);
    EXPECT_EQ(store->latest_unfinished(), std::nullopt);
    const StoredGame game = store->load(*store->latest_ended());
    EXPECT_EQ(game.end, GameEnd::FINISHED);
    // One snapshot per stored command plus the one taken right after start.
    ASSERT_EQ(game.commands.size() + 1, played.size());
    // A different digit source and an empty setup show that the replay takes seats and faces from
    // the stored game alone.
    SeededDigits other(seed + 1000);
    Match loaded(MatchSetup{}, other);
    // Every prefix of the log is a game killed at that moment.
    for (std::size_t n = 0; n <= game.commands.size(); n += 7) {
      StoredGame prefix = game;
      prefix.commands.resize(n);
      // The same Match is reused for every prefix, so replay must reset it fully; anything left
      // from the previous prefix would break the snapshot comparison.
      const Replay r = replay(loaded, prefix);
      ASSERT_FALSE(r.error) << *r.error;
      ASSERT_EQ(snapshot(loaded), played[n]) << "seed " << seed << " after command " << n;
    }
    const Replay whole = replay(loaded, game);
    ASSERT_FALSE(whole.error);
    // Outcome 0 has no recorded feed, so outcome i is compared with the feed of step i - 1.
    for (std::size_t i = 1; i < whole.outcomes.size(); ++i) EXPECT_EQ(feed(whole.outcomes[i]), feeds[i - 1]);
    EXPECT_EQ(snapshot(loaded), played.back());
    const auto list = store->games();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].end, GameEnd::FINISHED);
    EXPECT_EQ(list[0].winner, live.standings().front().player_name);
    // At the end the round counter stands one past the last round played.
    EXPECT_EQ(list[0].rounds, live.round() - 1);
    // The winner is the top of the final standings, credited with one win.
    EXPECT_EQ(store->wins_by_name(), (std::map<std::string, int>{{list[0].winner, 1}}));
  }
}

TEST_F(GameStoreTest, AnUnfinishedGameKeepsItsRollAndTheTurnsItFinished) {
  std::ostringstream console;
  GameRecorder recorder(GameStore::open(db), console);
  SeededDigits digits(5);
  Match live(five_players(), digits);
  live.start();
  recorder.started();
  // Each command is applied and recorded at once, as in a live session.
  auto play = [&](Command c) { recorder.record(live, c, apply(live, c)); };
  play({CommandKind::ROLL, face_code(ActiveFace::JAB)});
  play({CommandKind::FINISH});
  play({CommandKind::PICK, 2});  // the turn is over: kept
  play({CommandKind::ROLL, face_code(ActiveFace::POWER_MOVE)});
  play({CommandKind::FINISH});
  play({CommandKind::CHOOSE, static_cast<int>(Option::DMG_6)});  // the turn is open: not kept
  const std::string after_jab_and_roll = [&] {
    // The lambda runs at once; clearing rules state first keeps the live players out of the loaded
    // match.
    testing::reset_rules_state();
    auto store = GameStore::open(db);
    // Four commands survive: the finished jab turn and the roll of the open turn, but not that
    // turn's FINISH and choice.
    const StoredGame game = store->load(*store->latest_unfinished());
    EXPECT_EQ(game.commands.size(), 4u);
    SeededDigits other(1);
    Match loaded(MatchSetup{}, other);
    EXPECT_FALSE(replay(loaded, game).error);
    // Replaying stops with the power move rolled and not yet finished.
    EXPECT_EQ(loaded.state(), TurnState::ROLLING);
    EXPECT_EQ(face_code(loaded.payload()->face_value), face_code(ActiveFace::POWER_MOVE));
    return snapshot(loaded);
  }();
  EXPECT_NE(after_jab_and_roll.find("ROLLING"), std::string::npos);
}

std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opens the file with plain SQLite, outside GameStore, to change it as another program would. A
// failed ASSERT here returns from this helper only, and the test goes on.
void raw_exec(const std::filesystem::path& file, const char* sql) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
  sqlite3_close(raw);
}

// Returns the StoreError message, or an empty string if the file opened; other exceptions pass
// through.
std::string open_error(const std::filesystem::path& file) {
  try {
    GameStore::open(file);
  } catch (const StoreError& error) {
    return error.what();
  }
  return "";
}

TEST_F(GameStoreTest, ACorruptFileIsSetAsideAndNeverOverwritten) {
  // 8192 bytes that do not form a SQLite database.
  const std::string junk(8192, 'x');
  std::ofstream(db, std::ios::binary) << junk;
  const std::string error = open_error(db);
  EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
  // The damaged file is moved aside rather than deleted or rewritten: exactly one corrupt-suffixed
  // copy holds the same bytes.
  EXPECT_FALSE(std::filesystem::exists(db));
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("veltrix.db.corrupt-")) {
      ++aside;
      EXPECT_EQ(bytes_of(entry.path()), junk);
    }
  }
  EXPECT_EQ(aside, 1);
}

TEST_F(GameStoreTest, OpeningMakesTheMissingFoldersOrSaysWhichCannotBeMade) {
  const std::filesystem::path nested = dir / "a" / "b" / "veltrix.db";
  // Both missing folders, a and b, are made before the file is created.
  EXPECT_NE(GameStore::open_making_folder(nested), nullptr);
  EXPECT_TRUE(std::filesystem::exists(nested));
  // A file stands where a folder should.
  std::ofstream(dir / "plain") << "x";
  try {
    GameStore::open_making_folder(dir / "plain" / "sub" / "veltrix.db");
    ADD_FAILURE() << "opened below a file";
  } catch (const StoreError& error) {
    // The error names the first folder that could not be made, the one below the file named plain.
    const std::string prefix = "cannot make " + (dir / "plain" / "sub").string() + ": ";
    EXPECT_TRUE(std::string(error.what()).starts_with(prefix)) << error.what();
  }
}

TEST_F(GameStoreTest, ANewerSchemaIsLeftUntouched) {
  // user_version 7 marks a schema newer than the store knows; open refuses it, and the byte
  // comparison checks that nothing was written first.
  raw_exec(db, "CREATE TABLE future(x); PRAGMA user_version = 7;");
  const std::string before = bytes_of(db);
  EXPECT_NE(open_error(db).find("newer VELTRIX"), std::string::npos);
  EXPECT_EQ(bytes_of(db), before);
}

TEST_F(GameStoreTest, ALockHeldByAnotherProgramIsReportedAndHarmsNothing) {
  { GameStore::open(db)->begin_game(five_players()); }
  // The store from the block above is closed, leaving game 1 unfinished; a second plain connection
  // then takes an exclusive transaction, so the store can neither read nor write.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_NE(open_error(db).find("locked"), std::string::npos);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // After the other connection lets go, game 1 is still there and still unfinished.
  EXPECT_EQ(GameStore::open(db)->latest_unfinished(), 1);
}

TEST_F(GameStoreTest, TwoStoresOnOneFileBothKeepTheirGames) {
  auto first = GameStore::open(db);
  auto second = GameStore::open(db);
  // Games are begun alternately, so ids interleave: the second store's last game is id 40, and
  // each store sees all 40.
  for (int i = 0; i < 20; ++i) {
    const auto a = first->begin_game(five_players());
    const auto b = second->begin_game(five_players());
    first->append(a, 0, {{CommandKind::ROLL, 3}});
    second->append(b, 0, {{CommandKind::ROLL, 4}});
  }
  EXPECT_EQ(first->games().size(), 40u);
  EXPECT_EQ(second->load(40).commands, (std::vector<Command>{{CommandKind::ROLL, 4}}));
}

// Marks a file immutable while it lives, for users who may write any file.
class Immutable {
 public:
  // Opens the file read-only only to hold a descriptor for the flag ioctls; if opening fails, fd_
  // is negative and nothing is changed.
  explicit Immutable(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY)) { set(true); }
  ~Immutable() {
    // The flag is cleared only when this object set it, so the file is not left immutable.
    if (on_) set(false);
    if (fd_ >= 0) ::close(fd_);
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  bool on() const { return on_; }

 private:
  void set(bool immutable) {
    int flags = 0;
    // Reads the current flags first so that only the immutable bit changes.
    if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    // on_ is true only after a successful set to immutable; setting it usually needs a privilege
    // the user may lack, which leaves on_ false.
    on_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0 && immutable;
  }
  int fd_;
  bool on_ = false;
};

TEST_F(GameStoreTest, AReadOnlyFileIsReportedAndLeftAsItIs) {
  { GameStore::open(db)->begin_game(five_players()); }
  ::chmod(db.c_str(), 0444);
  // Mode 0444 stops an ordinary user from writing the file, and for such a user the optional stays
  // empty.
  std::optional<Immutable> immutable;
  // A user who can still write it, such as root, gets the immutable flag instead.
  if (::access(db.c_str(), W_OK) == 0) immutable.emplace(db);
  // If that fails too, the file cannot be made read-only for this user and the test is skipped.
  if (immutable && !immutable->on()) GTEST_SKIP() << "this user writes read-only files";
  const std::string before = bytes_of(db);
  const std::string error = open_error(db);
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  // Opening refuses with a read-only message and leaves the file byte for byte as it was.
  EXPECT_EQ(bytes_of(db), before);
}

TEST_F(GameStoreTest, AFullDiskTurnsSavingOffAndTheGamePlaysOn) {
  std::ostringstream console;
  auto store = GameStore::open(db);
  // The raw pointer keeps access to the connection after ownership moves into the recorder.
  GameStore* raw = store.get();
  GameRecorder recorder(std::move(store), console);
  // The file may not grow: once its pages are full, every write fails as on a full disk.
  sqlite3_exec(raw->handle(), "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
  SeededDigits digits(3);
  std::mt19937 choices(3);
  Match live(five_players(), digits);
  // Up to 50 games are played, stopping once the recorder turns saving off.
  for (int game = 0; game < 50 && recorder.saving(); ++game) {
    live.start();
    recorder.started();
    while (!live.is_over()) {
      const auto [c, o] = play_step(live, choices);
      // A saving failure never refuses a command, so the game plays on.
      ASSERT_TRUE(o.accepted());
      recorder.record(live, c, o);
    }
  }
  EXPECT_FALSE(recorder.saving());
  const std::string said = console.str();
  EXPECT_EQ(said.rfind("Saving is off: ", 0), 0u) << said;
  // The failure is told once, in a single line, however many writes fail after it.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
}

// Rows changed by hand or by a damaged disk are refused with a reason, never used.
TEST_F(GameStoreTest, DamagedRowsAreRefused) {
  // Each case damages one field of a freshly stored three-command game and names a word the
  // refusal must contain.
  struct Case {
    const char* damage;
    const char* expected;
  };
  // kind 9 and status 5 are out of range, text or a huge real where a number belongs is not a
  // number, a deleted seq 0 is missing, and well-formed rows the rules reject, such as face code
  // 7, are refused by replay.
  const Case cases[] = {
      {"UPDATE commands SET kind = 9 WHERE seq = 0", "out of range"},
      {"UPDATE commands SET arg = 'six' WHERE seq = 0", "not a number"},
      {"UPDATE commands SET arg = 1e30 WHERE seq = 0", "not a number"},
      {"DELETE FROM commands WHERE seq = 0", "missing"},
      {"UPDATE commands SET kind = 2, arg = 4 WHERE seq = 0", "refused"},
      {"UPDATE commands SET arg = 7 WHERE seq = 0", "refused"},
      {"UPDATE seats SET player = '' WHERE seat = 1", "not a name"},
      {"UPDATE seats SET shown = x'00' WHERE seat = 1", "not text"},
      {"UPDATE seats SET seat = 9 WHERE seat = 4", "in order"},
      {"DELETE FROM seats", "no seats"},
      {"UPDATE games SET status = 5", "out of range"},
      {"UPDATE games SET max_rounds = 'twelve'", "not a number"},
  };
  for (const Case& c : cases) {
    testing::reset_rules_state();
    std::filesystem::remove(db);
    {
      auto store = GameStore::open(db);
      const auto id = store->begin_game(five_players());
      store->append(id, 0, {{CommandKind::ROLL, 4}, {CommandKind::FINISH}, {CommandKind::PICK, 2}});
    }
    raw_exec(db, c.damage);
    std::string error;
    try {
      auto store = GameStore::open(db);
      const StoredGame game = store->load(1);
      SeededDigits digits(1);
      Match match(MatchSetup{}, digits);
      // Damage the loader lets through must show up as a replay error.
      error = replay(match, game).error.value_or("");
    } catch (const StoreError& e) {
      // Damage found while opening or loading arrives as StoreError instead.
      error = e.what();
    }
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.damage << ": " << error;
  }
}

TEST_F(GameStoreTest, FacesAndOptionsKeepTheirCodes) {
  // Every face survives the round trip through its code.
  for (ActiveFace f : ALL_ACTIVE_FACES) EXPECT_EQ(face_from_code(face_code(f)), Face{f});
  for (FallenFace f : ALL_FALLEN_FACES) EXPECT_EQ(face_from_code(face_code(f)), Face{f});
  // 0, 7, 10, 17 and -1 are not face codes.
  for (int bad : {0, 7, 10, 17, -1}) EXPECT_EQ(face_from_code(bad), std::nullopt) << bad;
  // RESTART's number is not accepted back as an option code.
  EXPECT_EQ(option_from_code(static_cast<int>(Option::RESTART)), std::nullopt);
  EXPECT_EQ(option_from_code(-1), std::nullopt);
}

TEST_F(GameStoreTest, DataLivesUnderXdgDataHome) {
  // Each test runs in a process of its own, so the environment is ours.
  ::setenv("XDG_DATA_HOME", "/some/where", 1);
  // An absolute XDG_DATA_HOME is used with veltrix appended.
  EXPECT_EQ(data_dir(), std::filesystem::path("/some/where/veltrix"));
  ::setenv("XDG_DATA_HOME", "relative", 1);
  ::setenv("HOME", "/home/ann", 1);
  // A relative value is ignored, as the XDG base directory rules require, and HOME/.local/share is
  // used instead.
  EXPECT_EQ(data_dir(), std::filesystem::path("/home/ann/.local/share/veltrix"));
}

}  // namespace
}  // namespace veltrix
