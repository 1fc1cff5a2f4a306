#pragma once

namespace veltrix::ui {

// A point or a velocity in window pixels.
struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

}  // namespace veltrix::ui
