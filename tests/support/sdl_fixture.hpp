#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace veltrix::testing {

// The pixel at (x, y) of a surface (alpha is 255 on a surface without it).
inline SDL_Color pixel_at(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_Color c{};
  SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// A real window surface to draw on, under whatever video driver the
// environment names (the tests set SDL_VIDEODRIVER=dummy).
class SdlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  static void TearDownTestSuite();  // closes cached fonts, then TTF and SDL

  void SetUp() override { open_window(1280, 800); }
  void TearDown() override {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }

  void open_window(int w, int h) {
    if (window_) SDL_DestroyWindow(window_);
    window_ = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    screen_ = SDL_GetWindowSurface(window_);
    ASSERT_NE(screen_, nullptr) << SDL_GetError();
  }

  static SDL_Color pixel(SDL_Surface* s, int x, int y);
  SDL_Color pixel(int x, int y) const { return pixel(screen_, x, y); }

  void fill(Uint8 r, Uint8 g, Uint8 b) { SDL_FillRect(screen_, nullptr, SDL_MapRGB(screen_->format, r, g, b)); }

  SDL_Window* window_ = nullptr;
  SDL_Surface* screen_ = nullptr;
};

inline bool same_rgb(SDL_Color a, SDL_Color b, int tolerance = 0) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace veltrix::testing

#include "ui/platform/fonts.hpp"

inline SDL_Color veltrix::testing::SdlTest::pixel(SDL_Surface* s, int x, int y) { return pixel_at(s, x, y); }

inline void veltrix::testing::SdlTest::TearDownTestSuite() {
  veltrix::ui::shutdown_fonts();
  TTF_Quit();
  SDL_Quit();
}
