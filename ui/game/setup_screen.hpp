#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "src/match/seat_setup.hpp"
#include "ui/game/focus.hpp"
#include "ui/game/layout.hpp"
#include "ui/platform/buttons.hpp"
#include "ui/platform/sdl_handles.hpp"

namespace veltrix::ui {

// The set-up screen: a panel over the arena with one row a seat (face, name,
// kind, remove), ADD SEAT, the rounds, BACK and START. It edits a SeatSetup
// and draws it; the game decides what START and BACK do.
class SetupScreen {
 public:
  // What a part of a row or the footer is; Tab walks them in this order.
  enum class Part { FACE, NAME, KIND, REMOVE, ADD, FEWER, MORE, BACK, START };
  struct Item {
    Part part = Part::START;
    int seat = -1;  // for the parts of a row
    bool operator==(const Item&) const = default;
  };
  enum class Result { NONE, START, BACK };

  // Its buttons live in `toolkit`, which must outlive the screen.
  SetupScreen(SeatSetup setup, UIManager& toolkit, const ArenaLayout& layout);
  ~SetupScreen();
  SetupScreen(const SetupScreen&) = delete;
  SetupScreen& operator=(const SetupScreen&) = delete;

  // Places every part for a window.
  void layout(const ArenaLayout& layout);
  // A key, typed text, a click or a toolkit press. START is answered only
  // while every name may be played; otherwise the reason is shown.
  Result handle(const SDL_Event& event);
  // What a pad (or a key) asks for: move, press, go back.
  Result act(Intent intent);
  // Draws the panel and its rows; the toolkit draws the buttons over it.
  void draw(SDL_Surface* screen) const;
  // The keyboard's focus ring, drawn after the buttons.
  void draw_focus(SDL_Surface* screen) const;

  const SeatSetup& setup() const { return setup_; }
  // Every part that may be focused now, in Tab order.
  std::vector<Item> items() const;
  const Item& focused() const { return focused_; }
  // Whether typed text goes into a name now (the M key then types an m).
  bool typing() const { return focused_.part == Part::NAME; }
  // What an input method is composing for the focused name.
  const std::string& composing() const { return composing_; }
  // Why START was refused, shown in red until the names change.
  const std::string& message() const { return message_; }
  const std::vector<PushButton*>& buttons() const { return buttons_; }
  // Where a part is drawn (an empty rect when it is not shown).
  SDL_Rect rect_of(const Item& item) const;

 private:
  struct Row {
    SDL_Rect band, face, name, reason, kind, remove;
  };
  Result press(const Item& item, int step = 1);
  Result start();
  void focus(const Item& item);
  void move_focus(int delta);
  void changed();
  // "Seat N: why" for the first refused name, empty when none is.
  std::string refusal_message() const;
  void place_text_input() const;
  void sync_buttons();
  void load_thumbnails(int size);
  // Lays each refused name's reason into the lines drawn beside it.
  void refresh_reasons();
  void draw_name(SDL_Surface* screen, int seat) const;

  SeatSetup setup_;
  UIManager& toolkit_;
  ArenaLayout layout_;
  std::vector<Row> rows_;  // one for each possible seat
  std::vector<std::vector<std::string>> reason_lines_;  // a seat's, empty when its name is allowed
  SDL_Rect panel_{}, add_{}, fewer_{}, value_{}, more_{}, back_{}, start_{};
  int rounds_label_x_ = 0;
  std::vector<PushButton*> buttons_;
  std::vector<SurfacePtr> thumbnails_;  // one a face, at the rows' size
  int thumbnail_size_ = 0;
  Item focused_{Part::NAME, 0};
  bool ring_shown_ = false;   // the keyboard or a pad is in use
  std::string composing_;     // text an input method has not yet committed
  std::string message_;
  bool text_input_was_active_ = false;
};

}  // namespace veltrix::ui
