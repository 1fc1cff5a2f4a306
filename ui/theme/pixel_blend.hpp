#pragma once

// The per-pixel arithmetic of the rasteriser's compositing, for 32-bit
// targets without alpha whose red, green and blue are whole bytes (the
// window surface). Runs of pixels go through SSE2 four at a time where the
// compiler targets it, and through AVX2 eight at a time (the *_avx2
// functions, for processors that have it: wide()); the scalar loops give the
// same bytes.

#include <SDL.h>

#include <array>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#if defined(__GNUC__) && defined(__x86_64__)
#define VELTRIX_AVX2 1
#include <immintrin.h>
#define VELTRIX_TARGET_AVX2 __attribute__((target("avx2")))
#endif

namespace veltrix::ui::raster::kernels {

// Whether this processor runs the *_avx2 kernels.
inline bool wide() {
#ifdef VELTRIX_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
  return avx2;
#else
  return false;
#endif
}

#ifdef VELTRIX_AVX2
namespace avx2 {

VELTRIX_TARGET_AVX2 inline __m256i div255_16(__m256i x) {
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha in the four 16-bit lanes of its widened channels.
VELTRIX_TARGET_AVX2 inline __m256i alpha_lanes(__m256i widened) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(widened, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

VELTRIX_TARGET_AVX2 inline bool all(__m256i mask) { return _mm256_movemask_epi8(mask) == -1; }

}  // namespace avx2
#endif

// x / 255 rounded down, exact for x up to 65534, in 16-bit steps.
inline Uint16 div255(unsigned x) { return static_cast<Uint16>((x + 1 + (x >> 8)) >> 8); }

// One colour at one alpha (0 to 255) blended over pixels: each colour byte
// becomes (src * alpha + dst * (255 - alpha) + 127) / 255 and the spare byte
// 0. The source's share, src * alpha + 127, is worked out once per byte.
class RunBlender {
 public:
  // byte_of_red etc.: which byte of the pixel, lowest first, holds each channel.
  RunBlender(int byte_of_red, int byte_of_green, int byte_of_blue, int r, int g, int b, int alpha) {
    add_.fill(127);
    keep_.fill(0);
    const std::pair<int, int> channels[] = {{byte_of_red, r}, {byte_of_green, g}, {byte_of_blue, b}};
    for (const auto& [byte, value] : channels) {
      add_[static_cast<std::size_t>(byte)] = static_cast<Uint16>(value * alpha + 127);
      keep_[static_cast<std::size_t>(byte)] = static_cast<Uint16>(255 - alpha);
    }
  }

  Uint32 over(Uint32 d) const {
    Uint32 out = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const unsigned byte = (d >> (8 * k)) & 0xFF;
      out |= static_cast<Uint32>(div255(add_[k] + byte * keep_[k])) << (8 * k);
    }
    return out;
  }

  // Runs of one colour are common (backdrop rows, panels over them): the
  // result for the run's first pixel is reused wherever that value repeats.
  void run(Uint32* px, int n) const {
    if (n <= 0) return;
    const Uint32 first = px[0];
    const Uint32 first_over = over(first);
    int i = 0;
#ifdef __SSE2__
    const __m128i same = _mm_set1_epi32(static_cast<int>(first));
    const __m128i same_over = _mm_set1_epi32(static_cast<int>(first_over));
    const __m128i add = twice(add_);
    const __m128i keep = twice(keep_);
    const __m128i zero = _mm_setzero_si128();
    // Two pixels widened to 16-bit lanes: div255(add + byte * keep).
    const auto blend2 = [&](__m128i v) { return div255_16(_mm_add_epi16(_mm_mullo_epi16(v, keep), add)); };
    for (; i + 4 <= n; i += 4) {
      auto* p = reinterpret_cast<__m128i*>(px + i);
      const __m128i v = _mm_loadu_si128(p);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(v, same)) == 0xFFFF) {
        _mm_storeu_si128(p, same_over);
      } else {
        _mm_storeu_si128(p, _mm_packus_epi16(blend2(_mm_unpacklo_epi8(v, zero)), blend2(_mm_unpackhi_epi8(v, zero))));
      }
    }
#endif
    for (; i < n; ++i) px[i] = px[i] == first ? first_over : over(px[i]);
  }

