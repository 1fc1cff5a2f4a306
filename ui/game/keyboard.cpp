#include "ui/game/keyboard.hpp"

#include "ui/game/Game.hpp"

namespace veltrix::ui {

std::optional<Intent> intent_for_key(const SDL_Keysym& key, bool repeat) {
  // Alt+Enter is the full-screen key; other Alt, Ctrl and GUI chords are the desktop's.
  if ((key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) != 0) return std::nullopt;
  switch (key.sym) {
    case SDLK_TAB: return (key.mod & KMOD_SHIFT) != 0 ? Intent::PREVIOUS : Intent::NEXT;
    case SDLK_RIGHT:
    case SDLK_DOWN: return Intent::NEXT;
    case SDLK_LEFT:
    case SDLK_UP: return Intent::PREVIOUS;
    default: break;
  }
  // A held key moves the ring on, but never rolls or picks twice.
  if (repeat) return std::nullopt;
  switch (key.sym) {
    case SDLK_SPACE: return Intent::ROLL;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Intent::CONFIRM;
    case SDLK_ESCAPE: return Intent::BACK;
    case SDLK_F1: return Intent::HELP;
    default: return std::nullopt;
  }
}

std::optional<int> seat_for_key(const SDL_Keysym& key) {
  if ((key.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) != 0) return std::nullopt;
  if (key.sym >= SDLK_1 && key.sym <= SDLK_8) return key.sym - SDLK_1;
  if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_8) return key.sym - SDLK_KP_1;
  return std::nullopt;
}

void Game::handle_key(const SDL_KeyboardEvent& key) {
  if (const std::optional<Intent> intent = intent_for_key(key.keysym, key.repeat != 0)) {
    act(*intent);
    return;
  }
  if (key.repeat != 0) return;
  if (key.keysym.sym == SDLK_s && (key.keysym.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) == 0) {
    open_setup();  // only at the welcome
    // The key's own text, queued behind it, is not the first name's.
    if (setup_) SDL_FlushEvent(SDL_TEXTINPUT);
    return;
  }
  if (const std::optional<int> seat = seat_for_key(key.keysym)) {
    focus_.show();
    pick_seat(*seat);
  }
}

}  // namespace veltrix::ui
