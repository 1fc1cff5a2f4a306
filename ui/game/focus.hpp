#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/match/Match.hpp"
#include "ui/platform/buttons.hpp"

namespace veltrix::ui {

// What a key or a pad button asks for; the game turns it into match commands.
enum class Intent {
  CONFIRM,   // pick the focused seat or press the focused button; roll when there is nothing to pick
  ROLL,      // roll the die
  NEXT,      // focus the next seat or button
  PREVIOUS,  // focus the previous one
  BACK,      // close the key overlay, else step the focus back
  HELP,      // show or hide the key overlay
};

// A seat that may be targeted now, or a shown button (by its action id, since
// buttons are recreated when the options change).
struct FocusItem {
  int seat = -1;  // -1 for a button
  std::string action;
  bool operator==(const FocusItem&) const = default;
};

// The keyboard and pad focus: which of the things that may be chosen now is
// marked. It decides no rule: the seats come from Match::may_pick and the
// buttons are those the game shows for Match::offered_options.
class FocusRing {
 public:
  // The seats that may be picked, in seat order, then the shown buttons.
  static std::vector<FocusItem> items(const Match& match, const std::vector<PushButton*>& buttons);

  // The focused item while it is still offered, else the first item offered.
  std::optional<FocusItem> current(const std::vector<FocusItem>& items) const;
  // Moves the focus by `delta` items, wrapping round, and shows the ring.
  void step(const std::vector<FocusItem>& items, int delta);

  // A new question (another turn, round or state) starts the ring again at
  // the first item, so a focus left on a button never carries over to the
  // same button of the next turn.
  void follow(std::uint64_t question);

  // The ring is drawn only while the keyboard or a pad is in use.
  bool shown() const { return shown_; }
  void show() { shown_ = true; }
  void hide() { shown_ = false; }

 private:
  std::optional<FocusItem> focused_;
  std::uint64_t question_ = 0;
  bool shown_ = false;
};

}  // namespace veltrix::ui