  // run() through the widest kernel this processor runs.
  void run_widest(Uint32* px, int n) const {
#ifdef VELTRIX_AVX2
    if (wide()) {
      run_avx2(px, n);
      return;
    }
#endif
    run(px, n);
  }

#ifdef VELTRIX_AVX2
  // run() eight pixels at a time.
  VELTRIX_TARGET_AVX2 void run_avx2(Uint32* px, int n) const {
    if (n <= 0) return;
    const Uint32 first = px[0];
    const Uint32 first_over = over(first);
    const __m256i same = _mm256_set1_epi32(static_cast<int>(first));
    const __m256i same_over = _mm256_set1_epi32(static_cast<int>(first_over));
    const __m256i add = four_times(add_);
    const __m256i keep = four_times(keep_);
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      auto* p = reinterpret_cast<__m256i*>(px + i);
      const __m256i v = _mm256_loadu_si256(p);
      if (avx2::all(_mm256_cmpeq_epi32(v, same))) {
        _mm256_storeu_si256(p, same_over);
        continue;
      }
      const __m256i lo = avx2::div255_16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), keep), add));
      const __m256i hi = avx2::div255_16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), keep), add));
      _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) px[i] = px[i] == first ? first_over : over(px[i]);
  }
#endif

 private:
#ifdef VELTRIX_AVX2
  VELTRIX_TARGET_AVX2 static __m256i four_times(const std::array<Uint16, 4>& v) {
    const auto lane = [&v](std::size_t k) { return static_cast<short>(v[k % 4]); };
    return _mm256_setr_epi16(lane(0), lane(1), lane(2), lane(3), lane(4), lane(5), lane(6), lane(7), lane(8), lane(9),
                             lane(10), lane(11), lane(12), lane(13), lane(14), lane(15));
  }
#endif

#ifdef __SSE2__
  static __m128i twice(const std::array<Uint16, 4>& v) {
    return _mm_setr_epi16(static_cast<short>(v[0]), static_cast<short>(v[1]), static_cast<short>(v[2]),
                          static_cast<short>(v[3]), static_cast<short>(v[0]), static_cast<short>(v[1]),
                          static_cast<short>(v[2]), static_cast<short>(v[3]));
  }
  static __m128i div255_16(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
  }
#endif

  std::array<Uint16, 4> add_;   // per byte of a pixel, lowest first
  std::array<Uint16, 4> keep_;  // 255 - alpha; 0 for the spare byte
};

// Sprite rows: an ARGB8888 source over an XRGB8888 target, with the
// arithmetic of SDL's own blitters so that pictures stay as SDL drew them.

// Per-pixel alpha a, as SDL's blend blitter composites on x86-64 machines
// with SSE4.1: transparent pixels leave the target, opaque ones replace its
// colour, the others give (src * a >> 8) + (dst * (255 - a) >> 8) per
// channel.
inline Uint32 sprite_over(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return (s & 0x00FFFFFF) | (d & 0xFF000000);
  Uint32 out = d & 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const Uint32 sc = (s >> shift) & 0xFF;
    const Uint32 dc = (d >> shift) & 0xFF;
    out |= ((sc * a >> 8) + (dc * (255 - a) >> 8)) << shift;
  }
  return out;
}

inline void sprite_row(const Uint32* src, Uint32* dst, int n) {
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Two pixels in 16-bit lanes: (s * a >> 8) + (d * (255 - a) >> 8).
  const auto mix2 = [&](__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_and_si128(s, opaque);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;  // all transparent
    auto* p = reinterpret_cast<__m128i*>(dst + i);
    const __m128i d = _mm_loadu_si128(p);
    const __m128i full_alpha = _mm_cmpeq_epi32(alpha, opaque);
    if (_mm_movemask_epi8(full_alpha) == 0xFFFF) {  // all opaque: the source colour
      _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(s, colour), _mm_and_si128(d, opaque)));
      continue;
    }
    const __m128i mixed = _mm_packus_epi16(mix2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                           mix2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    // Opaque pixels take the source colour (and keep the target's spare byte).
    const __m128i copied = _mm_or_si128(_mm_and_si128(s, colour), _mm_and_si128(d, opaque));
    const __m128i blended = _mm_or_si128(_mm_and_si128(full_alpha, copied), _mm_andnot_si128(full_alpha, mixed));
    // Transparent pixels leave the target as it was.
    _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended)));
  }
#endif
  for (; i < n; ++i) dst[i] = sprite_over(src[i], dst[i]);
}

// The same with a surface alpha m below 255 (SDL's generic blitter): the
// pixel's alpha becomes a * m / 255, the source colour is scaled by it, and
// dst = src' + (255 - a') * dst / 255, every division rounding down.
inline Uint32 sprite_over_faded(Uint32 s, Uint32 d, unsigned m) {
  const unsigned a = div255((s >> 24) * m);
  Uint32 out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned sc = div255(((s >> shift) & 0xFF) * a);
    const unsigned dc = (d >> shift) & 0xFF;
    out |= static_cast<Uint32>(sc + div255((255 - a) * dc)) << shift;
  }
  return out;
}

