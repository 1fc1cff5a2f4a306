/*
 * Turns a TurnState into its name, and a rolled face into the label, subtitle, colour, action kind
 * and amount that start_roll copies into the payload.
 */
#include "ui/game/turn_types.hpp"

#include "ui/theme/theme.hpp"

namespace veltrix::ui {

std::string_view to_string(TurnState state) {
  switch (state) {
    case TurnState::IDLE: return "IDLE";
    case TurnState::ROLLING: return "ROLLING";
    case TurnState::TARGET: return "TARGET";
    case TurnState::TARGET_FALLEN: return "TARGET_FALLEN";
    case TurnState::CHOICE: return "CHOICE";
    case TurnState::BUFF_CHOICE: return "BUFF_CHOICE";
    case TurnState::CURSE_CHOICE: return "CURSE_CHOICE";
    case TurnState::GAME_OVER: return "GAME_OVER";
  }
  return "";
}

// A living actor reads only ActiveFace values and a ghost only FallenFace values. A face of the
// other kind falls to UNKNOWN for the living and to VOID MIST for a ghost, both with kind none.
// Example: a ghost rolling HAUNT gets curse, which finish_roll sends to TARGET_FALLEN.
FaceRow face_row(const Face& face, bool actor_alive) {
  if (actor_alive) {
    if (const auto* active = std::get_if<ActiveFace>(&face)) {
      switch (*active) {
        case ActiveFace::BACKFIRE: return {"BACKFIRE", "Take 3 DMG", C_DANGER, ActionKind::self_dmg, 3};
        case ActiveFace::JAB: return {"JAB", "Deal 2 DMG", C_TEXT_MAIN, ActionKind::target_dmg, 2};
        case ActiveFace::PICKPOCKET: return {"PICKPOCKET", "Steal 1 VP", C_PURPLE, ActionKind::steal, 1};
        case ActiveFace::STRIKE: return {"STRIKE", "Deal 4 DMG", C_TEXT_MAIN, ActionKind::target_dmg, 4};
        case ActiveFace::RECOVER: return {"RECOVER", "Heal 3 HP", C_SUCCESS, ActionKind::heal, 3};
        // val is 0 because the amount comes from the choice: handle_choice sets 6 for dmg_6.
        case ActiveFace::POWER_MOVE: return {"POWER MOVE", "Choice: DMG or VP", C_GOLD, ActionKind::choice, 0};
      }
    }
    return {"UNKNOWN", "Unknown", C_TEXT_DIM, ActionKind::none, 0};
  }
  if (const auto* fallen = std::get_if<FallenFace>(&face)) {
    switch (*fallen) {
      case FallenFace::PLUS2HP_OR_PLUS1VP: return {"SPIRIT BLESS", "Buff a Player", C_SUCCESS, ActionKind::buff, 0};
      case FallenFace::REMOVE2HP_OR_MINUS1VP: return {"HAUNT", "Curse a Player", C_DANGER, ActionKind::curse, 0};
      case FallenFace::NOTHING_1: break;
    }
  }
  return {"VOID MIST", "No Effect", C_TEXT_DIM, ActionKind::none, 0};
}

}  // namespace veltrix::ui
