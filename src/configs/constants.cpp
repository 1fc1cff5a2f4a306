/*
 * Reads the two game-size settings from the environment into process-wide integers, falling back
 * to the compiled defaults when a variable is unset or its text is not an integer.
 * parse_int_setting does the strict parsing, _int_env joins it to getenv, and read_settings
 * overwrites both globals with the results.
 */
#include "src/configs/constants.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace veltrix {

int MAX_ROUNDS = DEFAULT_MAX_ROUNDS;
int TOTAL_PLAYERS = DEFAULT_TOTAL_PLAYERS;

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<int> parse_int_setting(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);

  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Both ends must be digits once the text is trimmed and the sign removed, so an underscore is
  // never first or last and the neighbour reads below stay inside the text; for example " +1_000 "
  // gives 1000, while "1_" or "-" give no value.
  if (text.empty() || !is_digit(text.front()) || !is_digit(text.back())) return std::nullopt;

  // Magnitude saturates just past INT_MAX so that the sign can still be applied.
  constexpr long long cap = static_cast<long long>(INT_MAX) + 1;
  long long magnitude = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '_') {
      // A single underscore between two digits; the last character is a digit.
      if (!is_digit(text[i - 1]) || !is_digit(text[i + 1])) return std::nullopt;
      continue;
    }
    if (!is_digit(c)) return std::nullopt;
    magnitude = std::min(cap, magnitude * 10 + (c - '0'));
  }

  if (negative) return static_cast<int>(-std::min(magnitude, cap));
  return static_cast<int>(std::min(magnitude, static_cast<long long>(INT_MAX)));
}

int _int_env(const char* key, int fallback) {
  const char* value = std::getenv(key);
  if (value == nullptr) return fallback;
  return parse_int_setting(value).value_or(fallback);
}

void read_settings() {
  MAX_ROUNDS = _int_env("MAX_ROUNDS", DEFAULT_MAX_ROUNDS);
  TOTAL_PLAYERS = _int_env("TOTAL_PLAYERS", DEFAULT_TOTAL_PLAYERS);
}

}  // namespace veltrix
