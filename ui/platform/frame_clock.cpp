#include "ui/platform/frame_clock.hpp"

namespace veltrix::ui {

double FrameClock::tick(int fps) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 frame = fps > 0 ? frequency / static_cast<Uint64>(fps) : 0;
  Uint64 now = SDL_GetPerformanceCounter();
  if (last_ != 0 && now - last_ < frame) {
    const Uint64 wait = frame - (now - last_);
    const Uint32 ms = static_cast<Uint32>(wait * 1000 / frequency);
    if (ms > 1) SDL_Delay(ms - 1);
    // Spin the last millisecond for an even frame pace.
    while ((now = SDL_GetPerformanceCounter()) - last_ < frame) {
    }
  }
  const double elapsed = last_ == 0 ? 0.0 : static_cast<double>(now - last_) * 1000.0 / static_cast<double>(frequency);
  last_ = now;
  return elapsed;
}

}  // namespace veltrix::ui
