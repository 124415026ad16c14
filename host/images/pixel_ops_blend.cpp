// The blend families of PixelOpsService. Each mode is one small function of
// two bytes; the loops are written once, over 16-bit arithmetic that the
// compiler turns into vector code.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "host/pixel_ops.h"

namespace lm::host::pixelops {
namespace {

// a x b / 255 rounded to nearest, exact for bytes.
inline uint16_t Mul(uint16_t a, uint16_t b) {
  const uint16_t t = uint16_t(a * b + 128);
  return uint16_t((t + (t >> 8)) >> 8);
}

// trunc(m / 255) for 0 <= m <= 65025 (exact over that range): the high half
// of a 16-bit product and a shift, two vector instructions.
inline uint16_t Div255(uint16_t m) { return uint16_t(uint16_t((uint32_t(m) * 0x8081u) >> 16) >> 7); }

// p + trunc(w x (n - p) / 255).
inline uint8_t Mix(uint16_t p, uint16_t n, uint16_t w) {
  const bool up = n >= p;
  const uint16_t q = Div255(uint16_t(w * uint16_t(up ? n - p : p - n)));
  return uint8_t(up ? p + q : p - q);
}

struct Normal {
  static uint16_t Of(uint16_t, uint16_t b) { return b; }
};
struct Multiply {
  static uint16_t Of(uint16_t a, uint16_t b) { return Mul(a, b); }
};
struct Screen {
  static uint16_t Of(uint16_t a, uint16_t b) { return uint16_t(255 - Mul(uint16_t(255 - a), uint16_t(255 - b))); }
};
struct Overlay {
  static uint16_t Of(uint16_t a, uint16_t b) {
    return a < 128 ? Mul(uint16_t(2 * a), b) : uint16_t(255 - Mul(uint16_t(2 * (255 - a)), uint16_t(255 - b)));
  }
};
struct HardLight {
  static uint16_t Of(uint16_t a, uint16_t b) { return Overlay::Of(b, a); }
};
struct SoftLight {
  static uint16_t Of(uint16_t a, uint16_t b) {
    // a x (255 - 2b) + 510 b = 255 a + 2 b (255 - a) is never negative.
    const int32_t n = int32_t(a) * (int32_t(a) * (255 - 2 * int32_t(b)) + 510 * int32_t(b));
    return uint16_t((n + 32512) / 65025);
  }
};
struct Darken {
  static uint16_t Of(uint16_t a, uint16_t b) { return a < b ? a : b; }
};
struct Lighten {
  static uint16_t Of(uint16_t a, uint16_t b) { return a > b ? a : b; }
};
struct Difference {
  static uint16_t Of(uint16_t a, uint16_t b) { return a > b ? uint16_t(a - b) : uint16_t(b - a); }
};

// The loops are built for AVX2 as well as the baseline, chosen at load: the
// 16-bit arithmetic runs twice as wide.
#define LM_PIXEL_CLONES __attribute__((target_clones("avx2", "default")))
// g++ 12 takes the address of a cloned function for the address of a local
// (its resolver's) and warns; the address is the dispatched function's.
#pragma GCC diagnostic ignored "-Wdangling-pointer"

template <typename Mode>
LM_PIXEL_CLONES void OpacityRows(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                                 uint8_t* destination, int32_t destinationRowBytes, uint8_t opacity, uint8_t value) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = Mix(s[c], Mode::Of(s[c], value), opacity);
  }
}

// Masked rows go by whole blocks, which the compiler turns into vector code
// of its full width: blocks of 32 bytes, or of 16 or 8 for the narrower
// rows a dab cut by the tile grid leaves. A row's last bytes are the last
// whole block of the row, worked out first (the destination may be the
// source, which the blocks in front of it then overwrite) and copied into
// the row after them: odd widths cost no byte-at-a-time tail, and no
// narrow copy is read back at once by a wide load (which stalls it). Rows
// narrower than the smallest block go byte by byte.
template <typename Mode, int32_t Block>
inline void MaskedBlockRow(int32_t columns, const uint8_t* s, const uint8_t* m, uint8_t* d, uint8_t value) {
  const int32_t whole = columns - columns % Block;
  if (whole == columns) {
    for (int32_t c = 0; c < columns; ++c) d[c] = Mix(s[c], Mode::Of(s[c], value), m[c]);
    return;
  }
  const uint8_t* lastSource = s + columns - Block;
  const uint8_t* lastMask = m + columns - Block;
  uint8_t last[Block];
  for (int32_t c = 0; c < Block; ++c) last[c] = Mix(lastSource[c], Mode::Of(lastSource[c], value), lastMask[c]);
  for (int32_t b = 0; b < whole; b += Block) {
    for (int32_t c = b; c < b + Block; ++c) d[c] = Mix(s[c], Mode::Of(s[c], value), m[c]);
  }
  std::memcpy(d + columns - Block, last, Block);
}

