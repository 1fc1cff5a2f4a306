#pragma once

#include <SDL.h>

#include <cstdint>

namespace veltrix::ui {

// Caps the loop at a frame rate and measures the time between frames.
class FrameClock {
 public:
  // Waits so that at most `fps` frames run per second; returns the
  // milliseconds since the previous tick.
  double tick(int fps);

 private:
  Uint64 last_ = 0;
};

}  // namespace veltrix::ui
