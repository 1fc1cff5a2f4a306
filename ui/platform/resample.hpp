#pragma once

#include <SDL.h>

#include "ui/platform/sdl_handles.hpp"

namespace veltrix::ui {

// An ARGB8888 copy of `src` at w x h, filtered with premultiplied alpha so
// that transparent pixels do not darken the edges. Shrinking averages the
// input span each output pixel covers; growing interpolates linearly.
SurfacePtr resample(SDL_Surface* src, int w, int h);

}  // namespace veltrix::ui
