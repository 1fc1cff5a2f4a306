#include "ui/platform/frame_clock.hpp"

#include <chrono>
#include <thread>

namespace veltrix::ui {

double FrameClock::tick(int fps) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 frame = fps > 0 ? frequency / static_cast<Uint64>(fps) : 0;
  Uint64 now = SDL_GetPerformanceCounter();
  if (last_ != 0 && now - last_ < frame) {
    // One sleep to the deadline: the kernel's timer slack (tens of
    // microseconds) is far below a frame, so there is nothing to spin for.
    const Uint64 wait = frame - (now - last_);
    std::this_thread::sleep_for(std::chrono::nanoseconds(static_cast<std::int64_t>(wait * 1'000'000'000 / frequency)));
    now = SDL_GetPerformanceCounter();
  }
  const double elapsed = last_ == 0 ? 0.0 : static_cast<double>(now - last_) * 1000.0 / static_cast<double>(frequency);
  last_ = now;
  return elapsed;
}

}  // namespace veltrix::ui
