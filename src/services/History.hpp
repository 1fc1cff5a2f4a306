#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src/services/types.hpp"
#include "src/utils/ordered_map.hpp"

namespace veltrix {

using EventMap = OrderedMap<long long, EventRecord>;

// The event log of one game, narrated as plain sentences on request.
class HistoryService {
 public:
  struct Effects {
    PlayerRef consumer;
    std::optional<int> damage_dealt;
    std::optional<int> healing_done;
    std::optional<int> vp_gained;
    std::optional<int> vp_stolen;
  };

  // Stores one event under `event_id`; false (with a console line) when the
  // record fails validation. Never raises.
  bool record_event(long long event_id, const PlayerRef& rolled_by, const Face& dice_face_value,
                    const Effects& effects = {});

  // The entries at positions [start, end) in insertion order; negative bounds
  // count from the end.
  EventMap get_events(std::optional<long long> start = std::nullopt, std::optional<long long> end = std::nullopt) const;

  // One sentence per effect of every record, in order.
  static std::vector<std::string> refine_event(const EventMap& history);

  EventMap history;
};

}  // namespace veltrix
