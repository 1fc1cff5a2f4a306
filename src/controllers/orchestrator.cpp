/*
 * Drives a console game. initiate_players asks for each name, asks again on a repeat, and
 * registers players through Player::create; it then hands the final seating to TurnResolverService
 * and builds the standings before printing the opening lines. start_game_loop runs one round at a
 * time. The turn resolver plays every turn, the standings are printed only when check_rank reports
 * a change, and targeting marks are cleared before the next round.
 */
#include "src/controllers/orchestrator.hpp"

#include <algorithm>
#include <string>

#include "src/configs/constants.hpp"
#include "src/match/round_end.hpp"
#include "src/utils/console_input.hpp"
#include "src/utils/list_form.hpp"

namespace veltrix {

void print_game_start(std::ostream& out, const std::vector<std::string>& names, const std::vector<RankRecord>& ranks) {
  out << "players joined the game: " << list_form(names) << '\n';
  out << "initial rankings " << list_form(ranks) << '\n';
  out << "Game Started!" << '\n';
}

void print_round_heading(std::ostream& out, int round) { out << "--- Round " << round << " ---" << '\n'; }

void print_rankings(std::ostream& out, int round, const std::vector<RankRecord>& ranks) {
  out << "Updated Rankings after Round " << round << ": " << list_form(ranks) << '\n';
}

// A reference, not a copy, so it reads MAX_ROUNDS as it stands after read_settings has run.
const int& GameController::IN_GAME_MAX_ROUNDS = MAX_ROUNDS;

GameController::GameController(TurnResolverService& turn_resolver_service,
                               std::shared_ptr<PlayerList>& ingame_player_model,
                               IngameRankService& ingame_ranking_service, std::istream& in, std::ostream& out)
    : turn_resolver_service(turn_resolver_service),
      ingame_player_model(ingame_player_model),
      ingame_ranking_service(ingame_ranking_service),
      in_(in),
      out_(out) {}

const PlayerList& GameController::get_participants() const { return TurnResolverService::participants; }

bool GameController::name_taken(const std::string& name) const {
  const PlayerList& seated = *ingame_player_model;
  return std::any_of(seated.begin(), seated.end(), [&](const PlayerRef& p) { return p->name == name; });
}

void GameController::initiate_players() {
  for (int i = 1; i <= TOTAL_PLAYERS; ++i) {
    const std::string prompt = "player " + std::to_string(i) + " name: ";
    std::string name = ask(in_, out_, prompt);
    // The standings join records to players by name: two players of one name
    // would share a row, so a name already seated is asked for again.
    while (name_taken(name)) {
      out_ << "A player named " << escape_text(name) << " has already joined. Choose another name." << '\n';
      name = ask(in_, out_, prompt);
    }
    Player::create(name);
  }
  // Set only after every join, so the participants take the registry's final list rather than the
  // joining order.
  TurnResolverService::set_participants(*ingame_player_model);
  ingame_ranking_service.initiate_ranks();

  std::vector<std::string> names;
  for (const PlayerRef& player : get_participants()) names.push_back(player->name);
  print_game_start(out_, names, ingame_ranking_service.get_ranks_list());
}

void GameController::start_game_loop() {
  // CURRENT_ROUND counts finished rounds, and the heading shows the next one: with the default of
  // 12, rounds 1 to 12 are played. A maximum of 0 or less prints only the closing line.
  while (CURRENT_ROUND < IN_GAME_MAX_ROUNDS) {
    const int round = CURRENT_ROUND + 1;
    print_round_heading(out_, round);
    turn_resolver_service.resolve_turns();
    if (ingame_ranking_service.check_rank()) print_rankings(out_, round, ingame_ranking_service.get_ranks_list());
    clear_targeting_marks(get_participants());
    ++CURRENT_ROUND;
  }
  out_ << MAX_ROUNDS_REACHED << std::endl;
}

}  // namespace veltrix
