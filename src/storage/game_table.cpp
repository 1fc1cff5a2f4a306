/*
 * Turns stored game summaries into terminal text. print_games writes a fixed-width, left-aligned
 * table with one row per summary: it formats start times as UTC through when and end states
 * through ending, and passes every seat and winner name through escape_text. wins_line builds one
 * line of win counts, following the order of the given names.
 */
#include "src/storage/game_table.hpp"

#include <ctime>
#include <iomanip>

#include "src/utils/list_form.hpp"

namespace veltrix {

namespace {

std::string when(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // A time that gmtime_r cannot split into calendar parts prints as "?" instead of a date.
  if (gmtime_r(&time, &parts) == nullptr) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return text;
}

const char* ending(GameEnd end) {
  switch (end) {
    case GameEnd::PLAYING: return "unfinished";
    case GameEnd::FINISHED: return "finished";
    case GameEnd::ABANDONED: return "abandoned";
  }
  return "";
}

}  // namespace

void print_games(std::ostream& out, const std::vector<GameSummary>& games) {
  if (games.empty()) {
    out << "No games are saved yet.\n";
    return;
  }
  // Column widths are 7, 18, 8, 12 and 16; the seats come last, unpadded, so a long seat list
  // never shifts the other columns.
  out << std::left << std::setw(7) << "GAME" << std::setw(18) << "STARTED (UTC)" << std::setw(8) << "ROUNDS"
      << std::setw(12) << "ENDED" << std::setw(16) << "WINNER"
      << "SEATS\n";
  for (const GameSummary& game : games) {
    std::string seats;
    // Names come from a file: nothing in them may steer the terminal.
    for (const std::string& seat : game.seats) seats += (seats.empty() ? "" : ", ") + escape_text(seat);
    out << std::left << std::setw(7) << game.id << std::setw(18) << when(game.started_at) << std::setw(8)
        << game.rounds << std::setw(12) << ending(game.end) << std::setw(16)
        << (game.winner.empty() ? "-" : escape_text(game.winner)) << seats << '\n';
  }
}

std::string wins_line(const std::vector<std::string>& names, const std::map<std::string, int>& wins) {
  std::string line = "All-time wins:";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto found = wins.find(names[i]);
    // A name missing from wins counts as 0, so names [Cy] with empty wins give "All-time wins: Cy
    // 0".
    line += (i == 0 ? " " : ", ") + names[i] + ' ' + std::to_string(found == wins.end() ? 0 : found->second);
  }
  return line;
}

}  // namespace veltrix
