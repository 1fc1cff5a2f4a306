#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace veltrix {

struct EnvAssignment {
  std::string key;
  std::string value;
};

// Reads one line of an environment file. Blank lines and comments give an
// empty assignment with ok set; a line that cannot be read gives ok unset.
struct EnvLine {
  bool ok = true;
  std::optional<EnvAssignment> assignment;
};
EnvLine parse_env_line(std::string_view line);

// Loads KEY=VALUE lines from `stream` into the process environment without
// overriding variables that are already set. Values are taken literally:
// nothing is expanded, substituted or run. Each line that cannot be read is
// skipped with one warning on `warnings` naming `source_name` and the line.
void load_env_stream(std::istream& stream, const std::string& source_name, std::ostream& warnings);

// Loads `.env` from the working directory when it exists. Warnings go to stderr.
void load_env_file(const std::string& path = ".env");

}  // namespace veltrix
