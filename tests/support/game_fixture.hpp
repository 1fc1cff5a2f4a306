#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/rules_fixture.hpp"
#include "ui/game/Game.hpp"

namespace veltrix::testing {

// A real Game on SDL's dummy drivers, driven through its input handling and
// per-frame update.
class GameTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    game = std::make_unique<ui::Game>(options);
    game->set_fps_cap(0);
  }
  void TearDown() override {
    game.reset();
    RulesTest::TearDown();
  }

  ui::PlayerVisual& token(int seat) { return game->token(seat); }
  ui::PlayerVisual& actor() { return token(game->match().turn()); }

  // A mouse press handled with the pointer at (x, y).
  void click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    game->handle_input(e, x, y);
  }
  void click_token(int seat) {
    const SDL_Rect r = token(seat).rect;
    click(r.x + r.w / 2, r.y + r.h / 2);
  }
  void click_die() { click(game->die().rect.x + 55, game->die().rect.y + 55); }

  // A key pressed, through SDL's queue: the next frame handles it.
  static void push_key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // The toolkit's report of a press on the shown button with this action.
  void press(const std::string& action) { press_among(game->buttons(), action); }
  void press_among(const std::vector<ui::PushButton*>& buttons, const std::string& action) {
    for (const ui::PushButton* b : buttons) {
      if (b->action != action) continue;
      SDL_Event e{};
      e.type = ui::UIManager::press_event_type();
      e.user.code = b->id;
      game->handle_input(e, 0, 0);
      return;
    }
    ADD_FAILURE() << "no button " << action;
  }

  // Rolls `face` for the active seat and plays the animation to its end.
  void roll(const Face& face) {
    game->roll_dice(face);
    for (int i = 0; i < 40; ++i) game->update(-1, -1);
  }

  std::vector<std::string> feed() const {
    std::vector<std::string> lines;
    for (const auto& entry : game->feed().messages) lines.push_back(entry.text);
    return lines;
  }
  std::string newest_line() const { return game->feed().messages.front().text; }

  std::vector<std::string> button_labels() const {
    std::vector<std::string> labels;
    for (const ui::PushButton* b : game->buttons()) labels.push_back(b->text);
    return labels;
  }

  ui::GameOptions options;  // set before SetUp to seed the dice and the looks
  std::unique_ptr<ui::Game> game;
};

}  // namespace veltrix::testing
