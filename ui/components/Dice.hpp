#pragma once

#include <SDL.h>

#include <random>

namespace veltrix::ui {

// The clickable die in the middle of the arena. Purely visual: the turn flow
// hands it the face to settle on.
class Dice {
 public:
  // The roll's jitter and passing faces come from `looks`.
  explicit Dice(std::mt19937& looks) : rng_(looks) {}

  // Starts the 40-frame roll that settles on `target` (1 to 6).
  void roll(int target);
  // Advances one frame; true on exactly the update that completes a roll.
  bool update(bool hover);
  // Draws the die; changes no field.
  void draw(SDL_Surface* surf) const;
  // Sizes the die at `s` times its 1280 x 800 size; its offsets are in those
  // pixels too.
  void set_scale(double s);

  SDL_Rect rect{0, 0, 110, 110};
  int val = 6;
  bool rolling = false;
  int timer = 0;
  int target = 1;
  double offset_x = 0.0;
  double offset_y = 0.0;
  double hover_scale = 1.0;
  double scale = 1.0;

 private:
  std::mt19937& rng_;
};

}  // namespace veltrix::ui
