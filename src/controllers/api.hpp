#pragma once

#include <optional>
#include <string>

#include "src/models/Player.hpp"
#include "src/services/History.hpp"

namespace veltrix {

// Applies one rolled face: changes HP and VP through the player operations,
// sets the targeting marks and records exactly one event.
class Action_service {
 public:
  explicit Action_service(HistoryService& ingame_history_service);

  // True when the face was applied, false when a steal found no VP to take.
  // A refused request raises InvalidPlayerActionValidator and changes nothing.
  // An absent face is refused like any face that cannot be applied.
  bool execute_action(const PlayerRef& player, const std::optional<Face>& action, const PlayerRef& target = nullptr,
                      const std::optional<std::string>& choice_action = std::nullopt);

  HistoryService& in_game_history_service;

 private:
  bool execute_active(const PlayerRef& player, ActiveFace face, const PlayerRef& target,
                      const std::optional<std::string>& choice);
  bool execute_fallen(const PlayerRef& player, FallenFace face, const PlayerRef& target,
                      const std::optional<std::string>& choice);
  void record(const PlayerRef& player, const Face& face, const HistoryService::Effects& effects);
};

}  // namespace veltrix
