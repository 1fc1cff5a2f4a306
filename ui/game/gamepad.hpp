#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <utility>

#include "ui/game/focus.hpp"

namespace veltrix::ui {

// Every game controller attached, opened as it comes and closed as it goes.
// They all act as the hands of whoever's turn it is.
class Gamepads {
 public:
  // Starts SDL's game controller support; the pads already attached arrive as
  // device-added events like any other.
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens or closes a pad on its device events; returns what a button or a
  // stick movement asks for.
  std::optional<Intent> handle(const SDL_Event& event);
  int open() const { return static_cast<int>(pads_.size()); }

 private:
  std::optional<Intent> stick(const SDL_ControllerAxisEvent& motion);

  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  // Which way each stick axis leans (-1, 0, 1), so a held stick moves once.
  std::map<std::pair<SDL_JoystickID, int>, int> lean_;
};

}  // namespace veltrix::ui
