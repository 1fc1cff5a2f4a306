/*
 * Keeps one game's events in an insertion-ordered map keyed by event id and narrates them.
 * record_event builds a record whose effect lists hold at most one entry, for the consumer or else
 * the roller, then validates it and stores it. get_events slices the map by position, and
 * refine_event, which needs no instance, turns any slice into sentences.
 */
#include "src/services/History.hpp"

#include <iostream>

#include "src/utils/exceptions.hpp"
#include "src/utils/valdidators.hpp"

namespace veltrix {

namespace {

std::optional<EffectList> effect_list(const PlayerRef& player, std::optional<int> amount) {
  if (!amount) return std::nullopt;
  return EffectList{{player, *amount}};
}

// A missing bound takes the fallback; a negative one counts back from n and stops at 0, and any
// bound stops at n. With n = 5: -1 gives 4, -9 gives 0, and 7 gives 5.
long long clamp_bound(std::optional<long long> bound, long long fallback, long long n) {
  long long value = bound.value_or(fallback);
  if (value < 0) value = std::max(0LL, n + value);
  return std::min(value, n);
}

std::string player_name(const PlayerRef& player) { return player ? player->name : std::string(); }

}  // namespace

bool HistoryService::record_event(long long event_id, const PlayerRef& rolled_by, const Face& dice_face_value,
                                  const Effects& effects) {
  // Without a consumer the effects land on the roller, and participants then holds the roller
  // twice.
  const PlayerRef& effect_player = effects.consumer ? effects.consumer : rolled_by;
  EventRecord record{
      .time_stamp = std::chrono::system_clock::now(),
      .participants = {rolled_by, effect_player},
      .rolled_by = rolled_by,
      .dice_face_value = dice_face_value,
      .damage_dealt = effect_list(effect_player, effects.damage_dealt),
      .healing_done = effect_list(effect_player, effects.healing_done),
      .vp_gained = effect_list(effect_player, effects.vp_gained),
      .vp_stolen = effect_list(effect_player, effects.vp_stolen),
  };
  try {
    EventRecordValidator::validate(record);
  } catch (const InputDataValidator& error) {
    std::cout << "Failed to record event " << event_id << ": " << error.what() << std::endl;
    return false;
  }
  // A repeated event id replaces the record kept under it.
  history.insert_or_assign(event_id, std::move(record));
  return true;
}

EventMap HistoryService::get_events(std::optional<long long> start, std::optional<long long> end) const {
  const auto n = static_cast<long long>(history.size());
  const long long from = clamp_bound(start, 0, n);
  // With the default end, get_events(-1) yields just the latest entry. On an empty log, or when
  // from is not below to, the result is empty.
  const long long to = clamp_bound(end, n, n);
  EventMap selected;
  for (long long i = from; i < to; ++i) {
    const auto& [id, record] = history.at_position(static_cast<std::size_t>(i));
    selected.insert_or_assign(id, record);
  }
  return selected;
}

std::vector<std::string> HistoryService::refine_event(const EventMap& history) {
  std::vector<std::string> sentences;
  for (const auto& [id, record] : history) {
    const std::string roller = player_name(record.rolled_by);
    const std::string face(name(record.dice_face_value));
    // Every sentence of a record starts with this shared text, leading space included.
    const std::string opening = " " + roller + " got " + face;
    const auto present = [](const std::optional<EffectList>& list) { return list && !list->empty(); };

    if (present(record.damage_dealt)) {
      for (const auto& [target, amount] : *record.damage_dealt) {
        sentences.push_back(opening + " and dealt -" + std::to_string(amount) + " damage to " + player_name(target) + ".");
      }
    }
    if (present(record.healing_done)) {
      for (const auto& [target, amount] : *record.healing_done) {
        sentences.push_back(opening + " and healed +" + std::to_string(amount) + " health to " + player_name(target) +
                            ".");
      }
    }
    if (present(record.vp_gained)) {
      for (const auto& [target, amount] : *record.vp_gained) {
        // Comparing player references, not names, decides between "gained" and "gave".
        if (target == record.rolled_by) {
          sentences.push_back(opening + " and gained +" + std::to_string(amount) + " VP.");
        } else {
          sentences.push_back(opening + " and gave +" + std::to_string(amount) + " VP to " + player_name(target) + ".");
        }
      }
    }
    if (present(record.vp_stolen)) {
      for (const auto& [target, amount] : *record.vp_stolen) {
        sentences.push_back(opening + " and stole -" + std::to_string(amount) + " VP from " + player_name(target) + ".");
      }
    }
    if (!present(record.damage_dealt) && !present(record.healing_done) && !present(record.vp_gained) &&
        !present(record.vp_stolen)) {
      // With no effects, the second participant picks the wording. Records from record_event
      // always have one, so a roll with no consumer, or with the roller as consumer, reads "had no
      // effect".
      const PlayerRef& other = record.participants.size() > 1 ? record.participants[1] : record.rolled_by;
      if (other == record.rolled_by) {
        sentences.push_back(opening + " and it had no effect.");
      } else {
        sentences.push_back(opening + " but it had no effect on " + player_name(other) + ".");
      }
    }
  }
  return sentences;
}

}  // namespace veltrix
