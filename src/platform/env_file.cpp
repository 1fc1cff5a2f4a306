/*
 * Reads environment-file lines into the process environment. parse_env_line trims a line, treats
 * blank and '#' lines as empty successes, drops an export prefix, checks the key, and then either
 * unquotes the value or cuts a trailing comment from it. load_env_stream sets each assignment with
 * setenv and warns on refused lines; load_env_file does nothing when the file cannot be opened.
 */
#include "src/platform/env_file.hpp"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace veltrix {

namespace {

std::string_view trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

bool is_key_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_key_char(char c) { return is_key_start(c) || (c >= '0' && c <= '9'); }

}  // namespace

EnvLine parse_env_line(std::string_view line) {
  line = trim(line);
  if (line.empty() || line.front() == '#') return {};

  // Both prefixes are seven bytes, so substr(7) drops either one, and the second trim takes any
  // further blanks: "export   A=1" becomes "A=1".
  if (line.starts_with("export ") || line.starts_with("export\t")) line = trim(line.substr(7));

  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return {.ok = false};
  const std::string_view key = trim(line.substr(0, eq));
  if (key.empty() || !is_key_start(key.front())) return {.ok = false};
  for (const char c : key) {
    if (!is_key_char(c)) return {.ok = false};
  }

  std::string_view value = trim(line.substr(eq + 1));
  // A quoted value ends at the first matching quote, with no escapes. Only blanks or a comment may
  // follow it, so "'a b' # n" gives a b, while "'a' b" is refused.
  if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
    const char quote = value.front();
    const auto close = value.find(quote, 1);
    if (close == std::string_view::npos) return {.ok = false};
    const std::string_view rest = trim(value.substr(close + 1));
    if (!rest.empty() && rest.front() != '#') return {.ok = false};
    value = value.substr(1, close - 1);
  } else {
    // An unquoted value ends at a comment that follows white space.
    for (std::size_t i = 1; i < value.size(); ++i) {
      // Scanning from index 1 keeps a leading '#': "A=#x" gives "#x", "A=a#b" stays whole, and
      // "A=a #b" gives "a".
      if (value[i] == '#' && (value[i - 1] == ' ' || value[i - 1] == '\t')) {
        value = trim(value.substr(0, i));
        break;
      }
    }
  }
  if (value.find('\0') != std::string_view::npos) return {.ok = false};
  return {.ok = true, .assignment = EnvAssignment{std::string(key), std::string(value)}};
}

void load_env_stream(std::istream& stream, const std::string& source_name, std::ostream& warnings) {
  std::string line;
  // Numbers count every physical line, blanks and comments included, so a warning points at the
  // line as it appears in the file.
  for (long number = 1; std::getline(stream, line); ++number) {
    const EnvLine parsed = parse_env_line(line);
    if (!parsed.ok) {
      warnings << "warning: " << source_name << ":" << number << ": cannot read this line; skipped\n";
      continue;
    }
    if (parsed.assignment) {
      ::setenv(parsed.assignment->key.c_str(), parsed.assignment->value.c_str(), /*overwrite=*/0);
    }
  }
}

void load_env_file(const std::string& path) {
  std::ifstream file(path);
  if (!file) return;
  load_env_stream(file, path, std::cerr);
}

}  // namespace veltrix
