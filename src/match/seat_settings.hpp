#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "src/match/lineup.hpp"

namespace veltrix {

// A seat's name as it is typed: text input adds characters, backspace takes
// the last one away. It never holds more than MAX_NAME_LENGTH characters, nor
// control characters or broken UTF-8.
class NameField {
 public:
  explicit NameField(std::string text = {}) : text_(std::move(text)) {}

  // Adds what was typed; false (and nothing added) when it would not fit or
  // is not printable UTF-8.
  bool insert(std::string_view typed);
  // Removes the last character (a whole UTF-8 sequence); false when empty.
  bool erase_last();
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The lineup as the settings file holds it: "rounds N", then one line a seat,
// "seat KIND FACE NAME" with KIND human, easy, fair or ruthless.
std::string lineup_text(const Lineup& lineup);
// The lineup a settings text holds; none when it holds no valid one.
std::optional<Lineup> lineup_from_text(std::string_view text);

// $XDG_CONFIG_HOME/veltrix/seats (~/.config when XDG_CONFIG_HOME is unset).
std::filesystem::path seat_settings_path();
// Remembers the lineup for the next run; false when it cannot be written.
bool save_lineup(const Lineup& lineup);
// The lineup remembered last, if there is a valid one.
std::optional<Lineup> load_lineup();

// A lineup as this run's settings leave it: TOTAL_PLAYERS, when set in the
// environment, cuts or fills it, and MAX_ROUNDS, when set, replaces its
// rounds. Without TOTAL_PLAYERS, TOTAL_PLAYERS becomes its seat count, so
// that the seating has room for every seat.
Lineup under_settings(Lineup lineup);

}  // namespace veltrix
