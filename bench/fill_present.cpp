// The cheapest program that shows a window at the game's pace: each frame one
// SDL_FillRect of the window surface and a present, at 60 frames a second,
// paced by the game's own frame clock. The game's CPU under a real X server
// is compared with this one's, at the same window size:
//
//   /usr/bin/time -v timeout -s INT 20 build/bench/bench/veltrix_fill_present 3840 2160
//   /usr/bin/time -v timeout -s INT 20 build/bench/veltrix   (the window made full screen)
//
// usage: veltrix_fill_present [W H]    (1280 800 by default; runs until closed)

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "ui/platform/frame_clock.hpp"

int main(int argc, char** argv) {
  const int w = argc > 2 ? std::atoi(argv[1]) : 1280;
  const int h = argc > 2 ? std::atoi(argv[2]) : 800;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "veltrix_fill_present: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("fill", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
  if (window == nullptr) {
    std::fprintf(stderr, "veltrix_fill_present: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  veltrix::ui::FrameClock clock;
  for (bool running = true; running;) {
    clock.tick(60);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
    }
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (screen == nullptr) continue;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 15, 12, 25));
    SDL_UpdateWindowSurface(window);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
