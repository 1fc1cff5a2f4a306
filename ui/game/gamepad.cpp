/*
 * Turns SDL game controller events into focus intents. Device events open and close pads, kept in
 * `pads_` under their joystick instance id. A button press maps straight to an intent, while left
 * stick motion goes through `stick`, which keeps a lean per pad and axis in `lean_` so a held
 * stick gives one step. Removing a pad also drops its leans.
 */
#include "ui/game/gamepad.hpp"

#include <cstdlib>

namespace veltrix::ui {

namespace {

// A stick counts as pushed past half way and as back at rest below a quarter,
// so a stick held near the line does not flicker between the two.
constexpr int PUSHED = 16'000;
constexpr int AT_REST = 8'000;

std::optional<Intent> intent_for_button(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Intent::CONFIRM;
    case SDL_CONTROLLER_BUTTON_B: return Intent::BACK;
    case SDL_CONTROLLER_BUTTON_START: return Intent::HELP;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Intent::NEXT;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Intent::PREVIOUS;
    default: return std::nullopt;
  }
}

}  // namespace

// `started_` records whether the subsystem came up, so the destructor quits only what it started.
Gamepads::Gamepads() : started_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}

Gamepads::~Gamepads() {
  for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<Intent> Gamepads::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
      if (pad == nullptr) return std::nullopt;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      // Each open is counted by SDL; a pad announced twice is kept once.
      if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
      return std::nullopt;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      // On removal `which` is the instance id, the same key the added case stored.
      const auto it = pads_.find(event.cdevice.which);
      if (it == pads_.end()) return std::nullopt;
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
      std::erase_if(lean_, [&](const auto& entry) { return entry.first.first == event.cdevice.which; });
      return std::nullopt;
    }
    case SDL_CONTROLLERBUTTONDOWN: return intent_for_button(event.cbutton.button);
    case SDL_CONTROLLERAXISMOTION: return stick(event.caxis);
    default: return std::nullopt;
  }
}

// Positive values (right, or down on Y) give NEXT. For example 20000 from rest gives NEXT and sets
// lean to 1; a later 12000 keeps the lean and gives nothing; only a value under 8000 resets it.
std::optional<Intent> Gamepads::stick(const SDL_ControllerAxisEvent& motion) {
  if (motion.axis != SDL_CONTROLLER_AXIS_LEFTX && motion.axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
  // A new pad and axis pair starts at lean 0.
  int& lean = lean_[{motion.which, motion.axis}];
  const int value = motion.value;
  if (std::abs(value) < AT_REST) {
    lean = 0;
    return std::nullopt;
  }
  if (lean != 0 || std::abs(value) < PUSHED) return std::nullopt;
  lean = value > 0 ? 1 : -1;
  return lean > 0 ? Intent::NEXT : Intent::PREVIOUS;
}

}  // namespace veltrix::ui
