#pragma once

#include <optional>
#include <string_view>

namespace veltrix {

// The two settings that size a game. They hold their defaults until
// read_settings() runs once at start-up, after the environment file is loaded.
extern int MAX_ROUNDS;
extern int TOTAL_PLAYERS;

inline constexpr int DEFAULT_MAX_ROUNDS = 12;
inline constexpr int DEFAULT_TOTAL_PLAYERS = 5;

// Parses a setting's text as a base-10 integer: surrounding white space, an
// optional sign, digits with single underscores between them. Values beyond the
// range of int saturate. Anything else gives no value.
std::optional<int> parse_int_setting(std::string_view text);

// The environment variable `key` as an integer, or `fallback` when it is unset
// or not an integer.
int _int_env(const char* key, int fallback);

// Sets MAX_ROUNDS and TOTAL_PLAYERS from the process environment.
void read_settings();

}  // namespace veltrix
