// Fuzzes loading a saved game with one damaged row: whatever value lands in
// whichever column, the load and the replay either refuse it with a reason or
// give a game whose players keep to the rules' ranges.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "src/configs/rule_amounts.hpp"
#include "src/storage/game_store.hpp"

namespace {

// The columns a damaged file can change, each with the row it lands in.
constexpr const char* DAMAGE[] = {
    "UPDATE commands SET kind = ?1 WHERE seq = ?2", "UPDATE commands SET arg = ?1 WHERE seq = ?2",
    "UPDATE commands SET seq = ?1 WHERE seq = ?2",  "UPDATE seats SET seat = ?1 WHERE seat = ?2 % 5",
    "UPDATE seats SET player = ?1 WHERE seat = ?2 % 5", "UPDATE seats SET shown = ?1 WHERE seat = ?2 % 5",
    "UPDATE games SET status = ?1 WHERE ?2 >= 0",    "UPDATE games SET max_rounds = ?1 WHERE ?2 >= 0",
};

void bind_value(sqlite3_stmt* stmt, const std::uint8_t* data, std::size_t size) {
  // The first byte chooses the type SQLite stores.
  const std::uint8_t type = size > 0 ? data[0] % 5 : 0;
  const std::string rest(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
  // Wraps around, so any 64-bit value can be reached.
  std::uint64_t bits = 0;
  for (const char c : rest) bits = bits * 131 + static_cast<unsigned char>(c);
  const auto number = static_cast<std::int64_t>(bits);
  switch (type) {
    case 0: sqlite3_bind_int64(stmt, 1, number); break;
    case 1: sqlite3_bind_text(stmt, 1, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT); break;
    case 2: sqlite3_bind_blob(stmt, 1, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT); break;
    case 3: sqlite3_bind_double(stmt, 1, static_cast<double>(number) / 7.0); break;
    default: sqlite3_bind_null(stmt, 1); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  auto store = veltrix::GameStore::open(":memory:");
  const auto id = store->begin_game({{"Ann", "Bob", "Cid", "Dee", "Eve"}, {}, 3, true});
  using veltrix::CommandKind;
  store->append(id, 0,
                {{CommandKind::ROLL, 4}, {CommandKind::FINISH}, {CommandKind::PICK, 2}, {CommandKind::ROLL, 2},
                 {CommandKind::FINISH}, {CommandKind::CHOOSE, 0}, {CommandKind::PICK, 0}, {CommandKind::ROLL, 1},
                 {CommandKind::FINISH}});
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(store->handle(), DAMAGE[data[0] % std::size(DAMAGE)], -1, &stmt, nullptr);
  bind_value(stmt, data + 2, size - 2);
  sqlite3_bind_int64(stmt, 2, data[1] % 10);
  sqlite3_step(stmt);
  sqlite3_finalize(stmt);

  try {
    const veltrix::StoredGame game = store->load(id);
    veltrix::SeededDigits digits(1);
    veltrix::Match match(veltrix::MatchSetup{}, digits);
    const veltrix::Replay replayed = veltrix::replay(match, game);
    if (replayed.error && replayed.error->empty()) std::abort();
    for (const veltrix::PlayerRef& player : match.players()) {
      if (player->hp() < 0 || player->hp() > veltrix::MAX_HP || player->vp() < 0) std::abort();
    }
  } catch (const veltrix::StoreError& error) {
    if (std::string(error.what()).empty()) std::abort();
  }
  return 0;
}
