// Keyboard and game-controller play: keys and pad buttons become the same
// match commands as clicks, through the focus ring over what may be chosen.

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/game_fixture.hpp"
#include "ui/game/keyboard.hpp"

namespace veltrix {
namespace {

using ui::Intent;

// One row of the key table: the key symbol and modifiers put into an SDL_Keysym, whether the press
// is an auto-repeat, and the intent expected from intent_for_key, or nullopt when the key must ask
// for nothing.
struct KeyCase {
  SDL_Keycode sym;
  Uint16 mod;
  bool repeat;
  std::optional<Intent> intent;
};

TEST(KeyboardTest, KeysAskForIntents) {
  // Space and Enter act on a first press only, while the arrows still move on repeats; Alt+Enter,
  // Ctrl+Tab, M and 1 must give no intent at all.
  const KeyCase cases[] = {
      {SDLK_SPACE, KMOD_NONE, false, Intent::ROLL},
      {SDLK_SPACE, KMOD_NONE, true, std::nullopt},
      {SDLK_RETURN, KMOD_NONE, false, Intent::CONFIRM},
      {SDLK_KP_ENTER, KMOD_NONE, false, Intent::CONFIRM},
      {SDLK_RETURN, KMOD_LALT, false, std::nullopt},  // full screen
      {SDLK_RETURN, KMOD_NONE, true, std::nullopt},
      {SDLK_TAB, KMOD_NONE, false, Intent::NEXT},
      {SDLK_TAB, KMOD_LSHIFT, false, Intent::PREVIOUS},
      {SDLK_TAB, KMOD_LCTRL, false, std::nullopt},
      {SDLK_RIGHT, KMOD_NONE, true, Intent::NEXT},
      {SDLK_DOWN, KMOD_NONE, false, Intent::NEXT},
      {SDLK_LEFT, KMOD_NONE, false, Intent::PREVIOUS},
      {SDLK_UP, KMOD_NONE, true, Intent::PREVIOUS},
      {SDLK_ESCAPE, KMOD_NONE, false, Intent::BACK},
      {SDLK_F1, KMOD_NONE, false, Intent::HELP},
      {SDLK_m, KMOD_NONE, false, std::nullopt},
      {SDLK_1, KMOD_NONE, false, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    // Value-initialised, so every field but the two set below is zero.
    SDL_Keysym key{};
    key.sym = c.sym;
    key.mod = c.mod;
    // The key's name and modifier are streamed so a failure names its row, since one loop checks
    // every case.
    EXPECT_EQ(ui::intent_for_key(key, c.repeat), c.intent) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
  }
}

TEST(KeyboardTest, DigitsNameSeats) {
  // Digits 1 to 8, on the main row or the keypad, name seats 0 to 7; 9, 0 and letters name none.
  const std::pair<SDL_Keycode, std::optional<int>> cases[] = {
      {SDLK_1, 0}, {SDLK_5, 4}, {SDLK_8, 7}, {SDLK_9, std::nullopt}, {SDLK_0, std::nullopt},
      {SDLK_KP_1, 0}, {SDLK_KP_8, 7}, {SDLK_KP_9, std::nullopt}, {SDLK_a, std::nullopt},
  };
  for (const auto& [sym, seat] : cases) {
    SDL_Keysym key{};
    key.sym = sym;
    EXPECT_EQ(ui::seat_for_key(key), seat) << SDL_GetKeyName(sym);
  }
  // A held modifier turns a digit into no seat, so Ctrl+1 does not pick seat 0.
  SDL_Keysym ctrl_one{};
  ctrl_one.sym = SDLK_1;
  ctrl_one.mod = KMOD_LCTRL;
  EXPECT_EQ(ui::seat_for_key(ctrl_one), std::nullopt);
}

class KeysAndPadsTest : public testing::GameTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first because shrink needs the game and its window.
    GameTest::SetUp();
    // The dummy video driver never gives the window the keyboard focus, and
    // SDL drops pad input for an unfocused window unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    shrink();
  }
  // Small frames draw quickly; the layout does not matter to the keys.
  void shrink() {
    // The window is resized first, then fit_window lets the game take the new size.
    SDL_SetWindowSize(game->window(), 640, 480);
    game->fit_window();
  }
  void TearDown() override {
    // Every opened pad is closed before the virtual devices go; detaching index 0 until none
    // remain removes every pad, and clearing the hint keeps it from reaching later tests.
    for (SDL_Joystick* pad : pads_) SDL_JoystickClose(pad);
    while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
    GameTest::TearDown();
  }

