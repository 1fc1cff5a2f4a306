/*
 * Provides names, display texts and die-value tables for the two dice. A Face variant is sent to
 * the overload for the alternative it holds. die_number maps a face back to a number by searching
 * the value table of its own die. Three fallen names share values with the other three, so every
 * lookup on a fallen face answers for its first name.
 */
#include "src/models/Dice.hpp"

namespace veltrix {

std::string_view display_value(Status status) { return status == Status::ALIVE ? "alive" : "fallen"; }

std::string_view name(ActiveFace face) {
  switch (face) {
    case ActiveFace::BACKFIRE: return "BACKFIRE";
    case ActiveFace::POWER_MOVE: return "POWER_MOVE";
    case ActiveFace::RECOVER: return "RECOVER";
    case ActiveFace::JAB: return "JAB";
    case ActiveFace::STRIKE: return "STRIKE";
    case ActiveFace::PICKPOCKET: return "PICKPOCKET";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

std::string_view name(FallenFace face) {
  switch (face) {
    // Each case also matches its second name, so NOTHING_2 reads as "NOTHING_1".
    case FallenFace::NOTHING_1: return "NOTHING_1";
    case FallenFace::PLUS2HP_OR_PLUS1VP: return "PLUS2HP_OR_PLUS1VP";
    case FallenFace::REMOVE2HP_OR_MINUS1VP: return "REMOVE2HP_OR_MINUS1VP";
  }
  return "";
}

std::string_view display_value(ActiveFace face) {
  switch (face) {
    case ActiveFace::BACKFIRE: return "Backfire";
    case ActiveFace::POWER_MOVE: return "Power Move";
    case ActiveFace::RECOVER: return "Recover";
    case ActiveFace::JAB: return "Jab";
    case ActiveFace::STRIKE: return "Strike";
    case ActiveFace::PICKPOCKET: return "Pickpocket";
  }
  return "";
}

std::string_view display_value(FallenFace face) {
  switch (face) {
    case FallenFace::NOTHING_1: return "Nothing";
    case FallenFace::PLUS2HP_OR_PLUS1VP: return "+2 HP OR +1 VP to any alive player";
    case FallenFace::REMOVE2HP_OR_MINUS1VP: return "Remove \u22122 HP OR \u22121 VP from any alive player";
  }
  return "";
}

std::string_view name(const Face& face) {
  // The generic lambda is instantiated for both alternatives, and overload resolution picks
  // name(ActiveFace) or name(FallenFace).
  return std::visit([](auto f) { return name(f); }, face);
}

std::string_view display_value(const Face& face) {
  return std::visit([](auto f) { return display_value(f); }, face);
}

const std::map<int, ActiveFace> active_face_vals = {
    {1, ActiveFace::BACKFIRE}, {2, ActiveFace::POWER_MOVE}, {3, ActiveFace::RECOVER},
    {4, ActiveFace::JAB},      {5, ActiveFace::STRIKE},     {6, ActiveFace::PICKPOCKET},
};

// Each fallen face appears twice: values 1 and 6 give nothing, 2 and 4 give the bless face, and 3
// and 5 give the haunt face.
const std::map<int, FallenFace> fallen_face_vals = {
    {1, FallenFace::NOTHING_1},
    {2, FallenFace::PLUS2HP_OR_PLUS1VP},
    {3, FallenFace::REMOVE2HP_OR_MINUS1VP},
    {4, FallenFace::PLUS2HP_OR_PLUS1VP_2},
    {5, FallenFace::REMOVE2HP_OR_MINUS1VP_2},
    {6, FallenFace::NOTHING_2},
};

namespace {

template <typename F>
int first_value_of(const std::map<int, F>& table, F face) {
  for (const auto& [value, entry] : table) {
    if (entry == face) return value;
  }
  return 0;
}

}  // namespace

int die_number(const Face& face) {
  if (const auto* active = std::get_if<ActiveFace>(&face)) return first_value_of(active_face_vals, *active);
  // When the Face is not an ActiveFace, it holds the only other alternative, FallenFace.
  return first_value_of(fallen_face_vals, std::get<FallenFace>(face));
}

}  // namespace veltrix
