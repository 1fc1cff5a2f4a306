/*
 * Gives the match's enums their text: state names for TurnState, the sidebar row for a rolled
 * face, the button labels, and the action ids that buttons carry. face_row picks its row from
 * whether the roller is alive and which alternative the Face holds. It fills in amounts from the
 * rule constants, so the shown numbers follow those constants. ACTION_IDS is the one table that
 * action_id and option_from_action_id read in opposite directions, so an id that one writes, the
 * other reads back.
 */
#include "src/match/turn_types.hpp"

#include <array>
#include <utility>

#include "src/configs/rule_amounts.hpp"

namespace veltrix {

namespace {

std::string amount(const char* before, int value, const char* after) {
  return before + std::to_string(value) + after;
}

// Holds one entry per Option, seven in all. A new Option needs an entry here and a larger array
// size, or its id comes back empty.
constexpr std::array<std::pair<Option, std::string_view>, 7> ACTION_IDS = {{
    {Option::DMG_6, "dmg_6"},
    {Option::VP_3, "vp_3"},
    {Option::BUFF_HP, "buff_hp"},
    {Option::BUFF_VP, "buff_vp"},
    {Option::CURSE_HP, "curse_hp"},
    {Option::CURSE_VP, "curse_vp"},
    {Option::RESTART, "restart"},
}};

}  // namespace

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
  // Reached only for a value outside the enumerators.
  return "";
}

FaceRow face_row(const Face& face, bool actor_alive) {
  if (actor_alive) {
    // An alive roller only has rows for active faces. A fallen face rolled while alive falls
    // through to UNKNOWN.
    if (const auto* active = std::get_if<ActiveFace>(&face)) {
      switch (*active) {
        case ActiveFace::BACKFIRE:
          return {"BACKFIRE", amount("Take ", BACKFIRE_DAMAGE, " DMG"), Tone::DANGER, ActionKind::self_dmg,
                  BACKFIRE_DAMAGE};
        case ActiveFace::JAB:
          return {"JAB", amount("Deal ", JAB_DAMAGE, " DMG"), Tone::MAIN, ActionKind::target_dmg, JAB_DAMAGE};
        case ActiveFace::PICKPOCKET:
          return {"PICKPOCKET", amount("Steal ", PICKPOCKET_VP, " VP"), Tone::PURPLE, ActionKind::steal,
                  PICKPOCKET_VP};
        case ActiveFace::STRIKE:
          return {"STRIKE", amount("Deal ", STRIKE_DAMAGE, " DMG"), Tone::MAIN, ActionKind::target_dmg, STRIKE_DAMAGE};
        case ActiveFace::RECOVER:
          return {"RECOVER", amount("Heal ", RECOVER_HEAL, " HP"), Tone::SUCCESS, ActionKind::heal, RECOVER_HEAL};
        // The value is 0 because the amount is settled later, by the DMG_6 or VP_3 option that the
        // player picks.
        case ActiveFace::POWER_MOVE: return {"POWER MOVE", "Choice: DMG or VP", Tone::GOLD, ActionKind::choice, 0};
      }
    }
    return {"UNKNOWN", "Unknown", Tone::DIM, ActionKind::none, 0};
  }
  if (const auto* fallen = std::get_if<FallenFace>(&face)) {
    switch (*fallen) {
      // Each case also covers the second name of its face, because the aliases share its value.
      case FallenFace::PLUS2HP_OR_PLUS1VP: return {"SPIRIT BLESS", "Buff a Player", Tone::SUCCESS, ActionKind::buff, 0};
      case FallenFace::REMOVE2HP_OR_MINUS1VP: return {"HAUNT", "Curse a Player", Tone::DANGER, ActionKind::curse, 0};
      // NOTHING_1 also stands for NOTHING_2. It leaves the switch on purpose, to take the VOID
      // MIST row below.
      case FallenFace::NOTHING_1: break;
    }
  }
  // This row also covers an active face rolled by a fallen roller.
  return {"VOID MIST", "No Effect", Tone::DIM, ActionKind::none, 0};
}

std::string label(Option option) {
  switch (option) {
    // The amounts come from rule_amounts, so the label text stays in step with the constants.
    case Option::DMG_6: return amount("DEAL ", POWER_MOVE_DAMAGE, " DMG");
    case Option::VP_3: return amount("GAIN ", POWER_MOVE_VP, " VP");
    case Option::BUFF_HP: return amount("+", BLESS_HEAL, " HP");
    case Option::BUFF_VP: return amount("+", BLESS_VP, " VP");
    case Option::CURSE_HP: return amount("-", CURSE_DAMAGE, " HP");
    case Option::CURSE_VP: return amount("-", CURSE_VP, " VP");
    case Option::RESTART: return "RESTART GAME";
  }
  return "";
}

std::string_view action_id(Option option) {
  for (const auto& [candidate, id] : ACTION_IDS) {
    if (candidate == option) return id;
  }
  // An Option missing from ACTION_IDS gives an empty id.
  return "";
}

std::optional<Option> option_from_action_id(std::string_view id) {
  for (const auto& [option, candidate] : ACTION_IDS) {
    if (candidate == id) return option;
  }
  // An unknown id, or an empty one, gives no option, so a caller can ignore a stray button.
  return std::nullopt;
}

}  // namespace veltrix
