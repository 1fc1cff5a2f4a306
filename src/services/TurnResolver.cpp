/*
 * Plays the console round. resolve_turns has each participant roll and calls play_turn, which
 * repeats apply_face after a refused answer. apply_face asks the face's prompts through the
 * injected streams, resolves a target by name or seat, and passes everything to the action
 * service; play_turn then prints the latest history sentence. participants is static, so every
 * instance plays the list set_participants last stored.
 */
#include "src/services/TurnResolver.hpp"

#include "src/configs/constants.hpp"
#include "src/match/round_end.hpp"
#include "src/utils/console_input.hpp"
#include "src/utils/exceptions.hpp"
#include "src/utils/list_form.hpp"

namespace veltrix {

PlayerList TurnResolverService::participants;

TurnResolverService::TurnResolverService(Action_service& action_service, std::istream& in, std::ostream& out)
    : ingame_action_service(action_service), in_(in), out_(out) {}

void TurnResolverService::set_participants(PlayerList players) { participants = std::move(players); }

bool TurnResolverService::target_lookup(const Face& action) {
  if (const auto* active = std::get_if<ActiveFace>(&action)) {
    return *active == ActiveFace::POWER_MOVE || *active == ActiveFace::JAB || *active == ActiveFace::STRIKE ||
           *active == ActiveFace::PICKPOCKET;
  }
  // On the fallen die, every face except NOTHING_1 asks for a target.
  return std::get<FallenFace>(action) != FallenFace::NOTHING_1;
}

void TurnResolverService::reward_vp_for_survivors() { reward_survivors(participants); }

std::vector<std::string> TurnResolverService::get_history() const {
  // Every record narrates to at least one sentence, so the last sentence of the
  // whole history is the last one of its latest record.
  const std::vector<std::string> sentences =
      HistoryService::refine_event(ingame_action_service.in_game_history_service.get_events(-1));
  // get_events(-1) holds only the latest record; with no events there is no sentence.
  if (sentences.empty()) return {};
  return {sentences.back()};
}

void TurnResolverService::resolve_turns() {
  for (const PlayerRef& player : participants) play_turn(player, player->roll_dice());
  reward_vp_for_survivors();
}

void TurnResolverService::play_turn(const PlayerRef& player, const Face& face) {
  // A refused answer is reported and the questions start again with the same
  // roll; the rules test before they change anything, so nothing has changed.
  // A face that asks nothing cannot be answered differently: its refusal is
  // passed on rather than tried again for ever. The message may echo an
  // answer, hence the escaping.
  for (;;) {
    // apply_face sets this before its first prompt.
    bool asked = false;
    try {
      apply_face(player, face, asked);
      break;
    } catch (const GameStateValidator& error) {
      if (!asked) throw;
      out_ << escape_text(error.what()) << '\n';
    } catch (const InvalidPlayerActionValidator& error) {
      if (!asked) throw;
      out_ << escape_text(error.what()) << '\n';
    }
  }
  out_ << list_form(get_history()) << '\n';
}

std::string power_move_question(std::string_view name) {
  return escape_text(name) + " rolled POWER_MOVE. Choose 'damage_hp' or 'gain_vp': ";
}

std::string fallen_choice_question(bool bless) {
  return bless ? "Choose 'heal_hp' or 'gain_vp': " : "Choose 'damage_hp' or 'steal_vp': ";
}

std::string target_question(std::string_view name, std::string_view face_text) {
  return "Select target player for " + escape_text(name) + " action " + std::string(face_text) + ": ";
}

void TurnResolverService::apply_face(const PlayerRef& player, const Face& face, bool& asked) {
  // POWER_MOVE is taken first because its choice comes before any target: damage_hp asks for one,
  // while gain_vp passes a null target.
  if (face == Face(ActiveFace::POWER_MOVE)) {
    asked = true;
    const std::string choice = ask(power_move_question(player->name));
    if (choice == "damage_hp") {
      const PlayerRef target = ask_target(player, face);
      ingame_action_service.execute_action(player, face, target, choice);
    } else if (choice == "gain_vp") {
      ingame_action_service.execute_action(player, face, nullptr, choice);
    } else {
      // Any other answer is refused, and since asked is set, the questions start again.
      throw GameStateValidator("Invalid choice for POWER_MOVE");
    }
    return;
  }

  // A face that asks nothing runs at once and leaves asked false, so its errors are passed on.
  if (!target_lookup(face)) {
    ingame_action_service.execute_action(player, face);
    return;
  }

  // Set before the target prompt, so an unknown name raised by resolve_target leads to asking
  // again.
  asked = true;
  const PlayerRef target = ask_target(player, face);
  if (const auto* fallen = std::get_if<FallenFace>(&face)) {
    // The bless face offers heal_hp or gain_vp, and every other targeted fallen face offers
    // damage_hp or steal_vp. The answer goes to the action service unchecked here.
    const std::string choice = ask(fallen_choice_question(*fallen == FallenFace::PLUS2HP_OR_PLUS1VP));
    ingame_action_service.execute_action(player, face, target, choice);
  } else {
    ingame_action_service.execute_action(player, face, target);
  }
}

PlayerRef TurnResolverService::ask_target(const PlayerRef& player, const Face& face) {
  return resolve_target(ask(target_question(player->name, display_value(face))));
}

PlayerRef TurnResolverService::resolve_target(const std::string& answer) const {
  // Names win over seats, so a player named "2" is found by name. With three participants, "3"
  // gives the third, "0" or "4" gives nullptr, and "x" raises.
  for (const PlayerRef& participant : participants) {
    if (participant->name == answer) return participant;
  }
  if (const std::optional<int> seat = parse_int_setting(answer)) {
    if (*seat >= 1 && static_cast<std::size_t>(*seat) <= participants.size()) {
      return participants[static_cast<std::size_t>(*seat) - 1];
    }
    return nullptr;
  }
  throw GameStateValidator("Target player " + answer + " not found among participants.");
}

// Qualified so the call reaches the free function ask with this instance's streams, not this
// member.
std::string TurnResolverService::ask(std::string_view prompt) { return veltrix::ask(in_, out_, prompt); }

}  // namespace veltrix
