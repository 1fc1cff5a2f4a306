#pragma once

#include <cstdint>
#include <random>

namespace veltrix {

// Where the rules' randomness comes from: readings of a microsecond value,
// 0 to 999,999, whose six digits decide every roll and the initial seating.
class DieDigits {
 public:
  virtual ~DieDigits() = default;
  virtual int microseconds() = 0;
};

// The wall clock's microsecond field: the game's own source.
class ClockDigits final : public DieDigits {
 public:
  int microseconds() override;
};

// One shared clock source for callers that name none.
DieDigits& clock_digits();

// A reproducible sequence of readings: the same seed gives the same game.
class SeededDigits final : public DieDigits {
 public:
  explicit SeededDigits(std::uint32_t seed) : engine_(seed) {}
  int microseconds() override;

 private:
  std::mt19937 engine_;
};

}  // namespace veltrix
