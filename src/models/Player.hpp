#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/configs/rule_amounts.hpp"
#include "src/models/Dice.hpp"

namespace veltrix {

class DieDigits;
class Player;
using PlayerRef = std::shared_ptr<Player>;
using PlayerList = std::vector<PlayerRef>;

// A seated participant. Players are compared by identity, never by name.
class Player : public std::enable_shared_from_this<Player> {
 public:
  // Constructs a player and seats it in the registry; the registry shuffles
  // itself when its fifth player joins. A full registry ends the process.
  static PlayerRef create(std::string name, int hp = MAX_HP, int vp = 0, Status status = Status::ALIVE);
  // The same, with the seating shuffle read from `digits` instead of the clock.
  static PlayerRef create(std::string name, DieDigits& digits);

  // The seating registry of the current game, in seat order. The shuffle
  // installs a new list, so a handle on an older list keeps the join order.
  static std::shared_ptr<PlayerList> player_arrangement;

  // Empties the current registry list in place.
  static void clear_arrangement();

  bool participlate_in_game();
  static bool arrange_players_initially();
  static bool arrange_players_initially(DieDigits& digits);

  Face roll_dice() const;
  Face roll_dice(DieDigits& digits) const;
  bool take_damage(int damage);
  bool heal(int heal_hp);
  bool gain_vp(int vp_increment);
  bool steal_vp(Player* target_player, int vp_to_steal);
  bool reduce_vp(int vp_decrement);

  int hp() const { return hp_; }
  int vp() const { return vp_; }
  bool is_alive() const { return status == Status::ALIVE; }

  // " Player(name=..., hp=..., vp=..., status=...)" after the green colour code.
  std::string to_string() const;

  std::string name;
  Status status;
  std::optional<std::string> last_targetedby;
  std::optional<std::string> last_targetedto;

 private:
  Player(std::string player_name, int hp, int vp, Status player_status);
  static PlayerRef seat(std::string name, int hp, int vp, Status status, DieDigits& digits);
  void set_player_to_fallen();

  int hp_;
  int vp_;
};

}  // namespace veltrix
