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
  bool held = false;       // the left button went down on it and is still down
  double highlight = 0.0;  // 0 resting .. 1 fully lit; follows `hovered` in update()
};

// The push-button toolkit. A press is a left button-down and button-up on the
// same button; it is reported by pushing an SDL user event of type
// press_event_type() whose `user.code` is the button's id, so presses are
// handled in arrival order with the other events. An id whose button was
// destroyed meanwhile is simply not found.
class UIManager {
 public:
  UIManager(int width, int height);
  ~UIManager();
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  void set_window_resolution(int width, int height);
  // Corners, borders and labels are drawn at `s` times their size.
  void set_scale(double s) { scale_ = s; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Creates a button; the manager owns it until destroy_button.
  PushButton* create_button(SDL_Rect rect, std::string text);
  // Null or a button of another manager is ignored.
  void destroy_button(PushButton* button);
  PushButton* find(int id) const;
  const std::vector<std::unique_ptr<PushButton>>& buttons() const { return buttons_; }

  // Handed every event after the game's own handling. Hover follows the
  // pointer of motion and button events. Returns true when the event was a
  // left button-down or button-up on a button.
  bool process_events(const SDL_Event& event);
  // Eases each button's highlight towards its hover state (about 0.1 s).
  void update(double dt_seconds);
  // Draws the buttons in creation order, so later ones lie on top.
  void draw_ui(SDL_Surface* surface) const;

  static Uint32 press_event_type();

 private:
  PushButton* button_at(int x, int y) const;
  void track_pointer(int x, int y);

  std::vector<std::unique_ptr<PushButton>> buttons_;
  int width_;
  int height_;
  SDL_Point pointer_{-1, -1};  // last pointer position seen in an event
  double scale_ = 1.0;
};

}  // namespace veltrix::ui
