#pragma once

#include <SDL.h>

namespace veltrix::ui {

// Runs `draw` with the surface's clip rectangle narrowed to `clip` (within
// the clip already set) and puts the old one back; draws nothing when the
// two do not meet.
template <class Draw>
void draw_clipped(SDL_Surface* surface, const SDL_Rect& clip, Draw&& draw) {
  SDL_Rect previous;
  SDL_GetClipRect(surface, &previous);
  SDL_Rect both;
  if (SDL_IntersectRect(&clip, &previous, &both) != SDL_TRUE) return;
  SDL_SetClipRect(surface, &both);
  draw();
  SDL_SetClipRect(surface, &previous);
}

}  // namespace veltrix::ui
