/*
 * Turns microsecond readings into die values and seat orders. A reading splits into six digits,
 * their sum modulo 7 gives a face, and one reading's digits drive the initial shuffle.
 */
#include "src/helpers/randomizer.hpp"

#include <sys/time.h>

#include "src/helpers/die_digits.hpp"

namespace veltrix {

// Pads with leading zeros: 40217 gives 0,4,0,2,1,7.
TimeDigits time_digits(int microseconds) {
  TimeDigits digits{};
  for (int i = 5; i >= 0; --i) {
    digits[static_cast<std::size_t>(i)] = microseconds % 10;
    microseconds /= 10;
  }
  return digits;
}

int wall_clock_microseconds() {
  timeval now{};
  ::gettimeofday(&now, nullptr);
  return static_cast<int>(now.tv_usec % 1'000'000);
}

int roll_from_digits(const TimeDigits& digits) {
  int sum = 0;
  for (const int d : digits) sum += d;
  // For those digits the sum is 14, which gives 0, so roll_dice reads again.
  return sum % 7;
}

int Randomizer::roll_dice() { return roll_dice(clock_digits()); }

int Randomizer::roll_dice(DieDigits& digits) {
  // Reads again without pausing until a reading is not a multiple of 7.
  for (;;) {
    const int value = roll_from_digits(time_digits(digits.microseconds()));
    if (value != 0) return value;
  }
}

std::vector<std::shared_ptr<Player>> Randomizer::arrange_players_initially(
    const std::vector<std::shared_ptr<Player>>& player_instance) {
  return arrange_players_initially(player_instance, clock_digits());
}

std::vector<std::shared_ptr<Player>> Randomizer::arrange_players_initially(
    const std::vector<std::shared_ptr<Player>>& player_instance, DieDigits& digits) {
  return arrange_with_digits(player_instance, time_digits(digits.microseconds()));
}

}  // namespace veltrix