template <typename Mode>
inline void MaskedRow(int32_t columns, const uint8_t* s, const uint8_t* m, uint8_t* d, uint8_t value) {
  if (columns >= 32) {
    MaskedBlockRow<Mode, 32>(columns, s, m, d, value);
  } else if (columns >= 16) {
    MaskedBlockRow<Mode, 16>(columns, s, m, d, value);
  } else if (columns >= 8) {
    MaskedBlockRow<Mode, 8>(columns, s, m, d, value);
  } else {
    for (int32_t c = 0; c < columns; ++c) d[c] = Mix(s[c], Mode::Of(s[c], value), m[c]);
  }
}

template <typename Mode>
LM_PIXEL_CLONES void MaskedRows(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                                const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination,
                                int32_t destinationRowBytes, uint8_t value) {
  for (int32_t r = 0; r < rows; ++r) {
    MaskedRow<Mode>(columns, source + intptr_t(r) * sourceRowBytes, mask + intptr_t(r) * maskRowBytes,
                    destination + intptr_t(r) * destinationRowBytes, value);
  }
}

#if defined(__x86_64__)
// Normal's mix of 32 bytes p towards v by the weights w, in byte lanes:
// |v - p| and the direction from two saturating subtractions, only the
// product and its division by 255 in 16-bit lanes (the same Div255), and
// the step added or taken away bytewise. A dab is laid in this mode more
// than in any other, and the 16-bit form spends twice the instructions on
// the difference and the direction.
// The mask's weights of a block, widened once for every plane they mix.
struct Weights32 {
  __m256i low, high;
};
__attribute__((target("avx2"))) inline Weights32 Widen(__m256i w) {
  const __m256i zero = _mm256_setzero_si256();
  return {_mm256_unpacklo_epi8(w, zero), _mm256_unpackhi_epi8(w, zero)};
}

__attribute__((target("avx2"))) inline __m256i NormalMix32(__m256i p, const Weights32& w, __m256i v) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i rise = _mm256_subs_epu8(v, p), fall = _mm256_subs_epu8(p, v);
  const __m256i difference = _mm256_or_si256(rise, fall);
  const __m256i rising = _mm256_cmpeq_epi8(fall, zero);
  const __m256i k = _mm256_set1_epi16(int16_t(0x8081));
  const __m256i low = _mm256_mullo_epi16(_mm256_unpacklo_epi8(difference, zero), w.low);
  const __m256i high = _mm256_mullo_epi16(_mm256_unpackhi_epi8(difference, zero), w.high);
  const __m256i step = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(low, k), 7),
                                           _mm256_srli_epi16(_mm256_mulhi_epu16(high, k), 7));
  return _mm256_blendv_epi8(_mm256_sub_epi8(p, step), _mm256_add_epi8(p, step), rising);
}
__attribute__((target("avx2"))) inline __m256i NormalMix32(__m256i p, __m256i w, __m256i v) {
  return NormalMix32(p, Widen(w), v);
}

// The same for 16 bytes (of which the caller may keep 8), in the low half.
__attribute__((target("avx2"))) inline __m128i NormalMix16(__m128i p, __m128i w, __m128i v) {
  return _mm256_castsi256_si128(
      NormalMix32(_mm256_zextsi128_si256(p), _mm256_zextsi128_si256(w), _mm256_zextsi128_si256(v)));
}

__attribute__((target("avx2"))) inline __m128i Load16(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
__attribute__((target("avx2"))) inline __m128i Load8(const uint8_t* at) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
}

__attribute__((target("avx2"))) inline __m256i Load32(const uint8_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}
__attribute__((target("avx2"))) inline void Store32(uint8_t* at, __m256i bytes) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), bytes);
}

