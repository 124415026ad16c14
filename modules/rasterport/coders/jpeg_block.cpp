#include "coders/jpeg_block.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "coders/jpeg_instructions.h"

namespace lm::rasterport::jpeg {

namespace {

constexpr std::array<uint8_t, 64> kZigzagOrder = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                                  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                                  35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                                  58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// kZigzagBits[j][b]: the zig-zag positions, as bits, of the natural
// positions 8j..8j+7 whose bits are set in b.
constexpr std::array<std::array<uint64_t, 256>, 8> MakeZigzagBits() {
  int position[64] = {};
  for (int k = 0; k < 64; ++k) position[kZigzagOrder[size_t(k)]] = k;
  std::array<std::array<uint64_t, 256>, 8> bits{};
  for (int j = 0; j < 8; ++j)
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if (b >> i & 1) bits[size_t(j)][size_t(b)] |= uint64_t(1) << position[8 * j + i];
  return bits;
}
constexpr std::array<std::array<uint64_t, 256>, 8> kZigzagBits = MakeZigzagBits();

}  // namespace

const std::array<uint8_t, 64> kZigzagToNatural = kZigzagOrder;

uint64_t NonzeroBits(const int16_t values[64]) {
  uint64_t mask = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (int k = 0; k < 64; k += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + k + 8));
    const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
    mask |= uint64_t(uint16_t(~_mm_movemask_epi8(zeros))) << k;
  }
#else
  for (int k = 0; k < 64; ++k) mask |= uint64_t(values[k] != 0) << k;
#endif
  return mask;
}

uint64_t ZigzagMask(uint64_t naturalMask) {
  uint64_t mask = 0;
  for (size_t j = 0; j < 8; ++j) mask |= kZigzagBits[j][(naturalMask >> (8 * j)) & 0xFF];
  return mask;
}

const std::array<int32_t, 64> kLuminanceBase = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                                14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                                18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                                49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

const std::array<int32_t, 64> kChrominanceBase = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                                  24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                                  99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

void JpegQuantTable::SetBase(const std::array<int32_t, 64>& values) {
  for (int i = 0; i < 64; ++i) steps_[i] = float(values[i]);
}

void JpegQuantTable::Scale(uint32_t level) {
  const float factor = float(level) / 100.0f;
  for (float& step : steps_) {
    const float s = step * factor;
    step = s <= 1.0f ? 1.0f : float(int32_t(s));
  }
}

void JpegQuantTable::AppendDqt(std::vector<uint8_t>& out) const {
  out.push_back(id_);
  for (int k = 0; k < 64; ++k) out.push_back(uint8_t(int32_t(steps_[kZigzagToNatural[k]])));
}

uint32_t QualityLevel(float quality) {
  const double q = std::clamp(double(quality), 0.0, 1.0);
  return uint32_t(100.0 - 100.0 * q);
}

