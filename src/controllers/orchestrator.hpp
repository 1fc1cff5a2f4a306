#pragma once

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "src/models/Player.hpp"
#include "src/services/Rank.hpp"
#include "src/services/TurnResolver.hpp"

namespace veltrix {

// Lines of the console game's transcript, which a console playing over the
// network prints alike.
void print_game_start(std::ostream& out, const std::vector<std::string>& names, const std::vector<RankRecord>& ranks);
void print_round_heading(std::ostream& out, int round);
void print_rankings(std::ostream& out, int round, const std::vector<RankRecord>& ranks);
inline constexpr const char* MAX_ROUNDS_REACHED = "Game Over! Maximum rounds reached.";

// Runs a console game: asks for the players' names, seats them, and plays
// every round, printing the standings whenever their order changes.
class GameController {
 public:
  // `ingame_player_model` is the registry variable itself (Player::player_arrangement),
  // read afresh each time: the fifth join installs a new, shuffled list.
  GameController(TurnResolverService& turn_resolver_service, std::shared_ptr<PlayerList>& ingame_player_model,
                 IngameRankService& ingame_ranking_service, std::istream& in = std::cin, std::ostream& out = std::cout);

  // The MAX_ROUNDS setting, as read at start-up.
  static const int& IN_GAME_MAX_ROUNDS;

  const PlayerList& get_participants() const;

  // Asks for TOTAL_PLAYERS names, seats the players and fills the standings.
  // Expects an empty registry.
  void initiate_players();

  // Plays the rounds that remain up to IN_GAME_MAX_ROUNDS.
  void start_game_loop();

  TurnResolverService& turn_resolver_service;
  std::shared_ptr<PlayerList>& ingame_player_model;
  IngameRankService& ingame_ranking_service;
  int CURRENT_ROUND = 0;

 private:
  bool name_taken(const std::string& name) const;

  std::istream& in_;
  std::ostream& out_;
};

}  // namespace veltrix