// A row goes by NormalMix32 (or, narrower than 32 bytes, by NormalMix16
// over 16 or 8 bytes), its last block worked out first as MaskedBlockRow
// does; a row narrower than 8 bytes byte by byte.
__attribute__((target("avx2"))) inline void NormalRowAvx2(int32_t columns, const uint8_t* s, const uint8_t* m,
                                                          uint8_t* d, uint8_t value) {
  const __m128i v16 = _mm_set1_epi8(char(value));
  if (columns < 8) {
    MaskedRow<Normal>(columns, s, m, d, value);
  } else if (columns < 16) {
    const int32_t last = columns - 8;
    const __m128i tail = NormalMix16(Load8(s + last), Load8(m + last), v16);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), NormalMix16(Load8(s), Load8(m), v16));
    if (columns != 8) _mm_storel_epi64(reinterpret_cast<__m128i*>(d + last), tail);
  } else if (columns < 32) {
    const int32_t last = columns - 16;
    const __m128i tail = NormalMix16(Load16(s + last), Load16(m + last), v16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), NormalMix16(Load16(s), Load16(m), v16));
    if (columns != 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + last), tail);
  } else {
    const __m256i v = _mm256_set1_epi8(char(value));
    const int32_t last = columns - 32;
    const __m256i tail = NormalMix32(Load32(s + last), Load32(m + last), v);
    for (int32_t c = 0; c + 32 <= columns; c += 32) Store32(d + c, NormalMix32(Load32(s + c), Load32(m + c), v));
    if (columns % 32 != 0) Store32(d + last, tail);
  }
}

__attribute__((target("avx2"))) void NormalMaskedRowsAvx2(int32_t rows, int32_t columns, const uint8_t* source,
                                                          int32_t sourceRowBytes, const uint8_t* mask,
                                                          int32_t maskRowBytes, uint8_t* destination,
                                                          int32_t destinationRowBytes, uint8_t value) {
  for (int32_t r = 0; r < rows; ++r) {
    NormalRowAvx2(columns, source + intptr_t(r) * sourceRowBytes, mask + intptr_t(r) * maskRowBytes,
                  destination + intptr_t(r) * destinationRowBytes, value);
  }
}

// Planes go through the mask a few at a time, row by row: in rows of 32
// bytes or more each block of the mask is loaded and widened once and
// mixes the block of every plane of the group (the blocks of the planes
// are independent loads, in flight together); every plane's last block is
// worked out before any of its row is stored. Narrower rows go plane by
// plane, as one plane's do. The source rows a few ahead are fetched
// meanwhile: a rectangle's rows lie a plane's width apart, which the
// processor's own fetching does not follow, and a dab moving along a
// stroke touches new cache lines in every plane and every row.
constexpr int32_t kPlanesAPass = 4;
constexpr int32_t kFetchAhead = 6;

// A row 4 to 7 bytes wide (the sliver a dab leaves at a tile's edge) of up
// to four planes in one mix: each plane's first and last 4 bytes, which
// overlap, side by side in one register, all read before any is stored
// (the overlapping bytes come out the same from both).
__attribute__((target("avx2"))) inline void NormalNarrowRowAvx2(int32_t columns, const uint8_t* const* s,
                                                                uint8_t* const* d, const PixelPlane* planes,
                                                                int32_t count, const uint8_t* m) {
  const int32_t last = columns - 4;
  const auto word = [](const uint8_t* at) {
    uint32_t w;
    std::memcpy(&w, at, 4);
    return int32_t(w);
  };
  int32_t bytes[8] = {}, values[8] = {};
  for (int32_t k = 0; k < count; ++k) {
    bytes[2 * k] = word(s[k]);
    bytes[2 * k + 1] = word(s[k] + last);
    values[2 * k] = values[2 * k + 1] = int32_t(uint32_t(planes[k].value) * 0x01010101u);
  }
  const int32_t head = word(m), tail = word(m + last);
  const __m256i weights = _mm256_setr_epi32(head, tail, head, tail, head, tail, head, tail);
  const __m256i mixed = NormalMix32(
      _mm256_setr_epi32(bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]), weights,
      _mm256_setr_epi32(values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes), mixed);
  for (int32_t k = 0; k < count; ++k) {
    std::memcpy(d[k], &bytes[2 * k], 4);
    std::memcpy(d[k] + last, &bytes[2 * k + 1], 4);
  }
}

__attribute__((target("avx2"))) void NormalPlanesRowAvx2(int32_t columns, const PixelPlane* planes, int32_t count,
                                                         intptr_t row, const uint8_t* m) {
  const uint8_t* s[kPlanesAPass];
  uint8_t* d[kPlanesAPass];
  for (int32_t k = 0; k < count; ++k) {
    s[k] = planes[k].source + row * planes[k].sourceRowBytes;
    d[k] = planes[k].destination + row * planes[k].destinationRowBytes;
  }
  if (columns >= 4 && columns < 8) {
    NormalNarrowRowAvx2(columns, s, d, planes, count, m);
    return;
  }
  if (columns < 32) {
    for (int32_t k = 0; k < count; ++k) NormalRowAvx2(columns, s[k], m, d[k], planes[k].value);
    return;
  }
  __m256i v[kPlanesAPass], tail[kPlanesAPass];
  const int32_t last = columns - 32;
  const Weights32 lastWeights = Widen(Load32(m + last));
  for (int32_t k = 0; k < count; ++k) {
    v[k] = _mm256_set1_epi8(char(planes[k].value));
    tail[k] = NormalMix32(Load32(s[k] + last), lastWeights, v[k]);
  }
  for (int32_t c = 0; c + 32 <= columns; c += 32) {
    const Weights32 w = Widen(Load32(m + c));
    for (int32_t k = 0; k < count; ++k) Store32(d[k] + c, NormalMix32(Load32(s[k] + c), w, v[k]));
  }
  if (columns % 32 != 0) {
    for (int32_t k = 0; k < count; ++k) Store32(d[k] + last, tail[k]);
  }
}