namespace {

// 0.35355339 / (sqrt(2) cos(k pi / 16)), with 0.35355339 for k = 0: brings
// each pass of the flow graph to the orthonormal scale.
constexpr float kForwardScale[8] = {0.35355339f, 0.254897789f, 0.27059805f,  0.300672443f,
                                    0.35355339f, 0.449988111f, 0.653281482f, 1.281457724f};

// One line of the flow graph, `stride` apart: a line of floats, or (with
// vectors) eight lines at once, one in each lane, by the same operations in
// the same order and so to the same values.
template <class T>
[[gnu::always_inline]] inline void Forward8(T* d, int stride) {
  const T tmp0 = d[0] + d[7 * stride], tmp7 = d[0] - d[7 * stride];
  const T tmp1 = d[stride] + d[6 * stride], tmp6 = d[stride] - d[6 * stride];
  const T tmp2 = d[2 * stride] + d[5 * stride], tmp5 = d[2 * stride] - d[5 * stride];
  const T tmp3 = d[3 * stride] + d[4 * stride], tmp4 = d[3 * stride] - d[4 * stride];
  // Even part.
  const T e10 = tmp0 + tmp3, e13 = tmp0 - tmp3, e11 = tmp1 + tmp2, e12 = tmp1 - tmp2;
  const T z1 = (e12 + e13) * 0.707106781f;
  T out[8];
  out[0] = e10 + e11;
  out[4] = e10 - e11;
  out[2] = e13 + z1;
  out[6] = e13 - z1;
  // Odd part.
  const T o10 = tmp4 + tmp5, o11 = tmp5 + tmp6, o12 = tmp6 + tmp7;
  const T z5 = (o10 - o12) * 0.382683433f;
  const T z2 = 0.5411961f * o10 + z5;
  const T z4 = 1.306562965f * o12 + z5;
  const T z3 = o11 * 0.707106781f;
  const T z11 = tmp7 + z3, z13 = tmp7 - z3;
  out[5] = z13 + z2;
  out[3] = z13 - z2;
  out[1] = z11 + z4;
  out[7] = z11 - z4;
  for (int k = 0; k < 8; ++k) d[k * stride] = out[k] * kForwardScale[k];
}

[[gnu::always_inline]] inline void ForwardDctRows(float block[64]) {
  for (int r = 0; r < 8; ++r) Forward8(block + 8 * r, 1);
  for (int c = 0; c < 8; ++c) Forward8(block + c, 8);
}

constexpr float C1 = 0.49039264f, C2 = 0.461939766f, C3 = 0.415734806f, C4 = 0.35355339f, C5 = 0.277785116f,
                C6 = 0.191341716f, C7 = 0.097545161f;

// f(x) = sum over u of c(u)/2 F(u) cos((2x + 1) u pi / 16), split into the
// even and the odd frequencies; on floats, or (with vectors) on eight lines
// at once by the same operations in the same order.
template <class T>
[[gnu::always_inline]] inline void Inverse8(T* d, int stride) {
  const T F0 = d[0], F1 = d[stride], F2 = d[2 * stride], F3 = d[3 * stride];
  const T F4 = d[4 * stride], F5 = d[5 * stride], F6 = d[6 * stride], F7 = d[7 * stride];
  const T p0 = C4 * (F0 + F4), p1 = C4 * (F0 - F4);
  const T q0 = C2 * F2 + C6 * F6, q1 = C6 * F2 - C2 * F6;
  const T a0 = p0 + q0, a3 = p0 - q0, a1 = p1 + q1, a2 = p1 - q1;
  const T b0 = C1 * F1 + C3 * F3 + C5 * F5 + C7 * F7;
  const T b1 = C3 * F1 - C7 * F3 - C1 * F5 - C5 * F7;
  const T b2 = C5 * F1 - C1 * F3 + C7 * F5 + C3 * F7;
  const T b3 = C7 * F1 - C5 * F3 + C3 * F5 - C1 * F7;
  d[0] = a0 + b0;
  d[7 * stride] = a0 - b0;
  d[stride] = a1 + b1;
  d[6 * stride] = a1 - b1;
  d[2 * stride] = a2 + b2;
  d[5 * stride] = a2 - b2;
  d[3 * stride] = a3 + b3;
  d[4 * stride] = a3 - b3;
}

// The mask that wraps a position at the tile's size in a component of
// divisor `div` (planes are a power of two wide and high); divisors are 1 or
// 2, which the common case takes without a division.
inline uint32_t TileMask(uint8_t div) {
  return (div == 1 ? kTileSize : div == 2 ? kTileSize / 2 : kTileSize / div) - 1;
}

// Plane index of component sample (px, py): planes hold one tile, so
// positions wrap at the tile's size in the component.
inline uint32_t PlaneIndex(const ComponentCursor& cursor, uint32_t px, uint32_t py) {
  return (py & TileMask(cursor.vDiv)) * kTileSize + (px & TileMask(cursor.hDiv));
}

}  // namespace

void ForwardDct(float block[64]) { ForwardDctRows(block); }

void InverseDct(float block[64]) {
  for (int r = 0; r < 8; ++r) Inverse8(block + 8 * r, 1);
  for (int c = 0; c < 8; ++c) Inverse8(block + c, 8);
}

