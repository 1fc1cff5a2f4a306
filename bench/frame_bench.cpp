// Cost of one whole frame of a busy game (input, update, drawing, buttons,
// present) against one SDL_FillRect of the whole window, at four window
// sizes; above 1280x800 the frame is drawn scaled to the window, as the game
// draws it. After the usual table it prints, per size, the ratio of the median
// CPU times: frame / fill. Run with --benchmark_repetitions=N to get medians.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bench/busy_game.hpp"
#include "ui/game/Game.hpp"

namespace veltrix::bench {
namespace {

std::unique_ptr<ui::Game> game;

void frame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  game->restart_game();
  resize(*game, w, h);
  BusyScene scene(*game);
  for (auto _ : state) {
    scene.keep();
    game->frame(scene.pointer());
  }
  state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}

void fill(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  resize(*game, w, h);
  SDL_Surface* screen = game->screen();
  const Uint32 colour = SDL_MapRGB(screen->format, 15, 12, 25);
  for (auto _ : state) {
    SDL_FillRect(screen, nullptr, colour);
    benchmark::DoNotOptimize(screen->pixels);
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Args({1280, 800})->Args({1920, 1080})->Args({2560, 1600})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

BENCHMARK(frame)->Apply(sizes);
BENCHMARK(fill)->Apply(sizes);

// The console table, then frame / fill per size from the medians (or from
// the single runs when there are no repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!single && !median) continue;
      times_[run.run_name.args][run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-12s %12s %12s %8s\n", "size", "frame (ms)", "fill (ms)", "ratio");
    for (const auto& [args, by_name] : times_) {
      const auto f = by_name.find("frame");
      const auto r = by_name.find("fill");
      if (f == by_name.end() || r == by_name.end() || r->second <= 0) continue;
      std::string size = args;
      if (const auto slash = size.find('/'); slash != std::string::npos) size[slash] = 'x';
      std::printf("%-12s %12.3f %12.3f %8.2f\n", size.c_str(), f->second, r->second, f->second / r->second);
    }
    std::fflush(stdout);
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace
}  // namespace veltrix::bench

int main(int argc, char** argv) {
  veltrix::bench::use_headless_drivers();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  veltrix::bench::game = std::make_unique<veltrix::ui::Game>();
  veltrix::bench::game->set_fps_cap(0);
  // Colours only on a terminal, as the library's own console output does.
  veltrix::bench::RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                                : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  veltrix::bench::game.reset();
  return 0;
}
