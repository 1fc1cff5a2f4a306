#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/configs/constants.hpp"
#include "src/controllers/api.hpp"
#include "src/helpers/die_digits.hpp"
#include "src/match/outcome.hpp"
#include "src/match/turn_types.hpp"
#include "src/services/History.hpp"
#include "src/services/Rank.hpp"

namespace veltrix {

// Who plays a match.
struct MatchSetup {
  std::vector<std::string> player_names;  // in joining order, one a seat
  // The name each seat is shown under, by seat index after the seating;
  // a seat without one shows its player's name.
  std::vector<std::string> seat_names;
  std::optional<int> max_rounds;  // the MAX_ROUNDS setting when absent
  // player_names are already in seat order (a stored game seated again):
  // no shuffle, and the die's readings are left for the rolls.
  bool seated = false;
};

// One game of the rules, from the seating to the final standings: the turn
// flow as a state machine driven by commands. Every command either changes
// the match and says what happened, or is refused, changes nothing and says
// why. Queries answer the rule questions a front-end asks (who may be
// targeted, which options are offered).
//
// The players live in the process-wide seating registry; start() fills it
// anew, so one match runs at a time.
class Match {
 public:
  // The die readings come from `digits`, which must outlive the match.
  Match(MatchSetup setup, DieDigits& digits);
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  // Seats the players and opens the first round. Also a restart.
  Outcome start();
  // The same with other players.
  Outcome start(MatchSetup setup);

  // The active seat rolls its die.
  Outcome roll();
  // The same with a face already rolled (replays, tests).
  Outcome roll(const Face& face);
  // The die has settled: the face applies at once or asks for a target or a choice.
  Outcome finish_roll();
  Outcome pick_target(int seat);
  Outcome choose(Option option);
  Outcome restart() { return start(); }

  TurnState state() const { return state_; }
  int turn() const { return turn_; }
  int round() const { return round_; }
  int max_rounds() const { return setup_.max_rounds.value_or(MAX_ROUNDS); }
  const std::optional<TurnPayload>& payload() const { return payload_; }
  const std::string& prompt() const { return prompt_; }
  const std::string& sub_prompt() const { return sub_prompt_; }
  bool is_over() const { return state_ == TurnState::GAME_OVER; }

  // The seated players in seat order.
  const PlayerList& players() const { return players_; }
  int seats() const { return static_cast<int>(players_.size()); }
  const PlayerRef& player(int seat) const;
  const std::string& seat_name(int seat) const;

  // Whether `seat` is one the current move aims at: an alive player other than
  // the actor, while a target is being picked or the picked one awaits its choice.
  bool is_target(int seat) const;
  // Whether pick_target(seat) would be accepted now.
  bool may_pick(int seat) const;
  std::vector<Option> offered_options() const;
  // The standings, best first.
  std::vector<RankRecord> standings() const;
  const HistoryService& history() const { return *history_service_; }

 private:
  const PlayerRef& actor() const { return player(turn_); }
  bool eligible_target(int seat) const;
  bool picking_target() const;
  std::optional<std::string> roll_refusal() const;
  // Applies the rolled face through the action service.
  void apply(const std::optional<int>& target = std::nullopt, const std::optional<std::string>& choice = std::nullopt);
  void enter_target_state(Outcome& out, TurnState target_state, std::string prompt_text);
  void next_turn(Outcome& out);
  void game_over(Outcome& out);
  template <class Step>
  Outcome command(Step step);

  MatchSetup setup_;
  DieDigits& digits_;
  std::unique_ptr<HistoryService> history_service_;
  std::unique_ptr<Action_service> action_service_;
  std::unique_ptr<IngameRankService> ranking_service_;
  PlayerList players_;
  int round_ = 1;
  int turn_ = 0;
  TurnState state_ = TurnState::IDLE;
  std::string prompt_;
  std::string sub_prompt_;
  std::optional<TurnPayload> payload_;
};

}  // namespace veltrix
