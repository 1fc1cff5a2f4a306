#pragma once

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "src/controllers/api.hpp"
#include "src/models/Player.hpp"

namespace veltrix {

// The questions the console game asks the player in turn (names are shown
// escaped); a console that plays over the network asks the same.
std::string power_move_question(std::string_view name);
std::string fallen_choice_question(bool bless);
std::string target_question(std::string_view name, std::string_view face_text);

// Plays one round of the console game: every participant in seating order
// rolls, answers the prompts its face asks for, and the face is applied
// through the action service. A refused answer is reported and the turn's
// questions are asked again; the roll stands.
class TurnResolverService {
 public:
  explicit TurnResolverService(Action_service& action_service, std::istream& in = std::cin,
                               std::ostream& out = std::cout);

  // The players of the current console game in seating order. They belong to
  // the seating registry; the list only shares them.
  static PlayerList participants;
  static void set_participants(PlayerList players);

  // True for the faces that ask for a target: POWER_MOVE, JAB, STRIKE,
  // PICKPOCKET and the bless and curse faces of the fallen die.
  static bool target_lookup(const Face& action);

  // One VP to every participant still alive, in seating order.
  void reward_vp_for_survivors();

  // The latest event's sentence as a list of one, or an empty list.
  std::vector<std::string> get_history() const;

  // Every participant's turn, then the survivors' VP.
  void resolve_turns();

  // The rest of a turn once `face` is rolled: its questions, the action, the
  // history line.
  void play_turn(const PlayerRef& player, const Face& face);

  // The participant that an answer names: by exact name first, then by seat
  // number from 1. A number outside the seats gives no target (nullptr);
  // anything else raises GameStateValidator.
  PlayerRef resolve_target(const std::string& answer) const;

  Action_service& ingame_action_service;

 private:
  void apply_face(const PlayerRef& player, const Face& face, bool& asked);
  PlayerRef ask_target(const PlayerRef& player, const Face& face);
  std::string ask(std::string_view prompt);

  std::istream& in_;
  std::ostream& out_;
};

}  // namespace veltrix
