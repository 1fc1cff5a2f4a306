// Fuzzes the integer settings parser against an independent reading of its
// grammar: blanks around, an optional sign, digits with single underscores
// between them; values beyond int saturate.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/configs/constants.hpp"

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// The value the text should give, or false when it is not an integer.
bool expected_value(std::string_view text, long long& value) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  text = text.substr(begin, end - begin);

  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  long long magnitude = 0;
  bool last_was_digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (digit(c)) {
      magnitude = magnitude > LLONG_MAX / 100 ? LLONG_MAX / 100 : magnitude * 10 + (c - '0');
      last_was_digit = true;
    } else if (c == '_' && last_was_digit && i + 1 < text.size()) {
      last_was_digit = false;
    } else {
      return false;
    }
  }
  if (!last_was_digit) return false;
  value = negative ? -magnitude : magnitude;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<int> parsed = veltrix::parse_int_setting(text);
  long long want = 0;
  const bool valid = expected_value(text, want);
  if (parsed.has_value() != valid) std::abort();
  if (parsed && *parsed != want) std::abort();

  // What the process environment hands over is a C string: the text up to
  // its first NUL byte.
  const std::string c_text(text.substr(0, text.find('\0')));
  const std::string key = "VELTRIX_FUZZ_SETTING";
  if (::setenv(key.c_str(), c_text.c_str(), 1) != 0) return 0;
  const int fallback = -12345;
  const int read = veltrix::_int_env(key.c_str(), fallback);
  ::unsetenv(key.c_str());
  const std::optional<int> direct = veltrix::parse_int_setting(c_text);
  if (read != direct.value_or(fallback)) std::abort();
  return 0;
}