namespace {

// The block's samples less 128. Blocks that cross the component's right or
// bottom edge repeat its last column and row.
[[gnu::always_inline]] inline void GatherBlock(const ComponentPlane& plane, uint32_t x, uint32_t y, float block[64]) {
  const ComponentCursor& cursor = *plane.cursor;
  const uint32_t columnMask = TileMask(cursor.hDiv), rowMask = TileMask(cursor.vDiv);
  uint32_t columns[8];
  for (uint32_t c = 0; c < 8; ++c) columns[c] = std::min(x + c, plane.width - 1) & columnMask;
  for (uint32_t r = 0; r < 8; ++r) {
    const uint32_t py = std::min(y + r, plane.height - 1);
    const float* row = cursor.plane + (py & rowMask) * kTileSize;
    for (uint32_t c = 0; c < 8; ++c) block[r * 8 + c] = row[columns[c]] - 128.0f;
  }
}

// Natural order, in a straight loop the compiler turns into vector code,
// rounding as Quantise does; answers the zig-zag nonzero mask.
[[gnu::always_inline]] inline uint64_t QuantiseBlock(const float block[64], const JpegQuantTable& table, bool optimized,
                                                     int16_t natural[64]) {
  const float* steps = table.steps();
  for (int n = 0; n < 64; ++n) {
    const float q = block[n] / steps[n];
    const int32_t i = int32_t(q);
    const float rest = q - float(i);
    int32_t v = i + int32_t((i >= 2) & (rest >= 0.5f)) - int32_t((i <= -2) & (-rest >= 0.5f));
    v = (optimized & ((v == 1) | (v == -1))) ? 0 : v;
    // Eight-bit samples keep every value in range; a strong smoothing filter
    // can push samples outside 0..255, and the codes only reach 11 bits (the
    // DC keeps -1024).
    natural[n] = int16_t(std::clamp(v, n == 0 ? -1024 : -1023, 1023));
  }
  return ZigzagMask(NonzeroBits(natural));
}

#if defined(__x86_64__) || defined(__i386__)

// Rows become columns.
LM_JPEG_AVX2 inline void Transpose8(__m256 m[8]) {
  const __m256 t0 = _mm256_unpacklo_ps(m[0], m[1]), t1 = _mm256_unpackhi_ps(m[0], m[1]);
  const __m256 t2 = _mm256_unpacklo_ps(m[2], m[3]), t3 = _mm256_unpackhi_ps(m[2], m[3]);
  const __m256 t4 = _mm256_unpacklo_ps(m[4], m[5]), t5 = _mm256_unpackhi_ps(m[4], m[5]);
  const __m256 t6 = _mm256_unpacklo_ps(m[6], m[7]), t7 = _mm256_unpackhi_ps(m[6], m[7]);
  const __m256 s0 = _mm256_shuffle_ps(t0, t2, 0x44), s1 = _mm256_shuffle_ps(t0, t2, 0xEE);
  const __m256 s2 = _mm256_shuffle_ps(t1, t3, 0x44), s3 = _mm256_shuffle_ps(t1, t3, 0xEE);
  const __m256 s4 = _mm256_shuffle_ps(t4, t6, 0x44), s5 = _mm256_shuffle_ps(t4, t6, 0xEE);
  const __m256 s6 = _mm256_shuffle_ps(t5, t7, 0x44), s7 = _mm256_shuffle_ps(t5, t7, 0xEE);
  m[0] = _mm256_permute2f128_ps(s0, s4, 0x20);
  m[1] = _mm256_permute2f128_ps(s1, s5, 0x20);
  m[2] = _mm256_permute2f128_ps(s2, s6, 0x20);
  m[3] = _mm256_permute2f128_ps(s3, s7, 0x20);
  m[4] = _mm256_permute2f128_ps(s0, s4, 0x31);
  m[5] = _mm256_permute2f128_ps(s1, s5, 0x31);
  m[6] = _mm256_permute2f128_ps(s2, s6, 0x31);
  m[7] = _mm256_permute2f128_ps(s3, s7, 0x31);
}

// Byte shuffles that put 64 bytes of natural order, held in two vectors of
// 16-byte lanes L0 L1 and L2 L3, into zig-zag order: zig-zag half h is the
// union of four in-lane shuffles, of L0 L1, L1 L0, L2 L3 and L3 L2 (source s
// at 32 x (4h + s)); a byte another source gives is zeroed (0x80).
constexpr std::array<uint8_t, 256> MakeZigzagShuffles() {
  std::array<uint8_t, 256> shuffles{};
  for (auto& b : shuffles) b = 0x80;
  for (int k = 0; k < 64; ++k) {
    const int n = kZigzagOrder[size_t(k)], lane = (k / 16) % 2, from = n / 16;
    const int s = (from / 2) * 2 + (from % 2 != lane ? 1 : 0);
    shuffles[size_t(32 * (4 * (k / 32) + s) + k % 32)] = uint8_t(n % 16);
  }
  return shuffles;
}
alignas(32) constexpr std::array<uint8_t, 256> kZigzagShuffles = MakeZigzagShuffles();

// QuantiseBlock on the transform's rows (line v holds row v), to the same
// values: the division, truncation, the rounding from two steps on, the
// dropped +-1 (with kOptimized) and the clamp, eight values at a time.
template <bool kOptimized>
LM_JPEG_AVX2 inline uint64_t QuantiseLinesAvx2(const __m256 lines[8], const JpegQuantTable& table,
                                               int16_t natural[64]) {
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i high = _mm256_set1_epi32(1023), low = _mm256_set1_epi32(-1023);
  const __m256 two = _mm256_set1_ps(2.0f), half = _mm256_set1_ps(0.5f), sign = _mm256_set1_ps(-0.0f);
  __m256i rows[8];
  for (int v = 0; v < 8; ++v) {
    const __m256 q = _mm256_div_ps(lines[v], _mm256_loadu_ps(table.steps() + 8 * v));
    // From two steps on, half a step towards q's sign, then truncation: the
    // sum is exact (q is far below 2^22), so the value goes one further
    // exactly when the rest is half a step or more, as Quantise rounds;
    // below two steps q is truncated alone.
    const __m256 far = _mm256_cmp_ps(_mm256_andnot_ps(sign, q), two, _CMP_GE_OQ);
    const __m256 towards = _mm256_and_ps(far, _mm256_or_ps(half, _mm256_and_ps(sign, q)));
    __m256i value = _mm256_cvttps_epi32(_mm256_add_ps(q, towards));
    if constexpr (kOptimized) value = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_abs_epi32(value), one), value);
    value = _mm256_min_epi32(value, high);
    rows[v] = _mm256_max_epi32(
        value, v == 0 ? _mm256_setr_epi32(-1024, -1023, -1023, -1023, -1023, -1023, -1023, -1023) : low);
  }
  __m256i packed[4];
  for (int v = 0; v < 8; v += 2) {
    // The pack interleaves the halves of the two rows; the permute puts them back.
    packed[v / 2] = _mm256_permute4x64_epi64(_mm256_packs_epi32(rows[v], rows[v + 1]), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(natural + 8 * v), packed[v / 2]);
  }
  const __m256i zero = _mm256_setzero_si256();
  __m256i bytes[2];  // 0xFF where natural value 32h + i is zero
  for (int h = 0; h < 2; ++h)
    bytes[h] = _mm256_permute4x64_epi64(
        _mm256_packs_epi16(_mm256_cmpeq_epi16(packed[2 * h], zero), _mm256_cmpeq_epi16(packed[2 * h + 1], zero)), 0xD8);
  // The same bytes in zig-zag order, then their bits.
  const __m256i sources[4] = {bytes[0], _mm256_permute4x64_epi64(bytes[0], 0x4E), bytes[1],
                              _mm256_permute4x64_epi64(bytes[1], 0x4E)};
  uint64_t zeros = 0;
  for (int h = 0; h < 2; ++h) {
    __m256i zigzag = zero;
    for (int s = 0; s < 4; ++s)
      zigzag =
          _mm256_or_si256(zigzag, _mm256_shuffle_epi8(sources[s], _mm256_load_si256(reinterpret_cast<const __m256i*>(
                                                                      kZigzagShuffles.data() + 32 * (4 * h + s)))));
    zeros |= uint64_t(uint32_t(_mm256_movemask_epi8(zigzag))) << (32 * h);
  }
  return ~zeros;
}

