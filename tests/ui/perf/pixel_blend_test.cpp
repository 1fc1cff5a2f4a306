// The rasteriser's own compositing against the arithmetic it stands in for:
// blit() against SDL_BlitSurface, blended spans against the rounding blend
// of one channel.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ui/platform/sdl_handles.hpp"
#include "ui/theme/pixel_blend.hpp"
#include "ui/theme/raster.hpp"

namespace veltrix {
namespace {

// Mask for the three colour bytes of a 32-bit pixel. The top byte is alpha in the ARGB8888 sprites
// and unused in the RGB888 targets, so every comparison and expected value here drops it.
constexpr Uint32 RGB = 0x00FFFFFF;

// SDL picks its blend blitter by processor, and the ones for plain per-pixel
// alpha round differently (up to 2 levels); the surface-alpha blitter is the
// same everywhere.
int tolerance(int fade) { return fade == 255 ? 2 : 0; }

// Compares byte by byte over the low three bytes only, so 0xFF102030 and 0x00112030 count as close
// at tolerance 1 even though their top bytes differ.
bool close(Uint32 a, Uint32 b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

ui::SurfacePtr surface(int w, int h, Uint32 format) {
  // A 32-bit surface of the given pixel format, created with no flags; the returned handle owns
  // it.
  return ui::SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

Uint32& at(SDL_Surface* s, int x, int y) {
  // Rows are `pitch` bytes apart, which can be more than w*4, so the row start is found in bytes
  // before indexing as Uint32. There is no bounds check, so callers keep x and y inside the
  // surface.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Random pixels; the alpha is 0 or 255 often, as in rendered text.
void scribble(SDL_Surface* s, std::mt19937& rng) {
  std::uniform_int_distribution<Uint32> any;
  // The two `kind` draws are independent and the second wins. A pixel is forced opaque with chance
  // 1/4, and has its alpha cleared with chance 1/4 × 3/4 = 3/16.
  std::uniform_int_distribution<int> kind(0, 3);
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      Uint32 v = any(rng);
      if (kind(rng) == 0) v &= 0x00FFFFFF;
      if (kind(rng) == 1) v |= 0xFF000000;
      at(s, x, y) = v;
    }
  }
}

TEST(PixelBlendTest, BlitGivesSdlsPixels) {
  // A fixed seed, so a failing pixel reproduces on every run.
  std::mt19937 rng(7);
  ui::SurfacePtr sprite = surface(37, 23, SDL_PIXELFORMAT_ARGB8888);
  // Without blend mode SDL_BlitSurface would copy the sprite's colour instead of mixing it with
  // alpha.
  SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
  ui::SurfacePtr ours = surface(61, 45, SDL_PIXELFORMAT_RGB888);
  ui::SurfacePtr sdls = surface(61, 45, SDL_PIXELFORMAT_RGB888);
  // The places reach past every edge of the 61×45 target. At {-5, -3} the top-left is cut off. At
  // {40, 30} the 37×23 sprite spans x 40..76 and y 30..52, so 16 columns and 8 rows fall off. At
  // {3, -20} the top 20 rows are cut.
  const SDL_Point places[] = {{0, 0}, {11, 9}, {-5, -3}, {40, 30}, {3, -20}};
  // At fade 255 SDL uses its per-pixel alpha blitter and a difference of 2 is allowed. Every other
  // fade goes through the surface-alpha blitter and must match exactly.
  for (const int fade : {255, 254, 200, 128, 37, 1}) {
    for (const SDL_Point p : places) {
      scribble(sprite.get(), rng);
      scribble(ours.get(), rng);
      // Gives the SDL target the same fresh background as ours. Both are alpha-less RGB888
      // surfaces, so this is a plain copy.
      SDL_BlitSurface(ours.get(), nullptr, sdls.get(), nullptr);
      SDL_SetSurfaceAlphaMod(sprite.get(), static_cast<Uint8>(fade));
      ui::raster::blit(sprite.get(), ours.get(), p.x, p.y);
      // Rebuilt on every pass because SDL_BlitSurface writes the clipped rectangle back into
      // `where`.
      SDL_Rect where{p.x, p.y, sprite->w, sprite->h};
      SDL_BlitSurface(sprite.get(), nullptr, sdls.get(), &where);
      // The whole target is compared, not just the sprite's area, so any stray write outside it
      // also fails.
      for (int y = 0; y < ours->h; ++y) {
        for (int x = 0; x < ours->w; ++x) {
          ASSERT_TRUE(close(at(ours.get(), x, y), at(sdls.get(), x, y), tolerance(fade)))
              << std::hex << at(ours.get(), x, y) << " and " << at(sdls.get(), x, y) << std::dec << ", fade " << fade << " at (" << p.x << ", " << p.y << "), pixel " << x << ", " << y;
        }
      }
    }
  }
}

TEST(PixelBlendTest, BlitKeepsToTheClipRectangle) {
  std::mt19937 rng(11);
  ui::SurfacePtr sprite = surface(20, 20, SDL_PIXELFORMAT_ARGB8888);
  SDL_SetSurfaceBlendMode(sprite.get(), SDL_BLENDMODE_BLEND);
  scribble(sprite.get(), rng);
  ui::SurfacePtr ours = surface(40, 40, SDL_PIXELFORMAT_RGB888);
  ui::SurfacePtr sdls = surface(40, 40, SDL_PIXELFORMAT_RGB888);
  scribble(ours.get(), rng);
  SDL_BlitSurface(ours.get(), nullptr, sdls.get(), nullptr);
  // The clip covers x 5..17 and y 7..15. This lies strictly inside the sprite's area at (2, 3), x
  // 2..21 and y 3..22, so the clip cuts the sprite on all four sides.
  const SDL_Rect clip{5, 7, 13, 9};
  SDL_SetClipRect(ours.get(), &clip);
  SDL_SetClipRect(sdls.get(), &clip);
  ui::raster::blit(sprite.get(), ours.get(), 2, 3);
  SDL_Rect where{2, 3, 20, 20};
  SDL_BlitSurface(sprite.get(), nullptr, sdls.get(), &where);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
      // Outside the clip rectangle nothing may change.
      const int allowed = inside ? tolerance(255) : 0;
      ASSERT_TRUE(close(at(ours.get(), x, y), at(sdls.get(), x, y), allowed)) << x << ", " << y;
    }
  }
}

TEST(PixelBlendTest, BlendedSpanRoundsEachChannel) {
  ui::SurfacePtr s = surface(67, 1, SDL_PIXELFORMAT_RGB888);
  const ui::Colour colour(200, 17, 96);
  // Runs every alpha from 0 to 255, both ends included.
  for (int alpha = 0; alpha <= 255; ++alpha) {
    for (int x = 0; x < s->w; ++x) {
      // A run of one colour with a few others in it, as the span's shortcut meets them.
      const Uint32 v = x % 9 == 4 ? static_cast<Uint32>(x * 0x030507) : 0x00405060;
      // Every ninth pixel differs from the run: x = 13 gives 13 × 0x030507 = 0x27415B. Masking
      // keeps each value within the three colour bytes.
      at(s.get(), x, 0) = v & RGB;
    }
    ui::raster::span(s.get(), 0, 0, s->w - 1, ui::raster::Paint{colour, alpha, ui::raster::Mode::Blend});
    for (int x = 0; x < s->w; ++x) {
      // Rebuilt from the same formula as the fill above, because that row has been overwritten.
      const Uint32 before = (x % 9 == 4 ? static_cast<Uint32>(x * 0x030507) : 0x00405060) & RGB;
      const auto blend = [alpha](int src, Uint32 dst) {
        // Integer blend rounded to nearest by adding 127 before dividing by 255. For example, src
        // 200 over dst 0x40 = 64 at alpha 128 gives (25600 + 8128 + 127) / 255 = 132.
        return static_cast<Uint32>((src * alpha + static_cast<int>(dst) * (255 - alpha) + 127) / 255);
      };
      const Uint32 expected = (blend(colour.r, (before >> 16) & 0xFF) << 16) |
                              (blend(colour.g, (before >> 8) & 0xFF) << 8) | blend(colour.b, before & 0xFF);
      // At alpha 0 the formula also returns dst, since (64×255 + 127)/255 = 64, so both branches
      // demand an untouched row.
      ASSERT_EQ(at(s.get(), x, 0), alpha == 0 ? before : expected) << "alpha " << alpha << ", x " << x;
    }
  }
}

// The four- and eight-pixel kernels against their one-pixel arithmetic, over
// rows of every length up to a few groups, with runs of one colour and
// transparent and opaque stretches in them.
TEST(PixelBlendTest, WideKernelsGiveTheOnePixelBytes) {
  std::mt19937 rng(23);
  std::uniform_int_distribution<Uint32> any;
  std::uniform_int_distribution<int> kind(0, 5);
  // Half the pixels (k 0..2) take one shared value, which builds runs. For sprite rows, k 3 clears
  // the alpha to make transparent stretches and k 4 forces it to 255 for opaque ones. Under-rows
  // carry no alpha byte.
  const auto row = [&](int n, bool sprite) {
    std::vector<Uint32> v(static_cast<std::size_t>(n));
    const Uint32 common = any(rng) & (sprite ? 0xFFFFFFFFu : RGB);
    for (Uint32& p : v) {
      const int k = kind(rng);
      p = k <= 2 ? common : any(rng);
      if (sprite && k == 3) p &= RGB;
      if (sprite && k == 4) p |= 0xFF000000u;
      if (!sprite) p &= RGB;
    }
    return v;
  };
  // Without the AVX2 kernels, only the four-pixel paths are checked against the one-pixel
  // arithmetic.
  const bool wide = ui::raster::kernels::wide();
  // Lengths 0 to 37 cover the empty row, rows shorter than one group, and 37 = 4×8+5 = 8×4+5,
  // which is several full groups plus a leftover tail.
  for (int n = 0; n <= 37; ++n) {
    for (int trial = 0; trial < 40; ++trial) {
      const std::vector<Uint32> under = row(n, false);
      const std::vector<Uint32> sprite = row(n, true);
      const int alpha = std::uniform_int_distribution<int>(0, 255)(rng);
      // Kept between 1 and 254 so the faded kernels never see the values that the 255 path or an
      // empty blit stands for.
      const unsigned fade = std::uniform_int_distribution<unsigned>(1, 254)(rng);
      const ui::raster::kernels::RunBlender blender(2, 1, 0, 200, 17, 96, alpha);
      std::vector<Uint32> one = under, four = under, eight = under;
      // Reference result: the one-pixel over() applied to each pixel in turn.
      for (Uint32& p : one) p = blender.over(p);
      blender.run(four.data(), n);
      if (wide) blender.run_avx2(eight.data(), n);
      ASSERT_EQ(four, one) << "run, " << n << " pixels";
      if (wide) {
        ASSERT_EQ(eight, one) << "run_avx2, " << n << " pixels";
      }

      for (const unsigned m : {255u, fade}) {
        // Resets all three rows to the same background before each sprite mode.
        one = four = eight = under;
        for (int i = 0; i < n; ++i) {
          const auto k = static_cast<std::size_t>(i);
          one[k] = m == 255 ? ui::raster::kernels::sprite_over(sprite[k], one[k])
                            : ui::raster::kernels::sprite_over_faded(sprite[k], one[k], m);
        }
        if (m == 255) {
          ui::raster::kernels::sprite_row(sprite.data(), four.data(), n);
          if (wide) ui::raster::kernels::sprite_row_avx2(sprite.data(), eight.data(), n);
        } else {
          ui::raster::kernels::sprite_row_faded(sprite.data(), four.data(), n, m);
          if (wide) ui::raster::kernels::sprite_row_faded_avx2(sprite.data(), eight.data(), n, m);
        }
        // A transparent pixel may keep or clear the spare byte; the colour counts.
        for (auto* v : {&one, &four, &eight}) {
          for (Uint32& p : *v) p &= RGB;
        }
        ASSERT_EQ(four, one) << "sprite rows, fade " << m << ", " << n << " pixels";
        if (wide) {
          ASSERT_EQ(eight, one) << "wide sprite rows, fade " << m << ", " << n << " pixels";
        }
      }
    }
  }
}

}  // namespace
}  // namespace veltrix