  // One frame with the pointer at (-1, -1), outside the window, so no hover lands on anything; the
  // helpers assert its result is true.
  bool step() { return game->frame(SDL_Point{-1, -1}); }

  // Queues one key event and handles it in one frame; the ASSERT stops only this helper, not the
  // calling test.
  void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    push_key(sym, mod);
    ASSERT_TRUE(step());
  }

  // Plays the die's tumble to its end.
  void settle() {
    // Stops as soon as the match leaves ROLLING and gives up after 60 frames, so a tumble that
    // never ends cannot hang the test; with no roll in progress it runs no frame.
    for (int i = 0; i < 60 && game->match().state() == TurnState::ROLLING; ++i) ASSERT_TRUE(step());
  }

  // A virtual pad with every button and axis of a game controller.
  SDL_Joystick* attach_pad() {
    // The axis and button counts come from the controller enums, so every SDL_GameController axis
    // and button exists; the returned device index is what SDL_JoystickOpen takes.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    EXPECT_NE(pad, nullptr) << SDL_GetError();
    // Kept in pads_ so TearDown closes it; the frame after lets the game see the new pad.
    pads_.push_back(pad);
    EXPECT_TRUE(step());
    return pad;
  }

  // The press and the release each get their own frame, so both edges are handled and one press
  // counts once.
  void press(SDL_Joystick* pad, SDL_GameControllerButton button) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED), 0) << SDL_GetError();
    ASSERT_TRUE(step());
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED), 0) << SDL_GetError();
    ASSERT_TRUE(step());
  }

  // The axis keeps this value until tilted again; one frame handles the change.
  void tilt(SDL_Joystick* pad, SDL_GameControllerAxis axis, Sint16 value) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, axis, value), 0) << SDL_GetError();
    ASSERT_TRUE(step());
  }

  // Buttons in the ring carry seat -1, so a focused button gives -1 here, and nullopt means
  // nothing is focused.
  std::optional<int> focused_seat() const {
    const auto item = game->focus().current(game->focus_items());
    return item ? std::optional<int>(item->seat) : std::nullopt;
  }

  // Seats in ascending order that the match lets the actor pick now, the order the ring is
  // expected to follow.
  std::vector<int> pickable() const {
    std::vector<int> seats;
    for (int s = 0; s < game->seats(); ++s) {
      if (game->match().may_pick(s)) seats.push_back(s);
    }
    return seats;
  }

  std::vector<SDL_Joystick*> pads_;
};

TEST_F(KeysAndPadsTest, SpaceRollsAndEnterRollsWhenNothingIsOffered) {
  key(SDLK_SPACE);
  EXPECT_EQ(game->match().state(), TurnState::ROLLING);
  settle();
  const int turn = game->match().turn();
  // The settled face may leave a target or choice open; only when the turn is back at IDLE does
  // Enter find nothing offered and roll, which shows as ROLLING or, if the face ends at once, as a
  // new turn.
  if (game->match().state() == TurnState::IDLE) {
    key(SDLK_RETURN);
    EXPECT_TRUE(game->match().state() == TurnState::ROLLING || game->match().turn() != turn);
  }
  // Any keyboard use brings the focus ring up.
  EXPECT_TRUE(game->focus().shown());
}

TEST_F(KeysAndPadsTest, TheRingWalksThePickableSeatsAndEnterPicksTheFocusedOne) {
  // Seat 2 is knocked out and seat 0 is the actor, so the jab can only be aimed at seats 1, 3 and
  // 4.
  token(2).player->take_damage(20);
  roll(ActiveFace::JAB);
  ASSERT_EQ(game->match().state(), TurnState::TARGET);
  std::vector<ui::FocusItem> expected;
  for (int seat : pickable()) expected.push_back(ui::FocusItem{seat, {}});
  // The order 1, 3, 4 is pinned first so the steps below test the ring's walking, not the match.
  ASSERT_EQ(expected, (std::vector<ui::FocusItem>{{1, {}}, {3, {}}, {4, {}}}));
  EXPECT_EQ(game->focus_items(), expected);

  key(SDLK_TAB);  // brings the ring up where it is
  EXPECT_EQ(focused_seat(), 1);
  key(SDLK_TAB);
  EXPECT_EQ(focused_seat(), 3);
  key(SDLK_RIGHT);
  EXPECT_EQ(focused_seat(), 4);
  key(SDLK_DOWN);  // wraps round
  EXPECT_EQ(focused_seat(), 1);
  key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(focused_seat(), 4);
  key(SDLK_LEFT);
  EXPECT_EQ(focused_seat(), 3);
  // Enter picks the focused seat 3, the jab lands there, and the turn passes to seat 1.
  key(SDLK_RETURN);
  EXPECT_EQ(token(3).hp(), 18);
  EXPECT_EQ(game->match().state(), TurnState::IDLE);
  EXPECT_EQ(game->match().turn(), 1);
}