template <bool kOptimized>
LM_JPEG_AVX2 uint64_t CodeBlockAvx2(const ComponentPlane& plane, uint32_t x, uint32_t y, const JpegQuantTable& table,
                                    int16_t natural[64]) {
  const ComponentCursor& cursor = *plane.cursor;
  __m256 lines[8];
  if (x + 8 <= plane.width) {
    // The usual block: eight whole samples side by side in every row (a
    // block never crosses a tile, whose sides are multiples of 8).
    const uint32_t column = x & TileMask(cursor.hDiv), rowMask = TileMask(cursor.vDiv);
    for (uint32_t r = 0; r < 8; ++r) {
      const uint32_t py = std::min(y + r, plane.height - 1);
      lines[r] = _mm256_loadu_ps(cursor.plane + (py & rowMask) * kTileSize + column) - _mm256_set1_ps(128.0f);
    }
  } else {
    float samples[64];
    GatherBlock(plane, x, y, samples);
    for (int r = 0; r < 8; ++r) lines[r] = _mm256_loadu_ps(samples + 8 * r);
  }
  // Rows first, as ForwardDct: lane r of line c holds row r's sample c.
  Transpose8(lines);
  Forward8(lines, 1);
  Transpose8(lines);
  Forward8(lines, 1);
  return QuantiseLinesAvx2<kOptimized>(lines, table, natural);
}

