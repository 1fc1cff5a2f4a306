/*
 * Turns the seat list a person types into a Lineup, and a Lineup into a MatchSetup. parse_players
 * splits on commas, trims each entry and sorts it into a computer, remote or named seat, checking
 * person names with name_refusal. Computer seats are named only after every person name is known,
 * so generated names never clash. resized trims or pads a lineup with fair computer seats, and
 * match_setup copies its names and rounds.
 */
#include "src/match/lineup.hpp"

#include <algorithm>

#include "src/configs/constants.hpp"
#include "src/utils/utf8.hpp"

namespace veltrix {

namespace {

// The counter carries over between calls in one pass, so numbers rise across seats; with a person
// named "CPU 1", the first computer seat becomes "CPU 2".
std::string computer_name(const std::vector<std::string>& taken, int& counter) {
  for (;;) {
    std::string name = "CPU " + std::to_string(++counter);
    if (std::find(taken.begin(), taken.end(), name) == taken.end()) return name;
  }
}

}  // namespace

std::string_view trimmed(std::string_view text) {
  // Only spaces and tabs are removed, not other whitespace.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  while (!text.empty()) {
    // Each decoded sequence counts once, whatever its byte length.
    text.remove_prefix(utf8::decode(text).length);
    ++count;
  }
  return count;
}

std::optional<std::string> name_refusal(std::string_view name, const std::vector<std::string>& others) {
  // Checks run in order and the first failure is the reason given.
  if (name.empty()) return "A name cannot be empty.";
  switch (utf8::text_fault(name)) {
    case utf8::TextFault::NONE: break;
    case utf8::TextFault::NOT_UTF8: return "A name must be UTF-8 text.";
    case utf8::TextFault::CONTROL: return "A name cannot hold control characters.";
  }
  // Counting characters rather than bytes keeps multi-byte names from being cut short.
  if (character_count(name) > MAX_NAME_LENGTH) {
    return "A name has at most " + std::to_string(MAX_NAME_LENGTH) + " characters.";
  }
  // The comparison is exact and case-sensitive.
  if (std::find(others.begin(), others.end(), name) != others.end()) {
    return "Another seat is already called " + std::string(name) + ".";
  }
  return std::nullopt;
}

std::variant<Lineup, std::string> parse_players(std::string_view list) {
  std::vector<std::string_view> entries;
  // An empty list, two commas in a row or a trailing comma give an empty entry, which name_refusal
  // rejects.
  for (;;) {
    const std::size_t comma = list.find(',');
    entries.push_back(trimmed(list.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  // The count is checked before any entry is examined.
  if (entries.size() > static_cast<std::size_t>(MAX_SEATS)) {
    return "at most " + std::to_string(MAX_SEATS) + " seats (" + std::to_string(entries.size()) + " given)";
  }
  Lineup lineup;
  std::vector<std::string> taken;
  for (std::string_view entry : entries) {
    // Only the lowercase keyword counts; "CPU" is read as a person name.
    if (entry == "cpu" || entry.starts_with("cpu:")) {
      SeatChoice seat;
      seat.computer = Skill::fair;
      if (entry != "cpu") {
        seat.computer = skill_from_string(entry.substr(4));
        if (!seat.computer) {
          return "'" + std::string(entry) + "' names no computer level (easy, fair or ruthless)";
        }
      }
      lineup.seats.push_back(seat);
      continue;
    }
    // A remote seat keeps its empty name and stays out of taken, so several remote seats never
    // clash.
    if (entry == "remote") {
      SeatChoice seat;
      seat.remote = true;
      lineup.seats.push_back(seat);
      continue;
    }
    if (auto refusal = name_refusal(entry, taken)) return "'" + std::string(entry) + "': " + *refusal;
    taken.emplace_back(entry);
    lineup.seats.push_back(SeatChoice{std::string(entry), std::nullopt});
  }
  // Naming runs after every entry is read, so generated names also avoid person names listed
  // later.
  int counter = 0;
  for (SeatChoice& seat : lineup.seats) {
    if (seat.computer) {
      seat.name = computer_name(taken, counter);
      taken.push_back(seat.name);
    }
  }
  return lineup;
}

std::optional<int> parse_rounds(std::string_view text) {
  const std::optional<int> rounds = parse_int_setting(text);
  if (!rounds || *rounds < 1 || *rounds > 99) return std::nullopt;
  return rounds;
}

Lineup resized(Lineup lineup, int seat_count) {
  // A negative count empties the lineup.
  if (seat_count < 0) seat_count = 0;
  if (lineup.seats.size() > static_cast<std::size_t>(seat_count)) lineup.seats.resize(static_cast<std::size_t>(seat_count));
  std::vector<std::string> taken;
  // The counter restarts at zero but skips names already present: a lineup of "CPU 1" and Ann
  // resized to 4 gains "CPU 2" and "CPU 3".
  for (const SeatChoice& seat : lineup.seats) taken.push_back(seat.name);
  int counter = 0;
  while (lineup.seats.size() < static_cast<std::size_t>(seat_count)) {
    SeatChoice seat{computer_name(taken, counter), Skill::fair};
    taken.push_back(seat.name);
    lineup.seats.push_back(seat);
  }
  return lineup;
}

MatchSetup match_setup(const Lineup& lineup) {
  MatchSetup setup;
  for (const SeatChoice& seat : lineup.seats) setup.player_names.push_back(seat.name);
  // No rounds leaves max_rounds absent, so the match uses MAX_ROUNDS; seat_names stays empty and
  // seated stays false.
  setup.max_rounds = lineup.rounds;
  return setup;
}

const SeatChoice* choice_of(const Lineup& lineup, const std::string& name) {
  const auto found =
      std::find_if(lineup.seats.begin(), lineup.seats.end(), [&](const SeatChoice& s) { return s.name == name; });
  // The pointer is to the first seat with that name and stays valid only while the lineup is
  // unchanged.
  return found == lineup.seats.end() ? nullptr : &*found;
}

}  // namespace veltrix
