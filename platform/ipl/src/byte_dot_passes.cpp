// The byte dot product passes (byte_dot_passes.h). A kernel is cut into
// groups of four consecutive taps, each held as four signed bytes of one
// 32-bit word; a group of four zero taps (a Gaussian's far tails) is left
// out. One multiply-add of unsigned samples by signed taps adds four
// products into each 32-bit sum, exactly, as a sum never leaves 32 bits.
#include "byte_dot_passes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LM_IPL_BYTE_DOTS 1
#endif

namespace lm::ipl {
namespace {

struct TapGroup {
  int32_t offset;  // of the group's first tap
  int32_t taps;    // four signed bytes, the first tap lowest
};

bool TapsAreBytes(BytePassKernel kernel) {
  if (kernel.taps == nullptr || kernel.tapCount < 1 || kernel.shift < 0 || kernel.shift > 30) return false;
  return std::all_of(kernel.taps, kernel.taps + kernel.tapCount, [](int32_t tap) { return tap >= -128 && tap <= 127; });
}

int32_t GroupCount(int32_t tapCount) { return (tapCount + 3) / 4; }

std::vector<TapGroup> GroupsOf(BytePassKernel kernel) {
  std::vector<TapGroup> groups;
  for (int32_t g = 0; g < GroupCount(kernel.tapCount); ++g) {
    uint32_t packed = 0;
    for (int32_t i = 0; i < 4 && 4 * g + i < kernel.tapCount; ++i)
      packed |= uint32_t(uint8_t(int8_t(kernel.taps[4 * g + i]))) << (8 * i);
    if (packed != 0) groups.push_back({4 * g, int32_t(packed)});
  }
  return groups;
}

intptr_t RoundedTo32(int32_t n) { return (intptr_t(n) + 31) / 32 * 32; }

#ifdef LM_IPL_BYTE_DOTS
#define LM_IPL_BYTE_DOT_TARGET __attribute__((target("avx2,avx512f,avx512bw,avx512vl,avx512vnni")))

// 32 results of the row pass from the padded line at `line`: result x is the
// sum over k of tap k x line[x + k]. Each 32-bit sum takes its four samples
// from a 16-byte load repeated in both halves and spread by one shuffle.
LM_IPL_BYTE_DOT_TARGET void RowThirtyTwo(const uint8_t* line, const TapGroup* groups, size_t groupCount, __m128i shift,
                                         uint8_t* out) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 5, 6,  //
                                          4, 5, 6, 7, 5, 6, 7, 8, 6, 7, 8, 9, 7, 8, 9, 10);
  __m256i sums[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
  for (size_t g = 0; g < groupCount; ++g) {
    const uint8_t* at = line + groups[g].offset;
    const __m256i taps = _mm256_set1_epi32(groups[g].taps);
    for (int a = 0; a < 4; ++a) {
      const __m256i samples =
          _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8 * a)));
      sums[a] = _mm256_dpbusd_epi32(sums[a], _mm256_shuffle_epi8(samples, spread), taps);
    }
  }
  // Sum a holds results 8a to 8a + 7, four in each half: the packs leave
  // them in quarters 0-3, 8-11, 16-19, 24-27 | 4-7, 12-15, 20-23, 28-31,
  // saturating as the clamp to 0..255 does; one permute restores the order.
  for (__m256i& sum : sums) sum = _mm256_sra_epi32(sum, shift);
  const __m256i words01 = _mm256_packs_epi32(sums[0], sums[1]), words23 = _mm256_packs_epi32(sums[2], sums[3]);
  const __m256i bytes = _mm256_packus_epi16(words01, words23);
  const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), ordered);
}