TEST_F(KeysAndPadsTest, DigitsPickOnlySeatsTheMatchAllows) {
  token(2).player->take_damage(20);
  roll(ActiveFace::JAB);
  key(SDLK_1);  // the actor itself
  key(SDLK_3);  // fallen
  key(SDLK_8);  // no such seat
  // None of the refused digits changed the state or recorded anything in the history.
  EXPECT_EQ(game->match().state(), TurnState::TARGET);
  EXPECT_EQ(game->match().history().history.size(), 0u);
  // Keypad 5 is seat 4, as seat_for_key gives for the main row.
  key(SDLK_KP_5);
  EXPECT_EQ(token(4).hp(), 18);
  EXPECT_EQ(game->match().turn(), 1);
}

TEST_F(KeysAndPadsTest, ButtonsAreInTheRingAndEnterPressesThem) {
  roll(ActiveFace::POWER_MOVE);
  ASSERT_EQ(game->match().state(), TurnState::CHOICE);
  // A choice offers its two buttons in the ring as seat -1 with their action names, in button
  // order.
  EXPECT_EQ(game->focus_items(), (std::vector<ui::FocusItem>{{-1, "dmg_6"}, {-1, "vp_3"}}));
  // The first Tab only brings the ring up on dmg_6; the second moves it to vp_3.
  key(SDLK_TAB);
  key(SDLK_TAB);
  key(SDLK_RETURN);
  // The button reports its press as a click does, handled in the next frame.
  EXPECT_EQ(token(0).vp(), 0);
  ASSERT_TRUE(step());
  EXPECT_EQ(token(0).vp(), 3);
  // Pressing a choice takes all its buttons away.
  EXPECT_TRUE(game->buttons().empty());

  roll(ActiveFace::POWER_MOVE);
  key(SDLK_RETURN);  // the first button: deal 6, then a target
  ASSERT_TRUE(step());
  EXPECT_EQ(game->match().state(), TurnState::TARGET);
  EXPECT_EQ(focused_seat(), 0);  // a living rival, the actor itself is not offered
  key(SDLK_RETURN);
  EXPECT_EQ(token(0).hp(), 14);
}

TEST_F(KeysAndPadsTest, F1ShowsTheKeysAndEscapeClosesThem) {
  EXPECT_FALSE(game->key_overlay_shown());
  key(SDLK_F1);
  EXPECT_TRUE(game->key_overlay_shown());
  // Counted before Escape, so the check below sees that the frame closing the overlay draws
  // exactly once.
  const std::uint64_t drawn = game->frames_drawn();
  key(SDLK_ESCAPE);
  EXPECT_FALSE(game->key_overlay_shown());
  EXPECT_EQ(game->frames_drawn(), drawn + 1);
  // F1 toggles: pressed twice, the overlay ends where it started.
  key(SDLK_F1);
  key(SDLK_F1);
  EXPECT_FALSE(game->key_overlay_shown());
}

TEST_F(KeysAndPadsTest, AClickHidesTheRing) {
  key(SDLK_TAB);
  EXPECT_TRUE(game->focus().shown());
  // A raw left click pushed into SDL's queue; the mouse being used is what hides the ring.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 3;
  e.button.y = 3;
  SDL_PushEvent(&e);
  ASSERT_TRUE(step());
  EXPECT_FALSE(game->focus().shown());
}

TEST_F(KeysAndPadsTest, AHiddenWindowDrawsNothingAndStillHandlesEvents) {
  ASSERT_TRUE(step());
  const std::uint64_t drawn = game->frames_drawn();
  SDL_HideWindow(game->window());
  for (int i = 0; i < 3; ++i) key(SDLK_m);  // each wakes one frame that draws nothing
  // The mute key is still handled while nothing is drawn.
  EXPECT_TRUE(game->muted());
  EXPECT_EQ(game->frames_drawn(), drawn);
  SDL_ShowWindow(game->window());
  ASSERT_TRUE(step());
  // Once shown again, a single frame draws a single frame.
  EXPECT_EQ(game->frames_drawn(), drawn + 1);
}

