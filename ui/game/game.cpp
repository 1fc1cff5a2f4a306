#include "ui/game/Game.hpp"

#include <SDL_mixer.h>

#include <string>

#include "src/match/seat_settings.hpp"
#include "src/net/window_table.hpp"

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
      match_(MatchSetup{}, *digits_),  // seated by new_game()
      looks_(options.looks_seed ? *options.looks_seed : std::random_device{}()),
      forced_scale_(options.scale) {
  open_store(options);
  if (options_.remember_seats && !options_.lineup && !options_.replay) {
    // The seats chosen last time, as this run's settings leave them.
    if (std::optional<Lineup> kept = load_lineup()) options_.lineup = under_settings(std::move(*kept));
  }
  // A table without chosen seats opens on the set-up screen.
  const bool choosing = options_.host && !options_.lineup;
  if (options_.host) open_table();
  new_game();
  if (choosing) open_setup();
}

Game::~Game() = default;

int Game::run() {
  while (frame()) {
  }
  return 0;
}

bool Game::frame(std::optional<SDL_Point> pointer) {
  const bool shown = visible();
  const double dt = shown ? clock_.tick(fps_cap_) / 1000.0 : 0.0;
  SDL_Point p{};
  if (pointer) {
    p = *pointer;
  } else {
    SDL_GetMouseState(&p.x, &p.y);
  }

  SDL_Event event;
  if (!shown) {
    // Nobody can see the window: draw nothing and sleep until an event comes.
    // A hosting window wakes each frame's time to keep its table going.
    const int woken = table_ ? SDL_WaitEventTimeout(&event, 1000 / FPS) : SDL_WaitEvent(&event);
    if (woken != 0 && !dispatch(event, p)) return false;
    while (SDL_PollEvent(&event)) {
      if (!dispatch(event, p)) return false;
    }
    if (table_) update(p.x, p.y);
    clock_ = FrameClock();  // the time asleep is no frame to catch up on
    return true;
  }

  while (SDL_PollEvent(&event)) {
    if (!dispatch(event, p)) return false;
  }

  update(p.x, p.y);
  advance_effects();
  follow_focus();
  manager_->update(dt);
  screen_ = platform_.surface();
  if (screen_ == nullptr) return true;
  draw_frame(true);
  draw_focus();
  draw_key_overlay();
  SDL_UpdateWindowSurface(platform_.window());
  ++frames_drawn_;
  return true;
}

bool Game::visible() const {
  return (SDL_GetWindowFlags(platform_.window()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool Game::dispatch(const SDL_Event& event, SDL_Point p) {
  if (event.type == SDL_QUIT) return false;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    screen_ = platform_.surface();
    layout(event.window.data1, event.window.data2);
  } else if (setup_) {
    // The set-up screen takes every other event while it is open.
    setup_event(event);
    return true;
  } else if (event.type == UIManager::press_event_type() || event.type == SDL_MOUSEBUTTONDOWN) {
    if (event.type == SDL_MOUSEBUTTONDOWN) focus_.hide();
    handle_input(event, p.x, p.y);
  } else if (event.type == SDL_KEYDOWN) {
    const SDL_Keycode key = event.key.keysym.sym;
    if (event.key.repeat == 0) {
      if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) toggle_fullscreen();
      if (key == SDLK_m) toggle_mute();
    }
    // A game played back takes only its own keys: pause, step, faster.
    if (input_closed()) {
      if (event.key.repeat == 0) playback_key(key);
    } else {
      handle_key(event.key);
    }
  } else if (const std::optional<Intent> intent = pads_.handle(event)) {
    if (!input_closed()) act(*intent);
  }
  manager_->process_events(event);
  return true;
}

void Game::fit_window() {
  screen_ = platform_.surface();
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(platform_.window(), &w, &h);
  layout(w, h);
}

void Game::force_scale(std::optional<double> scale) {
  forced_scale_ = scale;
  fit_window();
}

void Game::layout(int w, int h) {
  manager_->set_window_resolution(w, h);
  const double old_scale = layout_.scale;
  layout_ = ArenaLayout::for_window(w, h, forced_scale_);
  place_widgets();
  if (setup_) setup_->layout(layout_);
  if (seats_button_ != nullptr) seats_button_->rect = seats_button_rect();
  for (std::size_t i = 0; i < saving_buttons_.size(); ++i) {
    saving_buttons_[i]->rect = saving_button_rect(static_cast<int>(i));
  }
  // Shown buttons stay where they are on a resize, unless their size changes.
  if (layout_.scale == old_scale) return;
  const int n = static_cast<int>(buttons_.size());
  for (int i = 0; i < n; ++i) buttons_[static_cast<std::size_t>(i)]->rect = button_rect(i, n);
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
