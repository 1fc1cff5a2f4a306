/*
 * Starts SDL's video and timer, the font and image libraries, audio and then the window, in that
 * order, and finally sets off the font lookup. Any exception on the way runs stop and is rethrown.
 * stop tears down whatever has started, so it serves both the destructor and a failed
 * construction.
 */
#include "ui/platform/sdl_platform.hpp"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "ui/platform/fonts.hpp"
#include "ui/platform/sdl_handles.hpp"

namespace veltrix::ui {

namespace {

// 2048 is the mixer's chunk size in sample frames. Reserving one channel keeps channel 0 out of
// the mixer's automatic channel choice.
bool open_mixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 2048) != 0) {
    return false;
  }
  Mix_ReserveChannels(1);
  return true;
}

}  // namespace

SdlPlatform::SdlPlatform(const char* title, int w, int h, int min_w, int min_h)
    : title_(title), start_w_(w), start_h_(h) {
  try {
    start_video();
    start_audio();
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, min_w, min_h);
    if (surface() == nullptr) throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
    // While the game loads its pictures and sounds.
    begin_font_lookup();
  } catch (...) {
    // stop copes with a partial start: it checks for an open audio device, for TTF_WasInit and for
    // a null window before undoing each.
    stop();
    throw;
  }
}

SdlPlatform::~SdlPlatform() { stop(); }

void SdlPlatform::start_video() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
  }
  // Without a display SDL quietly falls back to an invisible driver; a game
  // nobody can see is not what anyone asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  // Only the silent fallback is refused; a user who names a video driver, even the offscreen one,
  // gets it.
  if (driver != nullptr && std::string(driver) == "offscreen" && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    throw std::runtime_error("no display is available (set DISPLAY, or SDL_VIDEODRIVER to choose a video driver)");
  }
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start the font engine: ") + TTF_GetError());
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
}

void SdlPlatform::start_audio() {
  Mix_Init(MIX_INIT_MP3);
  if (open_mixer()) return;
  std::cout << "Sound is off: " << SDL_GetError() << std::endl;
  // Carry on with SDL's silent audio driver, so every sound call stays valid.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The audio subsystem reads SDL_AUDIODRIVER when it starts again in open_mixer, which is why it
  // was shut down first.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  open_mixer();
}

void SdlPlatform::stop() {
  if (audio_open()) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  // Cached fonts must be closed before TTF_Quit, as fonts.hpp requires.
  shutdown_fonts();
  if (audio_open()) Mix_CloseAudio();
  Mix_Quit();
  IMG_Quit();
  if (TTF_WasInit() != 0) TTF_Quit();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_Quit();
}

void SdlPlatform::reset_window() {
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, start_w_, start_h_);
  SDL_SetWindowTitle(window_, title_);
}

void SdlPlatform::toggle_fullscreen() {
  // Switches between desktop-size full screen and a window.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace veltrix::ui
