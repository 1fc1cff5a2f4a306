// Every drawing primitive, at every position around and far outside a small
// surface, writes only inside the surface's clip rectangle. A write outside
// the pixel buffer is AddressSanitizer's to catch; a write outside the clip
// but inside the buffer shows as a changed pixel of the frame around it.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/sdl_fixture.hpp"
#include "ui/platform/sdl_handles.hpp"
#include "ui/theme/raster.hpp"
#include "ui/theme/text.hpp"
#include "ui/theme/theme.hpp"

namespace veltrix {
namespace {

using ui::Colour;
using ui::raster::Mode;
using ui::raster::Paint;

// The surface is 64 by 48 and CLIP leaves a frame around it: columns 0 to 7 and 56 to 63, and rows
// 0 to 5 and 42 to 47.
constexpr int W = 64;
constexpr int H = 48;
constexpr SDL_Rect CLIP{8, 6, 48, 36};
// Every pixel starts as this value, and any other value outside CLIP counts as a stray write.
constexpr Uint32 SENTINEL = 0x5A123456;

// Positions on both sides of every edge of the surface and of its clip, and
// far beyond them.
const std::vector<int> XS = {-300, -130, -61, -9, -1, 0, 1, 7, 8, 9, 30, 55, 56, 57, 63, 64, 65, 72, 140, 400};
// These mirror XS for rows: 0 and 47 are the surface's edge rows, 6 and 41 the clip's first and
// last rows, and 48 and 42 the first rows past each.
const std::vector<int> YS = {-300, -97, -7, -1, 0, 1, 5, 6, 7, 24, 41, 42, 43, 47, 48, 49, 60, 100, 400};

struct Format {
  const char* name;
  Uint32 format;
};
// One 32-bit format without alpha and one with it, so the primitives run on both kinds of surface.
const std::array<Format, 2> FORMATS = {{{"XRGB8888 (the window)", SDL_PIXELFORMAT_RGB888},
                                        {"ARGB8888 (a sprite)", SDL_PIXELFORMAT_ARGB8888}}};

class ClippingTest : public testing::SdlTest {
 protected:
  // Runs `draw` on a fresh surface of each format and checks the pixels
  // outside the clip rectangle; `what` names the call in a failure.
  void expect_clipped(const std::string& what, const std::function<void(SDL_Surface*)>& draw) {
    // Each format gets a fresh surface, so a write in one run cannot hide or cause a failure in
    // another.
    for (const Format& format : FORMATS) {
      ui::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format.format));
      ASSERT_TRUE(s) << SDL_GetError();
      for (int y = 0; y < H; ++y) {
        // Rows are found through pitch, which may be larger than W * 4, and then read as 32-bit
        // pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < W; ++x) row[x] = SENTINEL;
      }
      // The fill above writes the buffer directly, so the frame holds SENTINEL whatever the clip
      // is; the clip is set only now, just before drawing.
      SDL_SetClipRect(s.get(), &CLIP);
      draw(s.get());
      for (int y = 0; y < H; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < W; ++x) {
          const SDL_Point p{x, y};
          // Pixels inside CLIP may change freely. For example, (7, 6) is outside because x < 8, so
          // it must still hold SENTINEL.
          if (SDL_PointInRect(&p, &CLIP) == SDL_TRUE || row[x] == SENTINEL) continue;
          ADD_FAILURE() << what << " on " << format.name << " changed (" << x << ", " << y
                        << ") outside the clip rectangle";
          // Reporting stops at the first bad pixel, so each call gives at most one failure and
          // skips any formats left.
          return;
        }
      }
    }
  }

  // For example, at(3, -1) gives " at (3, -1)".
  static std::string at(int x, int y) { return " at (" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
};

// Each primitive is called once with the Write mode and once with the Blend mode at alpha 140, so
// both ways of writing a pixel are checked.
const Paint WRITE{Colour(200, 10, 10), 255, Mode::Write};
const Paint BLEND{Colour(10, 200, 10), 140, Mode::Blend};

TEST_F(ClippingTest, PixelsAndSpans) {
  for (int y : YS) {
    for (int x : XS) {
      expect_clipped("pixel" + at(x, y), [&](SDL_Surface* s) {
        ui::raster::pixel(s, x, y, WRITE);
        ui::raster::pixel(s, x, y, BLEND);
      });
      // The end lies before x, at x, just past x and far past x, so spans run both ways, have zero
      // length and reach beyond both sides.
      for (int x1 : {x - 5, x, x + 3, x + 70, x + 500}) {
        expect_clipped("span to " + std::to_string(x1) + at(x, y), [&](SDL_Surface* s) {
          ui::raster::span(s, y, x, x1, WRITE);
          ui::raster::span(s, y, x, x1, BLEND);
        });
      }
    }
  }
}

TEST_F(ClippingTest, DiscsRingsAndSmoothDiscs) {
  for (int y : YS) {
    for (int x : XS) {
      // Radii go up to 150, wider than the surface, so a disc centred far outside can still cover
      // the whole clip.
      for (int r : {1, 2, 3, 10, 40, 150}) {
        expect_clipped("disc r " + std::to_string(r) + at(x, y), [&](SDL_Surface* s) {
          ui::raster::disc(s, x, y, r, WRITE);
          ui::raster::disc(s, x, y, r, BLEND);
          ui::raster::ring(s, x, y, r, 2, WRITE);
          ui::raster::ring(s, x, y, r, 4, BLEND);
          ui::raster::smooth_disc(s, x, y, r, Colour(30, 60, 220), 255);
          ui::raster::smooth_disc(s, x, y, r, Colour(30, 60, 220), 90);
        });
        expect_clipped("draw_smooth_circle r " + std::to_string(r) + at(x, y), [&](SDL_Surface* s) {
          // A fractional centre and radius exercise the circle's partly covered edge pixels.
          ui::draw_smooth_circle(s, Colour(200, 200, 255), x + 0.7, y - 0.3, r + 0.9);
          ui::draw_smooth_circle(s, Colour(200, 200, 255, 120), x, y, r);
        });
      }
    }
  }
}

