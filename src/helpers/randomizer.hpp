#pragma once

#include <array>
#include <memory>
#include <vector>

namespace veltrix {

class Player;
class DieDigits;

// The six decimal digits of a microsecond value, most significant first.
using TimeDigits = std::array<int, 6>;

TimeDigits time_digits(int microseconds);

// The microsecond field of the current wall-clock time, 0 to 999,999.
int wall_clock_microseconds();

// Die value for one reading: 1 to 6, or 0 when the reading must be taken again.
int roll_from_digits(const TimeDigits& digits);

// Exchanges position i with position d(i mod 6) mod n, for i = 0 .. n-1, on a copy.
template <typename T>
std::vector<T> arrange_with_digits(std::vector<T> items, const TimeDigits& digits) {
  const std::size_t n = items.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = static_cast<std::size_t>(digits[i % 6]) % n;
    if (i != j) std::swap(items[i], items[j]);
  }
  return items;
}

// Clock-derived randomness behind every die roll and the initial seating.
// Each reading comes from `digits`: the wall clock unless a caller names
// another source (a seeded one replays a game).
class Randomizer {
 public:
  static int roll_dice();
  static int roll_dice(DieDigits& digits);
  static std::vector<std::shared_ptr<Player>> arrange_players_initially(
      const std::vector<std::shared_ptr<Player>>& player_instance);
  static std::vector<std::shared_ptr<Player>> arrange_players_initially(
      const std::vector<std::shared_ptr<Player>>& player_instance, DieDigits& digits);
};

}  // namespace veltrix
