#include "src/helpers/die_digits.hpp"

#include "src/helpers/randomizer.hpp"

namespace veltrix {

int ClockDigits::microseconds() { return wall_clock_microseconds(); }

DieDigits& clock_digits() {
  // Stateless: sharing one instance is the same as making one per call.
  static ClockDigits clock;
  return clock;
}

int SeededDigits::microseconds() { return std::uniform_int_distribution<int>(0, 999'999)(engine_); }

}  // namespace veltrix