inline void sprite_row_faded(const Uint32* src, Uint32* dst, int n, unsigned m) {
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha_bits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i fade = _mm_set1_epi16(static_cast<short>(m));
  const __m128i full = _mm_set1_epi16(255);
  const __m128i colour_lanes = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
  const auto div255_16 = [](__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
  };
  const auto mix2 = [&](__m128i s, __m128i d) {
    const __m128i a = div255_16(_mm_mullo_epi16(
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)), fade));
    const __m128i sc = div255_16(_mm_mullo_epi16(s, a));
    const __m128i dc = div255_16(_mm_mullo_epi16(_mm_sub_epi16(full, a), d));
    return _mm_and_si128(_mm_add_epi16(sc, dc), colour_lanes);  // the spare byte ends 0
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // All transparent: the colour stays (SDL would clear the spare byte,
    // which nothing reads).
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha_bits), zero)) == 0xFFFF) continue;
    auto* p = reinterpret_cast<__m128i*>(dst + i);
    const __m128i d = _mm_loadu_si128(p);
    _mm_storeu_si128(p, _mm_packus_epi16(mix2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                         mix2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero))));
  }
#endif
  for (; i < n; ++i) dst[i] = sprite_over_faded(src[i], dst[i], m);
}

#ifdef VELTRIX_AVX2
// sprite_row() eight pixels at a time.
VELTRIX_TARGET_AVX2 inline __m256i sprite_mix_avx2(__m256i s, __m256i d) {
  const __m256i a = avx2::alpha_lanes(s);
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, a), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), 8));
}

VELTRIX_TARGET_AVX2 inline void sprite_row_avx2(const Uint32* src, Uint32* dst, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i alpha = _mm256_and_si256(s, opaque);
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    if (avx2::all(clear)) continue;
    auto* p = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(p);
    const __m256i copied = _mm256_or_si256(_mm256_and_si256(s, colour), _mm256_and_si256(d, opaque));
    const __m256i full_alpha = _mm256_cmpeq_epi32(alpha, opaque);
    if (avx2::all(full_alpha)) {
      _mm256_storeu_si256(p, copied);
      continue;
    }
    const __m256i mixed =
        _mm256_packus_epi16(sprite_mix_avx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                            sprite_mix_avx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
    const __m256i blended = _mm256_blendv_epi8(mixed, copied, full_alpha);
    _mm256_storeu_si256(p, _mm256_blendv_epi8(blended, d, clear));
  }
  for (; i < n; ++i) dst[i] = sprite_over(src[i], dst[i]);
}

// sprite_row_faded() eight pixels at a time.
VELTRIX_TARGET_AVX2 inline __m256i sprite_mix_faded_avx2(__m256i s, __m256i d, __m256i fade) {
  const __m256i a = avx2::div255_16(_mm256_mullo_epi16(avx2::alpha_lanes(s), fade));
  const __m256i sc = avx2::div255_16(_mm256_mullo_epi16(s, a));
  const __m256i dc = avx2::div255_16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), a), d));
  const __m256i colour_lanes = _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0);
  return _mm256_and_si256(_mm256_add_epi16(sc, dc), colour_lanes);  // the spare byte ends 0
}

VELTRIX_TARGET_AVX2 inline void sprite_row_faded_avx2(const Uint32* src, Uint32* dst, int n, unsigned m) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha_bits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i fade = _mm256_set1_epi16(static_cast<short>(m));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if (avx2::all(_mm256_cmpeq_epi32(_mm256_and_si256(s, alpha_bits), zero))) continue;
    auto* p = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(p);
    _mm256_storeu_si256(p, _mm256_packus_epi16(
                               sprite_mix_faded_avx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), fade),
                               sprite_mix_faded_avx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), fade)));
  }
  for (; i < n; ++i) dst[i] = sprite_over_faded(src[i], dst[i], m);
}
#endif

// A sprite row under a surface alpha m (255: none) through the widest
// kernel this processor runs.
inline void sprite_row_widest(const Uint32* src, Uint32* dst, int n, unsigned m) {
#ifdef VELTRIX_AVX2
  if (wide()) {
    if (m == 255) {
      sprite_row_avx2(src, dst, n);
    } else {
      sprite_row_faded_avx2(src, dst, n, m);
    }
    return;
  }
#endif
  if (m == 255) {
    sprite_row(src, dst, n);
  } else {
    sprite_row_faded(src, dst, n, m);
  }
}

}  // namespace veltrix::ui::raster::kernels
