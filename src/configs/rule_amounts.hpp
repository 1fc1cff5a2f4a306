#pragma once

// The fixed amounts of the rules: a player's health range and what each face
// of the two dice does. Everything that shows or applies an amount reads it here.
namespace veltrix {

inline constexpr int MAX_HP = 20;

// Alive die.
inline constexpr int BACKFIRE_DAMAGE = 3;
inline constexpr int RECOVER_HEAL = 3;
inline constexpr int POWER_MOVE_VP = 3;
inline constexpr int POWER_MOVE_DAMAGE = 6;
inline constexpr int JAB_DAMAGE = 2;
inline constexpr int STRIKE_DAMAGE = 4;
inline constexpr int PICKPOCKET_VP = 1;

// Fallen die.
inline constexpr int BLESS_HEAL = 2;
inline constexpr int BLESS_VP = 1;
inline constexpr int CURSE_DAMAGE = 2;
inline constexpr int CURSE_VP = 1;

// What every survivor earns at a round's end.
inline constexpr int SURVIVOR_VP = 1;

}  // namespace veltrix