TEST_F(ClippingTest, RoundedShapesAndPanels) {
  for (int y : YS) {
    for (int x : XS) {
      // Sizes run from 1x1 to 500x9, so the corner radii of 8, 16 and 28 are often larger than the
      // rectangle itself.
      for (const SDL_Point size : {SDL_Point{1, 1}, SDL_Point{5, 3}, SDL_Point{30, 20}, SDL_Point{80, 70},
                                   SDL_Point{500, 9}}) {
        const SDL_Rect r{x, y, size.x, size.y};
        expect_clipped("rounded shapes " + std::to_string(size.x) + "x" + std::to_string(size.y) + at(x, y),
                       [&](SDL_Surface* s) {
                         ui::raster::rounded_fill(s, r, 8, WRITE);
                         ui::raster::rounded_fill(s, r, 28, BLEND);
                         ui::raster::rounded_outline(s, r, 8, 1, WRITE);
                         ui::raster::rounded_outline(s, r, 28, 4, BLEND);
                         ui::raster::smooth_rounded_fill(s, r, 8, Colour(90, 95, 140));
                         ui::draw_rounded_rect(s, Colour(40, 42, 55), r, 8);
                         ui::draw_rounded_rect(s, Colour(40, 42, 55), r, 8, 180);
                         ui::draw_glass_rect(s, r, 16);
                         // Radius 0 is the edge case of a glass rectangle with square corners.
                         ui::draw_glass_rect(s, r, 0);
                       });
      }
    }
  }
}

TEST_F(ClippingTest, Lines) {
  // Every ordered pair of these ends is drawn, including equal pairs and pairs whose ends both lie
  // far outside.
  const std::vector<SDL_Point> ends = {{-300, -300}, {-5, 20}, {30, 24}, {70, 50}, {400, -20}, {31, 400}};
  for (const SDL_Point a : ends) {
    for (const SDL_Point b : ends) {
      for (int width : {1, 2, 3, 9}) {
        expect_clipped("line width " + std::to_string(width) + " from" + at(a.x, a.y) + " to" + at(b.x, b.y),
                       [&](SDL_Surface* s) {
                         ui::raster::line(s, a.x, a.y, b.x, b.y, width, WRITE);
                         ui::raster::line(s, a.x, a.y, b.x, b.y, width, BLEND);
                       });
      }
    }
  }
}

TEST_F(ClippingTest, SpritesAndText) {
  // The largest sprite, 120x120, is bigger than the whole target surface.
  for (const SDL_Point size : {SDL_Point{1, 1}, SDL_Point{7, 5}, SDL_Point{40, 30}, SDL_Point{120, 120}}) {
    ui::SurfacePtr sprite = ui::make_alpha_surface(size.x, size.y);
    ASSERT_TRUE(sprite);
    // The fill is partly transparent, so blits blend with the target rather than copy.
    SDL_FillRect(sprite.get(), nullptr, SDL_MapRGBA(sprite->format, 250, 200, 10, 160));
    for (int y : YS) {
      for (int x : XS) {
        expect_clipped("sprite " + std::to_string(size.x) + "x" + std::to_string(size.y) + at(x, y),
                       [&](SDL_Surface* s) {
                         // The sprite is shared by every call, so its alpha mod is set before each
                         // blit: first 255, then 90.
                         SDL_SetSurfaceAlphaMod(sprite.get(), 255);
                         ui::raster::blit(sprite.get(), s, x, y);
                         SDL_SetSurfaceAlphaMod(sprite.get(), 90);
                         ui::raster::blit(sprite.get(), s, x, y);
                       });
      }
    }
  }
  for (int y : YS) {
    for (int x : XS) {
      // Each position is drawn once with the default anchor and once centred with a shadow.
      expect_clipped("text" + at(x, y), [&](SDL_Surface* s) {
        ui::draw_text(s, "ROUND 12", ui::TextFont{"Verdana", 20, true}, Colour(255, 215, 0), x, y);
        ui::draw_text_shadowed(s, "HP 20/20", ui::TextFont{"Arial", 11, true}, Colour(240, 240, 250), x, y,
                               ui::Anchor::Centre);
      });
    }
  }
}

TEST_F(ClippingTest, WholeSurfaceFills) {
  // These cover the whole surface by design; they must stay inside its memory.
  for (const Format& format : FORMATS) {
    // A 1x300 surface is taller than CLIP, and on 1x1 and 3x1 surfaces CLIP misses the surface
    // entirely. SDL_SetClipRect cuts the clip to the surface bounds, so the clip on those small
    // surfaces ends up empty.
    for (const SDL_Point size : {SDL_Point{1, 1}, SDL_Point{3, 1}, SDL_Point{1, 300}, SDL_Point{W, H}}) {
      ui::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, format.format));
      ASSERT_TRUE(s);
      // The first fill runs with the whole surface as its clip, and the second with CLIP set.
      ui::draw_gradient_bg(s.get());
      SDL_SetClipRect(s.get(), &CLIP);
      ui::draw_gradient_bg(s.get());
    }
  }
}

}  // namespace
}  // namespace veltrix