#endif

uint64_t CodeBlockBase(const ComponentPlane& plane, uint32_t x, uint32_t y, const JpegQuantTable& table, bool optimized,
                       int16_t natural[64]) {
  float block[64];
  GatherBlock(plane, x, y, block);
  ForwardDctRows(block);
  return QuantiseBlock(block, table, optimized, natural);
}

}  // namespace

uint64_t CodeNaturalBlock(const ComponentPlane& plane, uint32_t x, uint32_t y, const JpegQuantTable& table,
                          bool optimized, int16_t natural[64]) {
#if defined(__x86_64__) || defined(__i386__)
  if (UseAvx2())
    return optimized ? CodeBlockAvx2<true>(plane, x, y, table, natural)
                     : CodeBlockAvx2<false>(plane, x, y, table, natural);
#endif
  return CodeBlockBase(plane, x, y, table, optimized, natural);
}

void ToZigzag(const int16_t natural[64], int16_t* zigzag) {
#pragma GCC unroll 64
  for (int k = 0; k < 64; ++k) zigzag[k] = natural[kZigzagToNatural[k]];
}

void CountNonzero(uint64_t zigzagMask, uint32_t nonzeroCounts[64]) {
  for (; zigzagMask; zigzagMask &= zigzagMask - 1) ++nonzeroCounts[std::countr_zero(zigzagMask)];
}

void CodeBlock(const ComponentPlane& plane, uint32_t x, uint32_t y, const JpegQuantTable& table, bool optimized,
               int16_t* zigzagOut, uint32_t nonzeroCounts[64]) {
  int16_t natural[64];
  const uint64_t mask = CodeNaturalBlock(plane, x, y, table, optimized, natural);
  ToZigzag(natural, zigzagOut);
  if (nonzeroCounts != nullptr) CountNonzero(mask, nonzeroCounts);
}

namespace {

[[gnu::always_inline]] inline void Dequantise(const JpegQuantTable& table, const int16_t* zigzag, float block[64]) {
  for (int k = 0; k < 64; ++k) {
    const int n = kZigzagToNatural[k];
    block[n] = float(zigzag[k]) * table.step(n);
  }
}

#if defined(__x86_64__) || defined(__i386__)

// A block wholly inside the component: rows as InverseDct takes them, eight
// samples stored side by side (a block never crosses a tile).
LM_JPEG_AVX2 void DecodeWholeBlockAvx2(const ComponentPlane& plane, uint32_t x, uint32_t y, const JpegQuantTable& table,
                                       const int16_t* zigzag) {
  const ComponentCursor& cursor = *plane.cursor;
  float block[64];
  Dequantise(table, zigzag, block);
  __m256 lines[8];
  for (int r = 0; r < 8; ++r) lines[r] = _mm256_loadu_ps(block + 8 * r);
  Transpose8(lines);
  Inverse8(lines, 1);
  Transpose8(lines);
  Inverse8(lines, 1);
  float* to = cursor.plane + PlaneIndex(cursor, x, y);
  for (int r = 0; r < 8; ++r) _mm256_storeu_ps(to + size_t(r) * kTileSize, lines[r] + _mm256_set1_ps(128.0f));
}

#endif

}  // namespace

void DecodeBlock(const ComponentPlane& plane, uint32_t x, uint32_t y, const JpegQuantTable& table,
                 const int16_t* zigzag) {
#if defined(__x86_64__) || defined(__i386__)
  if (UseAvx2() && x + 8 <= plane.width && y + 8 <= plane.height)
    return DecodeWholeBlockAvx2(plane, x, y, table, zigzag);
#endif
  const ComponentCursor& cursor = *plane.cursor;
  float block[64];
  Dequantise(table, zigzag, block);
  InverseDct(block);
  for (uint32_t r = 0; r < 8 && y + r < plane.height; ++r)
    for (uint32_t c = 0; c < 8 && x + c < plane.width; ++c)
      cursor.plane[PlaneIndex(cursor, x + c, y + r)] = block[r * 8 + c] + 128.0f;
}

}  // namespace lm::rasterport::jpeg
