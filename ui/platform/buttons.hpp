#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace veltrix::ui {

// One push button of the toolkit, drawn into the game window.
struct PushButton {
  int id = 0;  // unique for the life of the process
  SDL_Rect rect{};
  std::string text;
  std::string action;  // the program's own action id
  bool hovered = false;
  bool held = false;  // the mouse went down on it and is still down
};

// The push-button toolkit. A press is a button-down and button-up on the same
// button; it is reported by pushing an SDL user event of type press_event_type()
// whose `code` is the button's id, so presses are handled in arrival order with
// the other events.
class UIManager {
 public:
  UIManager(int width, int height);
  ~UIManager();
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  void set_window_resolution(int width, int height);

  // Creates a button; the manager owns it until destroy_button.
  PushButton* create_button(SDL_Rect rect, std::string text);
  void destroy_button(PushButton* button);
  PushButton* find(int id) const;
  const std::vector<std::unique_ptr<PushButton>>& buttons() const { return buttons_; }

  // Handed every event after the game's own handling. Returns true when the
  // event was consumed by a button.
  bool process_events(const SDL_Event& event);
  void update(double dt_seconds);
  void draw_ui(SDL_Surface* surface) const;

  static Uint32 press_event_type();

 private:
  std::vector<std::unique_ptr<PushButton>> buttons_;
  int width_;
  int height_;
};

}  // namespace veltrix::ui
