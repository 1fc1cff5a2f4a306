#pragma once

#include <SDL.h>

#include <optional>

#include "ui/game/focus.hpp"

namespace veltrix::ui {

// What a key press asks for; nothing for keys the game does not use here.
std::optional<Intent> intent_for_key(const SDL_Keysym& key, bool repeat);
// The seat (from 0) a digit key 1-8 names, on the main row or the keypad.
std::optional<int> seat_for_key(const SDL_Keysym& key);

}  // namespace veltrix::ui