__attribute__((target("avx2"))) void NormalMaskedPlanesAvx2(int32_t rows, int32_t columns, const PixelPlane* planes,
                                                            int32_t count, const uint8_t* mask, int32_t maskRowBytes) {
  for (int32_t first = 0; first < count; first += kPlanesAPass) {
    const int32_t group = std::min(kPlanesAPass, count - first);
    for (int32_t r = 0; r < rows; ++r) {
      if (r + kFetchAhead < rows) {
        for (int32_t k = first; k < first + group; ++k) {
          const uint8_t* ahead = planes[k].source + intptr_t(r + kFetchAhead) * planes[k].sourceRowBytes;
          for (int32_t c = 0; c < columns; c += 64) _mm_prefetch(reinterpret_cast<const char*>(ahead + c), _MM_HINT_T0);
          _mm_prefetch(reinterpret_cast<const char*>(ahead + columns - 1), _MM_HINT_T0);
        }
      }
      NormalPlanesRowAvx2(columns, planes + first, group, r, mask + intptr_t(r) * maskRowBytes);
    }
  }
}
#endif

void NormalMaskedRows(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, const uint8_t* mask,
                      int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes, uint8_t value) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2)
    return NormalMaskedRowsAvx2(rows, columns, source, sourceRowBytes, mask, maskRowBytes, destination,
                                destinationRowBytes, value);
#endif
  MaskedRows<Normal>(rows, columns, source, sourceRowBytes, mask, maskRowBytes, destination, destinationRowBytes,
                     value);
}

// Without AVX2 the planes go row by row, each row's mask read while it is
// fresh for the next plane.
void NormalMaskedPlanes(int32_t rows, int32_t columns, const PixelPlane* planes, int32_t count, const uint8_t* mask,
                        int32_t maskRowBytes) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return NormalMaskedPlanesAvx2(rows, columns, planes, count, mask, maskRowBytes);
#endif
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t k = 0; k < count; ++k) {
      const PixelPlane& p = planes[k];
      MaskedRows<Normal>(1, columns, p.source + intptr_t(r) * p.sourceRowBytes, 0, mask + intptr_t(r) * maskRowBytes, 0,
                         p.destination + intptr_t(r) * p.destinationRowBytes, 0, p.value);
    }
  }
}

LM_PIXEL_CLONES void PatternMaskedRows(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes,
                                       const uint8_t* mask, int32_t maskRowBytes, uint8_t* destination,
                                       int32_t destinationRowBytes, const uint8_t* pattern, int32_t patternRowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    const uint8_t* m = mask + intptr_t(r) * maskRowBytes;
    const uint8_t* p = pattern + intptr_t(r) * patternRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = Mix(s[c], p[c], m[c]);
  }
}

// A 32-bit mix of the seed, the image word and the position (a
// multiply-xorshift hash), reduced to 0..254.
inline uint8_t Noise(uint32_t key, int32_t x, int32_t y) {
  uint32_t h = key ^ (uint32_t(x) * 0x9E3779B1u) ^ (uint32_t(y) * 0x85EBCA77u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return uint8_t(h % 255);
}

inline uint32_t NoiseKey(uint32_t seed, uint32_t imageWord) { return seed * 0x27D4EB2Fu ^ imageWord; }

void DissolveOpacity(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, uint8_t* destination,
                     int32_t destinationRowBytes, uint8_t opacity, uint8_t value, uint32_t seed, int32_t left,
                     int32_t top, uint32_t imageWord) {
  const uint32_t key = NoiseKey(seed, imageWord);
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = Noise(key, left + c, top + r) < opacity ? value : s[c];
  }
}

