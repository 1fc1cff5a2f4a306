#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "src/match/Match.hpp"

namespace veltrix {

// How well a computer seat plays.
enum class Skill { easy, fair, ruthless };

std::string_view to_string(Skill skill);
std::optional<Skill> skill_from_string(std::string_view text);

// One command for a match, as a value, so a front-end can show it before it
// gives it.
struct Move {
  enum class Kind { roll, finish_roll, pick_target, choose };
  Kind kind = Kind::roll;
  int seat = -1;                 // for pick_target
  Option option = Option::DMG_6;  // for choose

  bool operator==(const Move&) const = default;
};

// Gives the move to the match.
Outcome play(Match& match, const Move& move);

// Decides the active seat's next move from the match's queries alone.
// easy: any legal move at random; fair: finishes the weak, steals from the
// leader, blesses the living who trail, curses the leader; ruthless: the move
// that leaves its own standing best against its strongest rival.
class ComputerPlayer {
 public:
  // `seed` drives the easy player's picks (and breaks ties), so games replay.
  explicit ComputerPlayer(Skill skill, std::uint32_t seed = 1);

  Skill skill() const { return skill_; }

  // The next move for whoever's turn it is; none only once the game is over
  // (a restart is for people to ask for).
  std::optional<Move> next(const Match& match);

 private:
  int pick(const Match& match);
  Option choose(const Match& match, const std::vector<Option>& offered);

  Skill skill_;
  std::mt19937 random_;
};

}  // namespace veltrix
