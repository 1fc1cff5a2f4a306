#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/models/Dice.hpp"

namespace veltrix {

// Where a match stands between commands.
enum class TurnState { IDLE, ROLLING, TARGET, TARGET_FALLEN, CHOICE, BUFF_CHOICE, CURSE_CHOICE, GAME_OVER };

std::string_view to_string(TurnState state);

// What a rolled face needs once the die settles.
enum class ActionKind { self_dmg, heal, none, target_dmg, steal, choice, buff, curse };

// The colour role of a line, a floating text or the banner; the front-end
// picks the colour.
enum class Tone { MAIN, DIM, SUCCESS, DANGER, GOLD, PURPLE };

// What the sidebar says of a face and what the roll needs.
struct FaceRow {
  const char* label;
  std::string subtitle;
  Tone tone;
  ActionKind kind;
  int val;
};

FaceRow face_row(const Face& face, bool actor_alive);

// The choices a match can offer, each shown as a button.
enum class Option { DMG_6, VP_3, BUFF_HP, BUFF_VP, CURSE_HP, CURSE_VP, RESTART };

std::string label(Option option);
// The action id a button of this option carries ("dmg_6", "restart", ...).
std::string_view action_id(Option option);
std::optional<Option> option_from_action_id(std::string_view id);

// What the current roll requires.
struct TurnPayload {
  ActionKind type;
  int val;
  Tone tone;
  Face face_value;
  std::optional<int> target_seat;  // the seat a ghost picked, before its choice
};

}  // namespace veltrix
