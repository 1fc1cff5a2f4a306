#pragma once

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "src/models/Dice.hpp"
#include "src/models/Player.hpp"

namespace veltrix {

// (player, amount) pairs of one kind of effect.
using EffectList = std::vector<std::pair<PlayerRef, int>>;

// One applied die face: who rolled, what came up, who took part, and at most
// one kind of effect.
struct EventRecord {
  std::chrono::system_clock::time_point time_stamp;
  std::vector<PlayerRef> participants;
  PlayerRef rolled_by;
  Face dice_face_value;
  std::optional<EffectList> damage_dealt;
  std::optional<EffectList> healing_done;
  std::optional<EffectList> vp_gained;
  std::optional<EffectList> vp_stolen;
};

}  // namespace veltrix
