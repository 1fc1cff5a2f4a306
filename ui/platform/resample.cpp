/*
 * Scales a surface to a new size in two separable passes. filter_taps gives, for each output
 * column or row, the input indices it draws from and weights that sum to 1. resample first turns
 * the source into premultiplied floats, reading each pixel as 32 bits with alpha in the top byte.
 * It then filters each source row sideways into a w x sh buffer, filters that buffer downwards
 * into the output, and divides alpha back out as it packs each pixel.
 */
#include "ui/platform/resample.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace veltrix::ui {

namespace {

// One output pixel as a weighted sum of input pixels along one axis.
using Taps = std::vector<std::pair<int, float>>;

// Shrinking averages the input span each output pixel covers (no aliasing at
// the large factors the emoji bitmaps need); growing interpolates linearly.
std::vector<Taps> filter_taps(int from, int to) {
  std::vector<Taps> taps(static_cast<std::size_t>(to));
  // Callers pass from > 0; resample returns before calling when the source is empty, so this never
  // divides by zero.
  const double scale = static_cast<double>(to) / from;
  for (int i = 0; i < to; ++i) {
    Taps& t = taps[static_cast<std::size_t>(i)];
    if (scale <= 1.0) {
      // Example, shrinking 10 to 4 (scale 0.4): output 1 covers input [2.5, 5), giving taps 2 with
      // 0.5, 3 with 1 and 4 with 1. After normalising these become 0.2, 0.4 and 0.4.
      const double lo = i / scale;
      const double hi = (i + 1) / scale;
      const int last = std::min(from - 1, static_cast<int>(std::ceil(hi)) - 1);
      for (int s = static_cast<int>(std::floor(lo)); s <= last; ++s) {
        const double w = std::min(hi, s + 1.0) - std::max(lo, static_cast<double>(s));
        if (w > 0) t.emplace_back(s, static_cast<float>(w));
      }
    } else {
      // Example, growing 2 to 4 (scale 2): output 0 centres at -0.25, so s0 = -1 and f = 0.75.
      // Both taps clamp to input 0, which repeats the edge pixel instead of reading outside.
      const double centre = (i + 0.5) / scale - 0.5;
      const int s0 = static_cast<int>(std::floor(centre));
      const double f = centre - s0;
      t.emplace_back(std::clamp(s0, 0, from - 1), static_cast<float>(1.0 - f));
      t.emplace_back(std::clamp(s0 + 1, 0, from - 1), static_cast<float>(f));
    }
    // Dividing by the sum keeps the brightness of flat areas; when shrinking, the sum is the
    // span's length, 1 / scale.
    float sum = 0;
    for (const auto& [s, w] : t) sum += w;
    for (auto& [s, w] : t) w /= sum;
  }
  return taps;
}

}  // namespace

SurfacePtr resample(SDL_Surface* src, int w, int h) {
  SurfacePtr out = make_alpha_surface(w, h);
  // A null output already covers a non-positive w or h.
  if (!out || src->w <= 0 || src->h <= 0) return out;
  const int sw = src->w;
  const int sh = src->h;
  std::vector<std::array<float, 4>> in(static_cast<std::size_t>(sw) * sh);
  for (int y = 0; y < sh; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * src->pitch);
    for (int x = 0; x < sw; ++x) {
      const Uint32 p = row[x];
      // Premultiplying makes a fully transparent pixel contribute nothing, whatever colour it
      // stores.
      const float a = static_cast<float>(p >> 24) / 255.0f;
      in[static_cast<std::size_t>(y) * sw + x] = {static_cast<float>((p >> 16) & 0xFF) * a,
                                                  static_cast<float>((p >> 8) & 0xFF) * a,
                                                  static_cast<float>(p & 0xFF) * a, a};
    }
  }
  const auto across = filter_taps(sw, w);
  const auto down = filter_taps(sh, h);
  // Holds the result of the horizontal pass: w columns for each of the sh source rows.
  std::vector<std::array<float, 4>> wide(static_cast<std::size_t>(w) * sh, {0, 0, 0, 0});
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < w; ++x) {
      auto& acc = wide[static_cast<std::size_t>(y) * w + x];
      for (const auto& [s, weight] : across[static_cast<std::size_t>(x)]) {
        const auto& p = in[static_cast<std::size_t>(y) * sw + s];
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * weight;
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch);
    for (int x = 0; x < w; ++x) {
      std::array<float, 4> acc{0, 0, 0, 0};
      for (const auto& [s, weight] : down[static_cast<std::size_t>(y)]) {
        const auto& p = wide[static_cast<std::size_t>(s) * w + x];
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * weight;
      }
      // The alpha sum can drift slightly past 0..1 through float rounding, so it is clamped.
      const float a = std::clamp(acc[3], 0.0f, 1.0f);
      const auto channel = [a](float premultiplied) {
        // Dividing by alpha undoes the premultiplication. A fully transparent result is stored as
        // black.
        return a > 0 ? static_cast<Uint32>(std::lround(std::clamp(premultiplied / a, 0.0f, 255.0f))) : 0u;
      };
      row[x] = (static_cast<Uint32>(std::lround(a * 255.0f)) << 24) | (channel(acc[0]) << 16) | (channel(acc[1]) << 8) |
               channel(acc[2]);
    }
  }
  return out;
}

}  // namespace veltrix::ui
