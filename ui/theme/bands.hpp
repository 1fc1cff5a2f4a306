#pragma once

#include <SDL.h>

#include <algorithm>

namespace veltrix::ui {

// A band of about this many bytes of a surface stays in the processor's
// cache while layers are drawn over it.
inline constexpr int BAND_BYTES = 1024 * 1024;

// Draws `layers` (layers drawn one over another) over the surface one band of
// rows at a time, with the clip rectangle narrowed to each band in turn and
// restored afterwards. A layer blended over the one beneath then meets pixels
// still in the cache instead of main memory, which is what a large window's
// frame spends most of its time waiting for. The layers must draw within a
// clip rectangle the pixels they would draw whole, as every raster primitive
// does, and change nothing the next band would see (caches aside), as they
// are drawn once per band.
template <class Layers>
void draw_in_bands(SDL_Surface* s, int band_bytes, Layers&& layers) {
  if (s == nullptr) return;
  SDL_Rect whole{};
  SDL_GetClipRect(s, &whole);
  const int rows = std::max(1, band_bytes / std::max(1, s->pitch));
  for (int y = whole.y; y < whole.y + whole.h; y += rows) {
    const SDL_Rect band{whole.x, y, whole.w, std::min(rows, whole.y + whole.h - y)};
    SDL_SetClipRect(s, &band);
    layers();
  }
  SDL_SetClipRect(s, &whole);
}

}  // namespace veltrix::ui
