#include "ui/game/Game.hpp"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "src/models/Player.hpp"
#include "ui/platform/fonts.hpp"

namespace veltrix::ui {

namespace {

constexpr int BUTTON_W = 180;
constexpr int BUTTON_H = 42;
constexpr int BUTTON_GAP = 15;

}  // namespace

Game::Game() : rng_(std::random_device{}()) { construct(); }

Game::~Game() { shutdown(); }

void Game::construct() {
  init_platform();
  init_audio();
  if (window == nullptr) {
    window = SDL_CreateWindow("VELTRIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DEFAULT_W, DEFAULT_H,
                              SDL_WINDOW_RESIZABLE);
    if (window == nullptr) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window, MIN_W, MIN_H);
  } else {
    // A new game gets the window back at its starting size and caption.
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, DEFAULT_W, DEFAULT_H);
    SDL_SetWindowTitle(window, "VELTRIX");
  }
  screen = SDL_GetWindowSurface(window);
  if (screen == nullptr) throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
  clock = FrameClock();
  manager = std::make_unique<UIManager>(DEFAULT_W, DEFAULT_H);
  buttons.clear();
  voice_channel = 0;
  new_game_setup();
}

void Game::init_platform() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
  }
  // Without a display SDL quietly falls back to an invisible driver; a game
  // nobody can see is not what anyone asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string(driver) == "offscreen" && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_Quit();
    throw std::runtime_error("no display is available (set DISPLAY, or SDL_VIDEODRIVER to choose a video driver)");
  }
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start the font engine: ") + TTF_GetError());
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
}

void Game::init_audio() {
  if (audio_open()) return;
  Mix_Init(MIX_INIT_MP3);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
      Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048) == 0) {
    Mix_ReserveChannels(1);
    return;
  }
  std::cout << "Sound is off: " << SDL_GetError() << std::endl;
  // Carry on with SDL's silent audio driver, so every sound call stays valid.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
      Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048) == 0) {
    Mix_ReserveChannels(1);
  }
}

void Game::shutdown() {
  if (audio_open()) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  // Everything that holds SDL resources goes before the libraries close.
  player_visuals.clear();
  music.reset();
  log_feed.reset();
  buttons.clear();
  manager.reset();
  shutdown_fonts();
  if (audio_open()) Mix_CloseAudio();
  Mix_Quit();
  IMG_Quit();
  TTF_Quit();
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  SDL_Quit();
}

int Game::run() {
  while (frame()) {
  }
  return 0;
}

bool Game::frame(std::optional<SDL_Point> pointer) {
  const double dt = clock.tick(fps_cap) / 1000.0;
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
      screen = SDL_GetWindowSurface(window);
      layout(event.window.data1, event.window.data2);
    } else if (event.type == UIManager::press_event_type() || event.type == SDL_MOUSEBUTTONDOWN) {
      handle_input(event, p.x, p.y);
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
      const SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) toggle_fullscreen();
      if (key == SDLK_m) toggle_mute();
    }
    manager->process_events(event);
  }

  update(p.x, p.y);
  manager->update(dt);
  screen = SDL_GetWindowSurface(window);
  if (screen == nullptr) return true;
  draw_frame();
  manager->draw_ui(screen);
  SDL_UpdateWindowSurface(window);
  return true;
}

void Game::layout(int new_w, int new_h) {
  manager->set_window_resolution(new_w, new_h);
  w = new_w;
  h = new_h;
  const int arena_w = std::max(0, w - SIDEBAR_W);
  sidebar_rect = SDL_Rect{w - SIDEBAR_W, 0, SIDEBAR_W, h};
  arena_rect = SDL_Rect{0, 0, arena_w, h};
  cx = arena_rect.x + arena_rect.w / 2;
  cy = arena_rect.y + arena_rect.h / 2;
  radius = 0.35 * std::min(arena_rect.w, arena_rect.h);
  place_widgets();
}

void Game::create_buttons(const std::vector<std::string>& labels, const std::vector<std::string>& actions) {
  clear_buttons();
  const int n = static_cast<int>(labels.size());
  const int row_w = n * BUTTON_W + (n - 1) * BUTTON_GAP;
  const int start_x = cx - row_w / 2;
  const int y = cy + 100;
  for (int i = 0; i < n; ++i) {
    PushButton* button = manager->create_button(SDL_Rect{start_x + i * (BUTTON_W + BUTTON_GAP), y, BUTTON_W, BUTTON_H},
                                                labels[static_cast<std::size_t>(i)]);
    button->action = actions[static_cast<std::size_t>(i)];
    buttons.push_back(button);
  }
}

void Game::clear_buttons() {
  for (PushButton* button : buttons) manager->destroy_button(button);
  buttons.clear();
}

void Game::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Game::toggle_mute() {
  muted = !muted;
  if (!audio_open()) return;
  Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
  Mix_VolumeMusic(muted ? 0 : static_cast<int>(0.2 * MIX_MAX_VOLUME));
}

}  // namespace veltrix::ui

namespace veltrix::ui {

int run_game() {
  Game game;
  return game.run();
}

}  // namespace veltrix::ui