void DissolveMasked(int32_t rows, int32_t columns, const uint8_t* source, int32_t sourceRowBytes, const uint8_t* mask,
                    int32_t maskRowBytes, uint8_t* destination, int32_t destinationRowBytes, uint8_t value,
                    uint32_t seed, int32_t left, int32_t top, uint32_t imageWord) {
  const uint32_t key = NoiseKey(seed, imageWord);
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = source + intptr_t(r) * sourceRowBytes;
    const uint8_t* m = mask + intptr_t(r) * maskRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = Noise(key, left + c, top + r) < m[c] ? value : s[c];
  }
}

template <typename Mode>
constexpr PixelBlendOpacity kOpacity = &OpacityRows<Mode>;
template <typename Mode>
constexpr PixelBlendMasked kMasked = &MaskedRows<Mode>;
template <>
constexpr PixelBlendMasked kMasked<Normal> = &NormalMaskedRows;

}  // namespace

uint8_t BlendByte(Blend mode, uint8_t a, uint8_t b) {
  switch (mode) {
    case Blend::kNormal: return uint8_t(Normal::Of(a, b));
    case Blend::kMultiply: return uint8_t(Multiply::Of(a, b));
    case Blend::kScreen: return uint8_t(Screen::Of(a, b));
    case Blend::kOverlay: return uint8_t(Overlay::Of(a, b));
    case Blend::kSoftLight: return uint8_t(SoftLight::Of(a, b));
    case Blend::kHardLight: return uint8_t(HardLight::Of(a, b));
    case Blend::kDarken: return uint8_t(Darken::Of(a, b));
    case Blend::kLighten: return uint8_t(Lighten::Of(a, b));
    case Blend::kDifference: return uint8_t(Difference::Of(a, b));
  }
  return a;
}

uint8_t MixByte(uint8_t p, uint8_t n, uint8_t w) { return Mix(p, n, w); }

uint8_t DissolveNoise(uint32_t seed, uint32_t imageWord, int32_t x, int32_t y) {
  return Noise(NoiseKey(seed, imageWord), x, y);
}

PixelBlendOpacity OpacityKernel(Blend mode) {
  switch (mode) {
    case Blend::kNormal: return kOpacity<Normal>;
    case Blend::kMultiply: return kOpacity<Multiply>;
    case Blend::kScreen: return kOpacity<Screen>;
    case Blend::kOverlay: return kOpacity<Overlay>;
    case Blend::kSoftLight: return kOpacity<SoftLight>;
    case Blend::kHardLight: return kOpacity<HardLight>;
    case Blend::kDarken: return kOpacity<Darken>;
    case Blend::kLighten: return kOpacity<Lighten>;
    case Blend::kDifference: return kOpacity<Difference>;
  }
  return nullptr;
}

PixelBlendMasked MaskedKernel(Blend mode) {
  switch (mode) {
    case Blend::kNormal: return kMasked<Normal>;
    case Blend::kMultiply: return kMasked<Multiply>;
    case Blend::kScreen: return kMasked<Screen>;
    case Blend::kOverlay: return kMasked<Overlay>;
    case Blend::kSoftLight: return kMasked<SoftLight>;
    case Blend::kHardLight: return kMasked<HardLight>;
    case Blend::kDarken: return kMasked<Darken>;
    case Blend::kLighten: return kMasked<Lighten>;
    case Blend::kDifference: return kMasked<Difference>;
  }
  return nullptr;
}

void FillBlendMembers(PixelOpsService& s) {
  s.NormalOpacity = kOpacity<Normal>;
  s.NormalMasked = kMasked<Normal>;
  s.DissolveOpacity = &DissolveOpacity;
  s.DissolveMasked = &DissolveMasked;
  s.MultiplyOpacity = kOpacity<Multiply>;
  s.MultiplyMasked = kMasked<Multiply>;
  s.ScreenOpacity = kOpacity<Screen>;
  s.ScreenMasked = kMasked<Screen>;
  s.OverlayOpacity = kOpacity<Overlay>;
  s.OverlayMasked = kMasked<Overlay>;
  s.SoftLightOpacity = kOpacity<SoftLight>;
  s.SoftLightMasked = kMasked<SoftLight>;
  s.HardLightOpacity = kOpacity<HardLight>;
  s.HardLightMasked = kMasked<HardLight>;
  s.DarkenOpacity = kOpacity<Darken>;
  s.DarkenMasked = kMasked<Darken>;
  s.LightenOpacity = kOpacity<Lighten>;
  s.LightenMasked = kMasked<Lighten>;
  s.DifferenceOpacity = kOpacity<Difference>;
  s.DifferenceMasked = kMasked<Difference>;
  s.NormalPatternMasked = &PatternMaskedRows;
  s.NormalMaskedPlanes = &NormalMaskedPlanes;
}

}  // namespace lm::host::pixelops
