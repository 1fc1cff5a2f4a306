/*
 * Keeps a typed seat name within the name rules, and moves a seat lineup between a Lineup value
 * and a settings text with one line per entry, stored under the user's configuration directory.
 * lineup_from_text reads the rounds, kind, face and name fields that lineup_text writes, and
 * refuses the whole text at the first bad line. save_lineup writes a sibling file and then renames
 * it over the old one. load_lineup caps the bytes it reads before parsing. under_settings lets the
 * environment override a lineup, and it sets TOTAL_PLAYERS from the lineup when the environment
 * leaves it unset.
 */
#include "src/match/seat_settings.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "src/configs/constants.hpp"
#include "src/utils/small_file.hpp"
#include "src/utils/utf8.hpp"

namespace veltrix {

bool NameField::insert(std::string_view typed) {
  // The check runs on the whole would-be text, so a typed piece that makes the name too long or
  // invalid is refused entirely and text_ keeps its old value.
  const std::string joined = text_ + std::string(typed);
  // Whether another seat has the name is asked when the seats are confirmed.
  if (typed.empty() || name_refusal(joined, {})) return false;
  text_ = joined;
  return true;
}

bool NameField::erase_last() {
  if (text_.empty()) return false;
  std::size_t end = text_.size() - 1;
  while (end > 0 && utf8::is_continuation(static_cast<unsigned char>(text_[end]))) --end;
  text_.erase(end);
  return true;
}

std::string lineup_text(const Lineup& lineup) {
  std::ostringstream out;
  if (lineup.rounds) out << "rounds " << *lineup.rounds << '\n';
  for (const SeatChoice& seat : lineup.seats) {
    // The name goes last because it may contain spaces, and lineup_from_text takes the rest of the
    // line as the name.
    out << "seat " << (seat.computer ? to_string(*seat.computer) : "human") << ' ' << seat.face << ' ' << seat.name
        << '\n';
  }
  return out.str();
}

std::optional<Lineup> lineup_from_text(std::string_view text) {
  Lineup lineup;
  std::vector<std::string> names;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "rounds") {
      std::string value;
      words >> value;
      lineup.rounds = parse_rounds(value);
      if (!lineup.rounds) return std::nullopt;
    } else if (key == "seat") {
      std::string kind;
      int face = -1;
      // Both the kind and the face must parse, so a line such as "seat human" with no face refuses
      // the whole text.
      if (!(words >> kind >> face)) return std::nullopt;
      std::string name;
      std::getline(words, name);
      // Drops only the single separator space, so any further leading blanks stay part of the
      // name.
      if (!name.empty() && name.front() == ' ') name.erase(0, 1);
      SeatChoice seat{name, std::nullopt, face};
      if (kind != "human") {
        seat.computer = skill_from_string(kind);
        if (!seat.computer) return std::nullopt;
      }
      // Each name is checked against the names of the earlier seats, so a repeated name refuses
      // the whole text; the face must lie in -1 to 63.
      if (name_refusal(name, names) || face < -1 || face >= 64) return std::nullopt;
      names.push_back(name);
      lineup.seats.push_back(seat);
    } else if (!key.empty()) {
      return std::nullopt;
    }
  }
  // The rules allow 2 to MAX_SEATS seats; a text with a single seat line gives no lineup.
  if (lineup.seats.size() < 2 || lineup.seats.size() > static_cast<std::size_t>(MAX_SEATS)) return std::nullopt;
  return lineup;
}

std::filesystem::path seat_settings_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config != nullptr && *config != '\0') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    // With HOME unset as well, the path is relative to the working directory, giving ./.config.
    base = std::filesystem::path(home != nullptr ? home : ".") / ".config";
  }
  return base / "veltrix" / "seats";
}

bool save_lineup(const Lineup& lineup) {
  const std::filesystem::path path = seat_settings_path();
  std::error_code ec;
  // The error is left in ec on purpose, because a missing directory surfaces as a failure to open
  // or write the partial file.
  std::filesystem::create_directories(path.parent_path(), ec);
  // Written beside and renamed, so that a crash never leaves half a file.
  const std::filesystem::path partial = path.string() + ".new";
  {
    std::ofstream out(partial, std::ios::trunc);
    if (!(out << lineup_text(lineup)) || !out.flush()) return false;
  }
  // std::filesystem::rename replaces an existing settings file in one step.
  std::filesystem::rename(partial, path, ec);
  return !ec;
}

Lineup under_settings(Lineup lineup) {
  if (std::getenv("MAX_ROUNDS") != nullptr) lineup.rounds.reset();
  // The seat count then follows the environment rather than the saved lineup.
  if (std::getenv("TOTAL_PLAYERS") != nullptr) return resized(std::move(lineup), TOTAL_PLAYERS);
  // TOTAL_PLAYERS is written here so the registry's seat limit matches this lineup.
  TOTAL_PLAYERS = static_cast<int>(lineup.seats.size());
  return lineup;
}

std::optional<Lineup> load_lineup() {
  // Eight seats need far less than this.
  constexpr std::size_t MOST_BYTES = 64 * 1024;
  const std::optional<std::string> text = small_file(seat_settings_path(), MOST_BYTES);
  if (!text) return std::nullopt;
  return lineup_from_text(*text);
}

}  // namespace veltrix
