/*
 * Checks the env-file reader. parse_env_line handles blanks, comments, an export prefix, quoting
 * and trailing comments without expanding anything. load_env_stream sets only variables the
 * process lacks, warns once per unreadable line with file and line number, and reads on past it. A
 * missing file is not an error.
 */
#include "src/platform/env_file.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace veltrix {
namespace {

// ok tells whether the line is acceptable. Blank and comment lines are ok but carry no assignment.
struct LineCase {
  const char* line;
  bool ok;
  const char* key;  // nullptr: no assignment
  const char* value;
};

TEST(EnvFile, ParsesLines) {
  // Values are taken literally: $, backticks and $( ) stay as text. Unquoted values are trimmed
  // and lose a trailing comment, but text after a closing quote that is not a comment fails the
  // line.
  const LineCase cases[] = {
      {"", true, nullptr, nullptr},
      {"   ", true, nullptr, nullptr},
      {"# a comment", true, nullptr, nullptr},
      {"MAX_ROUNDS=3", true, "MAX_ROUNDS", "3"},
      {"  MAX_ROUNDS = 3  ", true, "MAX_ROUNDS", "3"},
      {"export TOTAL_PLAYERS=4", true, "TOTAL_PLAYERS", "4"},
      {"NAME=\"two words\"", true, "NAME", "two words"},
      {"NAME='$HOME `id`'", true, "NAME", "$HOME `id`"},
      {"NAME=$(rm -rf /)", true, "NAME", "$(rm -rf /)"},
      {"NAME=value # trailing comment", true, "NAME", "value"},
      {"NAME=\"quoted\" # trailing comment", true, "NAME", "quoted"},
      {"EMPTY=", true, "EMPTY", ""},
      {"no equals sign", false, nullptr, nullptr},
      {"=value", false, nullptr, nullptr},
      {"1KEY=value", false, nullptr, nullptr},
      {"BAD KEY=value", false, nullptr, nullptr},
      {"NAME=\"unterminated", false, nullptr, nullptr},
      {"NAME=\"a\" junk", false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const EnvLine parsed = parse_env_line(c.line);
    EXPECT_EQ(parsed.ok, c.ok) << c.line;
    // ASSERT stops the case before dereferencing an assignment that is missing.
    ASSERT_EQ(parsed.assignment.has_value(), c.key != nullptr) << c.line;
    if (c.key) {
      EXPECT_EQ(parsed.assignment->key, c.key) << c.line;
      EXPECT_EQ(parsed.assignment->value, c.value) << c.line;
    }
  }
}

// The environment is process-wide, so the test sets and clears its own variable names before and
// after.
TEST(EnvFile, LoadsWithoutOverridingAndWarnsPerBadLine) {
  ::setenv("VELTRIX_ENV_KEEP", "from-process", 1);
  ::unsetenv("VELTRIX_ENV_NEW");
  ::unsetenv("VELTRIX_ENV_AFTER");
  std::istringstream file(
      "# settings\n"
      "VELTRIX_ENV_KEEP=from-file\n"
      "this line is broken\n"
      "VELTRIX_ENV_NEW=fresh\n"
      "\n"
      "VELTRIX_ENV_AFTER='still read'\n");
  std::ostringstream warnings;
  // ".env" is only the name printed in warnings.
  load_env_stream(file, ".env", warnings);

  EXPECT_STREQ(std::getenv("VELTRIX_ENV_KEEP"), "from-process");
  EXPECT_STREQ(std::getenv("VELTRIX_ENV_NEW"), "fresh");
  EXPECT_STREQ(std::getenv("VELTRIX_ENV_AFTER"), "still read");
  EXPECT_EQ(warnings.str(), "warning: .env:3: cannot read this line; skipped\n");

  ::unsetenv("VELTRIX_ENV_KEEP");
  ::unsetenv("VELTRIX_ENV_NEW");
  ::unsetenv("VELTRIX_ENV_AFTER");
}

TEST(EnvFile, MissingFileIsNotAnError) {
  EXPECT_NO_THROW(load_env_file("/nonexistent/dir/.env"));
}

}  // namespace
}  // namespace veltrix
