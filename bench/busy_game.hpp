#pragma once

#include <SDL.h>

#include <vector>

#include "ui/game/Game.hpp"

namespace veltrix::bench {

// Points SDL at its dummy video and audio drivers, unless the environment
// already names drivers.
void use_headless_drivers();

// Resizes the window the way a resize event would, under any video driver.
void resize(ui::Game& game, int w, int h);

// A game caught in a busy moment: five tokens (one active, one under the
// pointer and grown), a full history feed, floating texts and stars, a move
// banner and the two power-move buttons. keep() puts the short-lived parts
// back before each frame so every frame draws the same kind of content.
class BusyScene {
 public:
  explicit BusyScene(ui::Game& game);

  void keep();
  // The pointer position that keeps the hovered token hovered.
  SDL_Point pointer() const { return pointer_; }

 private:
  ui::Game& game_;
  std::vector<ui::FloatingParticle> particles_;
  ui::MoveBanner banner_;
  SDL_Point pointer_{};
};

}  // namespace veltrix::bench
