// What keeping games costs: the writes of one turn (its roll committed at
// once, the rest of the turn in one transaction), and opening the database at
// start-up with no games and with 10,000 past games.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "src/storage/game_store.hpp"

namespace {

using veltrix::Command;
using veltrix::CommandKind;
using veltrix::GameStore;

// A folder of this run's own, removed when the program ends.
struct Scratch {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("veltrix-save-bench-" + std::to_string(::getpid()));
  Scratch() { std::filesystem::create_directories(path); }
  ~Scratch() { std::filesystem::remove_all(path); }
};
Scratch scratch;

veltrix::MatchSetup five() { return {{"Ann", "Bob", "Cid", "Dee", "Eve"}, {}, 12, true}; }

void turn_saved(benchmark::State& state) {
  const auto file = scratch.path / "turns.db";
  auto store = GameStore::open(file);
  const auto game = store->begin_game(five());
  int seq = 0;
  for (auto _ : state) {
    store->append(game, seq++, {Command{CommandKind::ROLL, 4}});
    store->append(game, seq, {Command{CommandKind::FINISH}, Command{CommandKind::PICK, 2}});
    seq += 2;
  }
}
BENCHMARK(turn_saved)->Unit(benchmark::kMicrosecond);

// A database of `games` finished games of 300 commands each.
std::filesystem::path database_of(int games) {
  const auto file = scratch.path / ("past-" + std::to_string(games) + ".db");
  if (std::filesystem::exists(file)) return file;
  auto store = GameStore::open(file);
  std::vector<Command> log;
  for (int i = 0; i < 100; ++i) {
    log.push_back({CommandKind::ROLL, 4});
    log.push_back({CommandKind::FINISH});
    log.push_back({CommandKind::PICK, 2});
  }
  for (int g = 0; g < games; ++g) {
    const auto id = store->begin_game(five());
    store->append(id, 0, log);
    store->finish(id, 12, "Ann");
  }
  return file;
}

// What the game does with its database before the first frame.
void start_up(benchmark::State& state) {
  const auto file = database_of(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto store = GameStore::open(file);
    benchmark::DoNotOptimize(store->latest_unfinished());
  }
}
BENCHMARK(start_up)->Arg(0)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
