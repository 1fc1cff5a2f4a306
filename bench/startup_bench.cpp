// Time from process start to the first presented frame: the Game is built
// (window, sound, fonts, avatars, clips, music) and one frame runs.
//
// usage: veltrix_startup_bench [LAUNCH_NS]
// LAUNCH_NS is CLOCK_REALTIME in nanoseconds taken just before the process
// was started (bench/run passes `date +%s%N`); without it the count starts
// when main() is entered.

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/busy_game.hpp"
#include "ui/game/Game.hpp"
#include "ui/theme/theme.hpp"

namespace {

long long realtime_ns() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  const long long entered = realtime_ns();
  const long long launched = argc > 1 ? std::atoll(argv[1]) : entered;
  veltrix::bench::use_headless_drivers();
  {
    veltrix::ui::Game game;
    const long long built = realtime_ns();
    game.set_fps_cap(0);
    game.frame(SDL_Point{0, 0});
    const long long presented = realtime_ns();
    std::error_code ec;
    const bool assets = std::filesystem::is_directory(veltrix::ui::IMG_DIR(), ec) &&
                        !std::filesystem::is_empty(veltrix::ui::IMG_DIR(), ec);
    std::printf(
        "start-up: %.1f ms from launch to the first presented frame (from main: %.1f ms to the built game, "
        "%.1f ms to the frame)%s\n",
        (presented - launched) / 1e6, (built - entered) / 1e6, (presented - entered) / 1e6,
        assets ? "" : "  [no avatar images found: start-up without assets]");
  }
  return 0;
}
