/*
 * Creates players into a shared seating registry and applies the game's HP and VP rules to them.
 * Every player is built through seat, which first owns it with a shared pointer, then adds it to
 * player_arrangement while TOTAL_PLAYERS leaves room. The registry is shuffled once it holds five
 * players. The rule checks throw validator exceptions before any field changes, so a refused
 * action leaves the player as it was. Rolls take their digits from the caller, or from
 * clock_digits() when none are passed, and pick the die by the player's status.
 */
#include "src/models/Player.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "src/configs/constants.hpp"
#include "src/configs/rule_amounts.hpp"
#include "src/helpers/die_digits.hpp"
#include "src/helpers/randomizer.hpp"
#include "src/platform/console_colour.hpp"
#include "src/utils/exceptions.hpp"

namespace veltrix {

// Shared by all players. Every create() appends here until the list is cleared or replaced.
std::shared_ptr<PlayerList> Player::player_arrangement = std::make_shared<PlayerList>();

namespace {

// The seat count at which the registry shuffles itself, whatever TOTAL_PLAYERS says.
constexpr std::size_t SHUFFLE_AT = 5;

}  // namespace

Player::Player(std::string player_name, int hp, int vp, Status player_status)
    : name(std::move(player_name)), status(player_status), hp_(hp), vp_(vp) {}

PlayerRef Player::create(std::string name, int hp, int vp, Status status) {
  return seat(std::move(name), hp, vp, status, clock_digits());
}

PlayerRef Player::create(std::string name, DieDigits& digits) {
  return seat(std::move(name), MAX_HP, 0, Status::ALIVE, digits);
}

PlayerRef Player::seat(std::string name, int hp, int vp, Status status, DieDigits& digits) {
  // The private constructor rules out make_shared. The player must be owned by a shared_ptr before
  // participlate_in_game, because that call uses shared_from_this.
  PlayerRef player(new Player(std::move(name), hp, vp, status));
  try {
    player->participlate_in_game();
  } catch (const MaxPlayersValidator& error) {
    console::write_line(std::cout, console::RED, error.what());
    std::cerr << "Syxtem existing gracefully." << std::endl;
    std::exit(1);
  }
  // The shuffle runs only when the count is exactly five. Players seated after the fifth are
  // appended unshuffled.
  if (player_arrangement->size() == SHUFFLE_AT) arrange_players_initially(digits);
  return player;
}

void Player::clear_arrangement() { player_arrangement->clear(); }

bool Player::participlate_in_game() {
  // A TOTAL_PLAYERS of 0 or less admits no one, so the first create() already ends the process.
  if (TOTAL_PLAYERS > 0 && player_arrangement->size() < static_cast<std::size_t>(TOTAL_PLAYERS)) {
    player_arrangement->push_back(shared_from_this());
    return true;
  }
  throw MaxPlayersValidator("Maximum player limit reached. Cannot add more players.");
}

bool Player::arrange_players_initially() { return arrange_players_initially(clock_digits()); }

bool Player::arrange_players_initially(DieDigits& digits) {
  try {
    // On success, the pointer is replaced by a new list. If the shuffle throws, the old list stays
    // in place and false is returned.
    player_arrangement =
        std::make_shared<PlayerList>(Randomizer::arrange_players_initially(*player_arrangement, digits));
    return true;
  } catch (const std::exception& error) {
    console::write_line(std::cout, console::RED, std::string("Error arranging players: ") + error.what());
    return false;
  }
}

Face Player::roll_dice() const { return roll_dice(clock_digits()); }

Face Player::roll_dice(DieDigits& digits) const {
  const int value = Randomizer::roll_dice(digits);
  // std::map::at throws std::out_of_range for a value outside 1 to 6.
  if (status == Status::ALIVE) return active_face_vals.at(value);
  return fallen_face_vals.at(value);
}

bool Player::take_damage(int damage) {
  if (damage <= 0) throw GameStateValidator("Provided damage must be positive");
  if (status == Status::FALLEN) throw InvalidPlayerActionValidator("Fallen player cannot take further damage");
  // Clamps at zero instead of going negative: 3 HP taking 5 damage leaves 0, and the player falls.
  hp_ = hp_ < damage ? 0 : hp_ - damage;
  if (hp_ <= 0) set_player_to_fallen();
  return true;
}

void Player::set_player_to_fallen() {
  status = Status::FALLEN;
  hp_ = std::max(0, hp_);
}

bool Player::heal(int heal_hp) {
  if (heal_hp < 1 || heal_hp > MAX_HP) throw GameStateValidator("Provided heal value should be within 1-20");
  if (status == Status::FALLEN) throw InvalidPlayerActionValidator("Fallen player cannot be healed");
  // Compares against MAX_HP - heal_hp rather than adding first, so the sum never passes the cap.
  // If MAX_HP were 20, 18 HP healed by 5 would give 20.
  hp_ = hp_ > MAX_HP - heal_hp ? MAX_HP : hp_ + heal_hp;
  return true;
}

namespace {

void check_vp_transaction(int amount) {
  // Every VP gain, steal and loss is limited to 1 to 3 points.
  if (amount < 1 || amount > 3) throw GameStateValidator("Game VP transactions must be between 1 and 3");
}

}  // namespace

bool Player::gain_vp(int vp_increment) {
  check_vp_transaction(vp_increment);
  vp_ += vp_increment;
  return true;
}

bool Player::steal_vp(Player* target_player, int vp_to_steal) {
  if (target_player == nullptr) throw std::runtime_error("Target player must be an instance of Player class");
  if (vp_to_steal <= 0) throw GameStateValidator("vp_to_steal must be a positive integer");
  // The target's balance is checked first, so a steal never drives its VP below zero.
  if (target_player->vp_ < vp_to_steal) throw InvalidPlayerActionValidator("Target player has insufficient VP");
  // The gain's range is tested before anything is taken, so a refused steal
  // leaves both players as they were.
  check_vp_transaction(vp_to_steal);
  target_player->vp_ -= vp_to_steal;
  vp_ += vp_to_steal;
  return true;
}

bool Player::reduce_vp(int vp_decrement) {
  check_vp_transaction(vp_decrement);
  // A loss larger than the current VP is refused rather than clamped: 2 VP minus 3 throws.
  if (vp_ - vp_decrement < 0) throw GameStateValidator("VP cannot be negative");
  vp_ -= vp_decrement;
  return true;
}

std::string Player::to_string() const {
  return std::string(console::GREEN) + " Player(name=" + name + ", hp=" + std::to_string(hp_) +
         ", vp=" + std::to_string(vp_) + ", status=" + std::string(display_value(status)) + ")";
}

}  // namespace veltrix
