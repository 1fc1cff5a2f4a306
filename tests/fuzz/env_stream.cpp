// Fuzzes loading a whole environment file into the process environment. Each
// input runs against the environment as it was at start: what a run added is
// removed again afterwards, and what was already set must never change.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "src/platform/env_file.hpp"

extern char** environ;

namespace {

std::map<std::string, std::string> environment() {
  std::map<std::string, std::string> vars;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* eq = std::strchr(*entry, '=');
    if (eq == nullptr) continue;
    vars.emplace(std::string(*entry, static_cast<std::size_t>(eq - *entry)), std::string(eq + 1));
  }
  return vars;
}

std::size_t count_lines(const std::string& text) {
  if (text.empty()) return 0;
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + (text.back() == '\n' ? 0 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::map<std::string, std::string> before = environment();

  std::istringstream stream(text);
  std::ostringstream warnings;
  veltrix::load_env_stream(stream, "fuzz.env", warnings);
  const std::map<std::string, std::string> after = environment();

  // The expected outcome, line by line.
  std::map<std::string, std::vector<std::string>> offered;
  std::size_t bad_lines = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const veltrix::EnvLine parsed = veltrix::parse_env_line(line);
    if (!parsed.ok) ++bad_lines;
    if (parsed.assignment) offered[parsed.assignment->key].push_back(parsed.assignment->value);
  }
  if (count_lines(text) < bad_lines) std::abort();

  const std::string w = warnings.str();
  const auto warning_count = static_cast<std::size_t>(std::count(w.begin(), w.end(), '\n'));
  if (warning_count != bad_lines) std::abort();

  for (const auto& [key, value] : before) {
    const auto now = after.find(key);
    if (now == after.end() || now->second != value) std::abort();  // a set variable was changed
  }
  for (const auto& [key, value] : after) {
    if (before.count(key) != 0) continue;
    const auto it = offered.find(key);
    if (it == offered.end()) std::abort();  // a variable the file never named
    if (std::find(it->second.begin(), it->second.end(), value) == it->second.end()) std::abort();
    ::unsetenv(key.c_str());
  }
  for (const auto& [key, values] : offered) {
    if (before.count(key) == 0 && after.count(key) == 0) std::abort();  // an accepted line was not loaded
  }
  return 0;
}
