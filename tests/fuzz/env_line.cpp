// Fuzzes the reading of one environment-file line: whatever the bytes, an
// accepted assignment has a well-formed key and a value that setenv can take.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "src/platform/env_file.hpp"

namespace {

bool key_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool key_char(char c) { return key_start(c) || (c >= '0' && c <= '9'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const veltrix::EnvLine parsed = veltrix::parse_env_line(line);
  if (!parsed.ok && parsed.assignment) std::abort();
  if (!parsed.assignment) return 0;

  const std::string& key = parsed.assignment->key;
  const std::string& value = parsed.assignment->value;
  if (key.empty() || !key_start(key.front())) std::abort();
  for (const char c : key) {
    if (!key_char(c)) std::abort();
  }
  if (value.find('\0') != std::string::npos) std::abort();
  // Both come from the line itself.
  if (line.find(key) == std::string_view::npos || line.find(value) == std::string_view::npos) std::abort();

  // The same line read again gives the same assignment.
  const veltrix::EnvLine again = veltrix::parse_env_line(line);
  if (!again.assignment || again.assignment->key != key || again.assignment->value != value) std::abort();
  return 0;
}