TEST_F(KeysAndPadsTest, PadsComeAndGo) {
  // open() counts the controllers the game currently has open.
  EXPECT_EQ(game->gamepads().open(), 0);
  SDL_Joystick* first = attach_pad();
  attach_pad();
  EXPECT_EQ(game->gamepads().open(), 2);
  // Closed here and erased from pads_ so TearDown does not close it again; detaching device 0
  // removes the first pad, and one frame lets the game see it go.
  SDL_JoystickClose(first);
  pads_.erase(pads_.begin());
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  ASSERT_TRUE(step());
  EXPECT_EQ(game->gamepads().open(), 1);
}

TEST_F(KeysAndPadsTest, AnyPadMovesTheRingAndPicks) {
  SDL_Joystick* one = attach_pad();
  SDL_Joystick* two = attach_pad();
  roll(ActiveFace::JAB);
  press(one, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // brings the ring up
  EXPECT_EQ(focused_seat(), 1);
  press(two, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  // Either pad moves the same ring; with nobody fallen the jab offers seats 1 to 4, and Down steps
  // from 1 to 2.
  EXPECT_EQ(focused_seat(), 2);
  // A far push on the left stick steps the ring once; the larger value that follows while still
  // held does not step again.
  tilt(one, SDL_CONTROLLER_AXIS_LEFTX, 30'000);
  tilt(one, SDL_CONTROLLER_AXIS_LEFTX, 31'000);  // held: moves once
  EXPECT_EQ(focused_seat(), 3);
  // Back at the centre the stick can step again; a negative LEFTY, pushed up, steps back like Up.
  tilt(one, SDL_CONTROLLER_AXIS_LEFTX, 0);
  tilt(one, SDL_CONTROLLER_AXIS_LEFTY, -30'000);
  EXPECT_EQ(focused_seat(), 2);
  // START opens the keys overlay as F1 does.
  press(two, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(game->key_overlay_shown());
  press(one, SDL_CONTROLLER_BUTTON_B);  // closes the overlay first
  EXPECT_FALSE(game->key_overlay_shown());
  EXPECT_EQ(focused_seat(), 2);
  press(one, SDL_CONTROLLER_BUTTON_B);  // then steps the ring back
  EXPECT_EQ(focused_seat(), 1);
  // A confirms the focused seat 1 from the other pad.
  press(two, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(token(1).hp(), 18);
}

// A whole game played only with keys or only with a pad: confirm on every
// state, and the ring picks whatever the match offers first.
TEST_F(KeysAndPadsTest, WholeGamesByKeyboardAndByPad) {
  // The same game is played twice, by keyboard and then by pad, with two rounds to keep it short;
  // a pad is attached only for the pad pass.
  for (const bool by_pad : {false, true}) {
    SCOPED_TRACE(by_pad ? "pad" : "keyboard");
    MAX_ROUNDS = 2;
    SDL_Joystick* pad = by_pad ? attach_pad() : nullptr;
    if (by_pad) {
      press(pad, SDL_CONTROLLER_BUTTON_A);
    } else {
      key(SDLK_RETURN);
    }
    int commands = 0;
    // Capped at 500 commands so a state that never moves on fails the test instead of hanging it.
    for (; !game->match().is_over() && commands < 500; ++commands) {
      if (by_pad) {
        press(pad, SDL_CONTROLLER_BUTTON_A);
      } else {
        // In IDLE the keyboard rolls with Space; in every other state Enter confirms what the ring
        // offers.
        key(game->match().state() == TurnState::IDLE ? SDLK_SPACE : SDLK_RETURN);
      }
      settle();
    }
    EXPECT_TRUE(game->match().is_over()) << "stuck in " << static_cast<int>(game->match().state());
    // With MAX_ROUNDS at 2 the ended match reports round 3.
    EXPECT_EQ(game->match().round(), 3);
    EXPECT_GE(game->match().history().history.size(), 10u);
    // The window is shrunk again after the restart so the second pass also draws small frames.
    game->restart_game();
    shrink();
  }
}

}  // namespace
}  // namespace veltrix