// 32 results of the column pass: result x is the sum over k of tap k x
// rows[k][x]. The four rows of a group are interleaved byte by byte, then
// pair by pair, so that each 32-bit word holds one sample of each.
LM_IPL_BYTE_DOT_TARGET __m256i ColumnThirtyTwo(const uint8_t* rows, intptr_t step, const TapGroup* groups,
                                               size_t groupCount, __m128i shift) {
  __m256i sums[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
  for (size_t g = 0; g < groupCount; ++g) {
    const uint8_t* at = rows + groups[g].offset * step;
    const __m256i r0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i r1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + step));
    const __m256i r2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2 * step));
    const __m256i r3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 3 * step));
    const __m256i low01 = _mm256_unpacklo_epi8(r0, r1), high01 = _mm256_unpackhi_epi8(r0, r1);
    const __m256i low23 = _mm256_unpacklo_epi8(r2, r3), high23 = _mm256_unpackhi_epi8(r2, r3);
    const __m256i taps = _mm256_set1_epi32(groups[g].taps);
    sums[0] = _mm256_dpbusd_epi32(sums[0], _mm256_unpacklo_epi16(low01, low23), taps);
    sums[1] = _mm256_dpbusd_epi32(sums[1], _mm256_unpackhi_epi16(low01, low23), taps);
    sums[2] = _mm256_dpbusd_epi32(sums[2], _mm256_unpacklo_epi16(high01, high23), taps);
    sums[3] = _mm256_dpbusd_epi32(sums[3], _mm256_unpackhi_epi16(high01, high23), taps);
  }
  // Sum m holds samples 4m to 4m + 3 of each half: the packs put each half's
  // sixteen back in order.
  for (__m256i& sum : sums) sum = _mm256_sra_epi32(sum, shift);
  const __m256i words01 = _mm256_packs_epi32(sums[0], sums[1]), words23 = _mm256_packs_epi32(sums[2], sums[3]);
  return _mm256_packus_epi16(words01, words23);
}

LM_IPL_BYTE_DOT_TARGET void ByteRowPass(const ByteSource& source, int32_t sampleCount, intptr_t along,
                                        BytePassKernel across, uint8_t* results, int32_t rowCount) {
  const std::vector<TapGroup> groups = GroupsOf(across);
  const __m128i shift = _mm_cvtsi32_si128(across.shift);
  // The line reaches past its samples as far as the last block's loads.
  std::vector<uint8_t> line(size_t(along + 4 * GroupCount(across.tapCount) + 32), 0);
  const bool inside = source.firstColumn >= 0 && source.firstColumn + sampleCount <= source.width;
  for (int32_t r = 0; r < rowCount; ++r) {
    const uint8_t* row = source.data + intptr_t(std::clamp(source.firstRow + r, 0, source.height - 1)) * source.step;
    if (inside) {
      std::memcpy(line.data(), row + source.firstColumn, size_t(sampleCount));
    } else {
      for (int32_t i = 0; i < sampleCount; ++i)
        line[size_t(i)] = row[std::clamp(source.firstColumn + i, 0, source.width - 1)];
    }
    uint8_t* out = results + r * along;
    for (intptr_t x = 0; x < along; x += 32)
      RowThirtyTwo(line.data() + x, groups.data(), groups.size(), shift, out + x);
  }
}

LM_IPL_BYTE_DOT_TARGET void ByteColumnPass(const uint8_t* results, intptr_t along, BytePassKernel down, uint8_t* out,
                                           intptr_t outStep, int32_t width, int32_t height) {
  const std::vector<TapGroup> groups = GroupsOf(down);
  const __m128i shift = _mm_cvtsi32_si128(down.shift);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* rows = results + y * along;
    uint8_t* target = out + y * outStep;
    for (int32_t x = 0; x < width; x += 32) {
      const __m256i bytes = ColumnThirtyTwo(rows + x, along, groups.data(), groups.size(), shift);
      if (x + 32 <= width) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x), bytes);
      } else {
        alignas(32) uint8_t last[32];
        _mm256_store_si256(reinterpret_cast<__m256i*>(last), bytes);
        std::memcpy(target + x, last, size_t(width - x));
      }
    }
  }
}
#endif

}  // namespace

bool BytePassesServe(BytePassKernel across, BytePassKernel down) {
#ifdef LM_IPL_BYTE_DOTS
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512vnni") && TapsAreBytes(across) && TapsAreBytes(down);
#else
  (void)across;
  (void)down;
  return false;
#endif
}

bool BytePasses(const ByteSource& source, uint8_t* out, intptr_t outStep, int32_t width, int32_t height,
                BytePassKernel across, BytePassKernel down) {
  if (width <= 0 || height <= 0 || !BytePassesServe(across, down)) return false;
#ifdef LM_IPL_BYTE_DOTS
  const int32_t rowCount = height + down.tapCount - 1, sampleCount = width + across.tapCount - 1;
  const intptr_t along = RoundedTo32(width);
  // The column pass reads whole groups of rows, the last group's rows past
  // the row pass's results zero.
  std::vector<uint8_t> results(size_t(height + 4 * GroupCount(down.tapCount)) * size_t(along), 0);
  ByteRowPass(source, sampleCount, along, across, results.data(), rowCount);
  ByteColumnPass(results.data(), along, down, out, outStep, width, height);
  return true;
#else
  (void)source;
  (void)out;
  (void)outStep;
  return false;
#endif
}

}  // namespace lm::ipl
