#include "ui/game/Game.hpp"

#include <SDL_mixer.h>

#include <string>

namespace veltrix::ui {

namespace {

std::unique_ptr<DieDigits> die_digits(const GameOptions& options) {
  if (options.dice_seed) return std::make_unique<SeededDigits>(*options.dice_seed);
  return std::make_unique<ClockDigits>();
}

}  // namespace

Game::Game(GameOptions options)
    : platform_("VELTRIX", DEFAULT_W, DEFAULT_H, MIN_W, MIN_H),
      options_(options),
      digits_(die_digits(options)),
      match_(seats_from_profiles(), *digits_),
      looks_(options.looks_seed ? *options.looks_seed : std::random_device{}()) {
  open_store(options);
  new_game();
}

int Game::run() {
  while (frame()) {
  }
  return 0;
}

bool Game::frame(std::optional<SDL_Point> pointer) {
  const double dt = clock_.tick(fps_cap_) / 1000.0;
  SDL_Point p{};
  if (pointer) {
    p = *pointer;
  } else {
    SDL_GetMouseState(&p.x, &p.y);
  }

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      quit_ = true;
      return false;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      screen_ = platform_.surface();
      layout(event.window.data1, event.window.data2);
    } else if (event.type == UIManager::press_event_type() || event.type == SDL_MOUSEBUTTONDOWN) {
      handle_input(event, p.x, p.y);
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
      const SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) toggle_fullscreen();
      if (key == SDLK_m) toggle_mute();
      if (playback_) playback_key(key);
    }
    manager_->process_events(event);
  }

  update(p.x, p.y);
  advance_effects();
  manager_->update(dt);
  screen_ = platform_.surface();
  if (screen_ == nullptr) return true;
  draw_frame();
  manager_->draw_ui(screen_);
  SDL_UpdateWindowSurface(platform_.window());
  return true;
}

void Game::fit_window() {
  screen_ = platform_.surface();
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(platform_.window(), &w, &h);
  layout(w, h);
}

void Game::layout(int w, int h) {
  manager_->set_window_resolution(w, h);
  layout_ = ArenaLayout::for_window(w, h);
  place_widgets();
}

void Game::toggle_mute() {
  muted_ = !muted_;
  if (!audio_open()) return;
  Mix_Volume(-1, muted_ ? 0 : MIX_MAX_VOLUME);
  Mix_VolumeMusic(muted_ ? 0 : static_cast<int>(0.2 * MIX_MAX_VOLUME));
}

int run_game(GameOptions options) {
  Game game(std::move(options));
  return game.run();
}

}  // namespace veltrix::ui
