/*
 * Checks an event record rule by rule and throws InputDataValidator with the message of the first
 * rule broken. The rules, in order: participants must be non-empty, no more than TOTAL_PLAYERS,
 * and non-null. rolled_by must be set and among the participants. Each effect list must be well
 * formed. At most one effect list may be present.
 */
#include "src/utils/valdidators.hpp"

#include <algorithm>
#include <string>

#include "src/configs/constants.hpp"
#include "src/utils/exceptions.hpp"

namespace veltrix {

namespace {

// An absent list passes, but a present empty one is refused, so "no effect" means leaving the
// optional unset. Each tuple needs a non-null player and an amount within low..high inclusive; for
// example, 11 fails damage's 1-10.
void validate_effect_list(const std::optional<EffectList>& list, const std::string& field, int low, int high) {
  if (!list) return;
  if (list->empty()) throw InputDataValidator(field + " must be a non-empty list of (Player, int) tuples or None.");
  for (const auto& [player, amount] : *list) {
    if (!player) throw InputDataValidator("first element of each " + field + " tuple must be a Player.");
    if (amount < low || amount > high) {
      throw InputDataValidator("second element of each " + field + " tuple must be int in range " +
                               std::to_string(low) + "-" + std::to_string(high) + ".");
    }
  }
}

}  // namespace

bool EventRecordValidator::validate(const EventRecord& event) {
  const auto& participants = event.participants;
  if (participants.empty()) throw InputDataValidator("participants must be a non-empty list of Player instances.");
  if (static_cast<long long>(participants.size()) > TOTAL_PLAYERS) {
    throw InputDataValidator("participants list exceeds maximum of " + std::to_string(TOTAL_PLAYERS) + " players.");
  }
  for (const auto& participant : participants) {
    if (!participant) throw InputDataValidator("each participant must be a Player instance.");
  }
  if (!event.rolled_by) throw InputDataValidator("rolled_by must be a Player instance.");
  if (std::find(participants.begin(), participants.end(), event.rolled_by) == participants.end()) {
    throw InputDataValidator("rolled_by must be included in participants.");
  }

  // Lists are checked before they are counted, so a malformed list reports its own error even when
  // two lists are set.
  validate_effect_list(event.damage_dealt, "damage_dealt", 1, 10);
  validate_effect_list(event.healing_done, "healing_done", 1, 10);
  validate_effect_list(event.vp_gained, "vp_gained", 1, 5);
  validate_effect_list(event.vp_stolen, "vp_stolen", 1, 5);

  // Damage and VP gained together sum to 2 and fail; none set sums to 0 and stands as a no-effect
  // event.
  const int present = static_cast<int>(event.damage_dealt.has_value()) + static_cast<int>(event.healing_done.has_value()) +
                      static_cast<int>(event.vp_gained.has_value()) + static_cast<int>(event.vp_stolen.has_value());
  if (present > 1) {
    throw InputDataValidator(
        "An event must have either zero (no-effect) or exactly one of damage_dealt, healing_done, vp_gained, vp_stolen "
        "set.");
  }
  return true;
}

}  // namespace veltrix
