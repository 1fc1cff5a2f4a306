#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace veltrix::ui {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct ChunkDeleter {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicDeleter {
  void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
struct FontDeleter {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// A fully transparent ARGB8888 surface with per-pixel alpha; null when w or h
// is not positive or memory runs out.
inline SurfacePtr make_alpha_surface(int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (s) {
    SDL_FillRect(s.get(), nullptr, 0);
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
  }
  return s;
}

// True when the mixer has an open audio device; every sound call checks it.
inline bool audio_open() {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

}  // namespace veltrix::ui
