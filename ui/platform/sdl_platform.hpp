#pragma once

#include <SDL.h>

namespace veltrix::ui {

// SDL and its image, font and sound libraries, and the game's window, for the
// life of this object. Construction starts them in order and throws when the
// window cannot be had; whatever was started is shut down again, also then.
// Sound never fails: without a device the mixer runs on SDL's silent driver.
class SdlPlatform {
 public:
  SdlPlatform(const char* title, int w, int h, int min_w, int min_h);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  SDL_Window* window() const { return window_; }
  // The window's surface now (it changes when the window is resized); null
  // when SDL cannot give one.
  SDL_Surface* surface() const { return SDL_GetWindowSurface(window_); }

  // Back to the starting size and caption, out of full screen.
  void reset_window();
  void toggle_fullscreen();

 private:
  void start_video();
  void start_audio();
  void stop();

  const char* title_;
  int start_w_;
  int start_h_;
  SDL_Window* window_ = nullptr;
};

}  // namespace veltrix::ui
