#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src/match/Match.hpp"
#include "src/match/computer_player.hpp"

namespace veltrix {

inline constexpr int MIN_SEATS = 1;
inline constexpr int MAX_SEATS = 8;
inline constexpr std::size_t MAX_NAME_LENGTH = 16;  // characters, not bytes

// One seat of a game as the people at the table chose it.
struct SeatChoice {
  std::string name;
  std::optional<Skill> computer;  // a person plays the seat when absent
  int face = -1;                  // the avatar; the seat's own when negative
  bool remote = false;            // left open for a player who joins over the network

  bool operator==(const SeatChoice&) const = default;
};

// The seats and rounds of a game, in joining order.
struct Lineup {
  std::vector<SeatChoice> seats;
  std::optional<int> rounds;

  bool operator==(const Lineup&) const = default;
};

// Why a name cannot be a seat's: empty, longer than MAX_NAME_LENGTH
// characters, not UTF-8, a control character, or equal to one of `others`;
// none when it can.
std::optional<std::string> name_refusal(std::string_view name, const std::vector<std::string>& others);

// The text without the spaces and tabs around it.
std::string_view trimmed(std::string_view text);

// The characters of a UTF-8 text (a malformed byte counts as one).
std::size_t character_count(std::string_view text);

// Reads a comma-separated list of seats: a name, or `cpu` / `cpu:easy`,
// `cpu:fair`, `cpu:ruthless` for a computer seat (fair when unnamed), or
// `remote` for a seat left open for a network player (its name is the one the
// player joins with; it is empty until then), 1 to
// MAX_SEATS entries. Computer seats are called "CPU 1", "CPU 2", ... (skipping
// names already taken). The result is the lineup or the reason it was refused.
std::variant<Lineup, std::string> parse_players(std::string_view list);

// Reads a round count: a whole number from 1 to 99.
std::optional<int> parse_rounds(std::string_view text);

// The lineup with `seat_count` seats: later entries dropped, missing seats
// filled with fair computer seats.
Lineup resized(Lineup lineup, int seat_count);

// The players of the lineup's match: names in joining order, each seat shown
// under its player's name.
MatchSetup match_setup(const Lineup& lineup);

// The choice made for the player called `name`, or null.
const SeatChoice* choice_of(const Lineup& lineup, const std::string& name);

}  // namespace veltrix
