/*
 * Applies one rolled die face to the players and logs it. execute_action sends the face variant to
 * the alive-die or the fallen-die handler. Each handler checks the request and calls refuse()
 * before touching any player when the face cannot be applied. Otherwise it changes HP or VP
 * through Player methods, sets the mutual targeting marks for targeted effects, and hands the
 * effects to record(), which writes one event to the shared HistoryService.
 */
#include "src/controllers/api.hpp"

#include "src/configs/rule_amounts.hpp"
#include "src/utils/exceptions.hpp"

namespace veltrix {

namespace {

[[noreturn]] void refuse(const char* message) { throw InvalidPlayerActionValidator(message); }

// The actor remembers by name whom it hit, and the target remembers who hit it; execute_fallen
// reads last_targetedto to forbid aiming at the same player again.
void set_marks(Player& actor, Player& target) {
  actor.last_targetedto = target.name;
  target.last_targetedby = actor.name;
}

}  // namespace

Action_service::Action_service(HistoryService& ingame_history_service)
    : in_game_history_service(ingame_history_service) {}

// Event ids follow the history's current length, so with three events already recorded the next
// one is numbered 4.
void Action_service::record(const PlayerRef& player, const Face& face, const HistoryService::Effects& effects) {
  const auto event_id = static_cast<long long>(in_game_history_service.history.size()) + 1;
  in_game_history_service.record_event(event_id, player, face, effects);
}

bool Action_service::execute_action(const PlayerRef& player, const std::optional<Face>& action,
                                    const PlayerRef& target, const std::optional<std::string>& choice_action) {
  if (!action || !player) refuse("Unhandled action or invalid parameters");
  if (const auto* active = std::get_if<ActiveFace>(&*action)) return execute_active(player, *active, target, choice_action);
  return execute_fallen(player, std::get<FallenFace>(*action), target, choice_action);
}

bool Action_service::execute_active(const PlayerRef& player, ActiveFace face, const PlayerRef& target,
                                    const std::optional<std::string>& choice) {
  // Without a target only the self-applied faces work: BACKFIRE hurts the actor, RECOVER heals it,
  // and POWER_MOVE takes its points, which is also what an absent choice means. Every other alive
  // face is refused here.
  if (!target) {
    switch (face) {
      case ActiveFace::BACKFIRE:
        player->take_damage(BACKFIRE_DAMAGE);
        record(player, face, {.damage_dealt = BACKFIRE_DAMAGE});
        return true;
      case ActiveFace::RECOVER:
        player->heal(RECOVER_HEAL);
        record(player, face, {.healing_done = RECOVER_HEAL});
        return true;
      case ActiveFace::POWER_MOVE:
        if (!choice || *choice == "gain_vp") {
          player->gain_vp(POWER_MOVE_VP);
          record(player, face, {.vp_gained = POWER_MOVE_VP});
          return true;
        }
        if (*choice == "damage_hp") refuse("POWER_MOVE with 'damage_hp' requires a target");
        refuse("Invalid choice_action provided for POWER_MOVE");
      default:
        refuse("This action requires a target");
    }
  }

  switch (face) {
    case ActiveFace::POWER_MOVE:
      // Comparing the optional with a string is false when no choice was given, so a targeted
      // POWER_MOVE must name a choice or it is refused.
      if (choice == "damage_hp") {
        target->take_damage(POWER_MOVE_DAMAGE);
        set_marks(*player, *target);
        record(player, face, {.consumer = target, .damage_dealt = POWER_MOVE_DAMAGE});
        return true;
      }
      if (choice == "gain_vp") {
        player->gain_vp(POWER_MOVE_VP);
        record(player, face, {.vp_gained = POWER_MOVE_VP});
        return true;
      }
      refuse("Invalid choice_action provided for POWER_MOVE");
    case ActiveFace::JAB:
    case ActiveFace::STRIKE: {
      const int damage = face == ActiveFace::JAB ? JAB_DAMAGE : STRIKE_DAMAGE;
      target->take_damage(damage);
      set_marks(*player, *target);
      record(player, face, {.consumer = target, .damage_dealt = damage});
      return true;
    }
    case ActiveFace::PICKPOCKET:
      // A target with fewer VP than the steal amount costs the turn: the event is logged without a
      // stolen amount, and the marks stay unset.
      if (target->vp() < PICKPOCKET_VP) {
        record(player, face, {.consumer = target});
        return false;
      }
      player->steal_vp(target.get(), PICKPOCKET_VP);
      set_marks(*player, *target);
      record(player, face, {.consumer = target, .vp_stolen = PICKPOCKET_VP});
      return true;
    // BACKFIRE and RECOVER arrive here when a target is given, and are refused.
    default:
      refuse("Unhandled action or invalid parameters");
  }
}

bool Action_service::execute_fallen(const PlayerRef& player, FallenFace face, const PlayerRef& target,
                                    const std::optional<std::string>& choice) {
  // A ghost with nobody to aim at still spends its face: one event with no effects is recorded.
  if (!target) {
    record(player, face, {});
    return true;
  }
  if (player->last_targetedto && *player->last_targetedto == target->name) {
    refuse("Fallen player cannot affect the same target two rounds in a row");
  }
  if (target->status != Status::ALIVE) refuse("Fallen players can only affect alive players");

  HistoryService::Effects effects{.consumer = target};
  switch (face) {
    case FallenFace::PLUS2HP_OR_PLUS1VP:
      if (choice == "heal_hp") {
        target->heal(BLESS_HEAL);
        effects.healing_done = BLESS_HEAL;
      } else if (choice == "gain_vp") {
        target->gain_vp(BLESS_VP);
        effects.vp_gained = BLESS_VP;
      } else {
        refuse("Invalid choice_action provided for PLUS2HP_OR_PLUS1VP");
      }
      break;
    case FallenFace::REMOVE2HP_OR_MINUS1VP:
      if (choice == "damage_hp") {
        target->take_damage(CURSE_DAMAGE);
        effects.damage_dealt = CURSE_DAMAGE;
      } else if (choice == "steal_vp") {
        // This option only removes the target's VP, and nothing is given to the ghost. With no VP
        // to remove, the event is logged and false is returned without setting marks.
        if (target->vp() < CURSE_VP) {
          record(player, face, effects);
          return false;
        }
        target->reduce_vp(CURSE_VP);
        effects.vp_stolen = CURSE_VP;
      } else {
        refuse("Invalid choice_action provided for REMOVE2HP_OR_MINUS1VP");
      }
      break;
    default:
      refuse("Unhandled action or invalid parameters");
  }
  record(player, face, effects);
  set_marks(*player, *target);
  return true;
}

}  // namespace veltrix
