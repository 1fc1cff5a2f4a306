#pragma once

#include <array>
#include <map>
#include <string_view>
#include <variant>

namespace veltrix {

enum class Status { FALLEN, ALIVE };

std::string_view display_value(Status status);

// The faces of an alive player's die.
enum class ActiveFace { BACKFIRE, POWER_MOVE, RECOVER, JAB, STRIKE, PICKPOCKET };

// The faces of a fallen player's die: six names, three faces. The last three
// names are second names of the first three, equal to them in every way.
enum class FallenFace {
  NOTHING_1,
  PLUS2HP_OR_PLUS1VP,
  REMOVE2HP_OR_MINUS1VP,
  PLUS2HP_OR_PLUS1VP_2 = PLUS2HP_OR_PLUS1VP,
  REMOVE2HP_OR_MINUS1VP_2 = REMOVE2HP_OR_MINUS1VP,
  NOTHING_2 = NOTHING_1,
};

// A rolled face of either die.
using Face = std::variant<ActiveFace, FallenFace>;

inline constexpr std::array<ActiveFace, 6> ALL_ACTIVE_FACES = {
    ActiveFace::BACKFIRE, ActiveFace::POWER_MOVE, ActiveFace::RECOVER,
    ActiveFace::JAB,      ActiveFace::STRIKE,     ActiveFace::PICKPOCKET};
// Listing the fallen faces gives the three faces under their first names.
inline constexpr std::array<FallenFace, 3> ALL_FALLEN_FACES = {
    FallenFace::NOTHING_1, FallenFace::PLUS2HP_OR_PLUS1VP, FallenFace::REMOVE2HP_OR_MINUS1VP};

// Member names (a fallen face always reads as its first name) and display values.
std::string_view name(ActiveFace face);
std::string_view name(FallenFace face);
std::string_view name(const Face& face);
std::string_view display_value(ActiveFace face);
std::string_view display_value(FallenFace face);
std::string_view display_value(const Face& face);

// Die value (1 to 6, ascending) to face.
extern const std::map<int, ActiveFace> active_face_vals;
extern const std::map<int, FallenFace> fallen_face_vals;

// The smallest die value whose entry in the face's own table is that face.
int die_number(const Face& face);

}  // namespace veltrix
