#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "src/storage/game_store.hpp"

namespace veltrix {

// The record of past games as a table for the terminal, oldest first: when
// each began (UTC), its seats, the rounds played, the winner and how it ended.
void print_games(std::ostream& out, const std::vector<GameSummary>& games);

// The game-over feed's line of all-time wins, by name in seat order, e.g.
// "All-time wins: Ann 3, Bob 0".
std::string wins_line(const std::vector<std::string>& names, const std::map<std::string, int>& wins);

}  // namespace veltrix
