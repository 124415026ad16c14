// The column pass (column_pass.h). A symmetric kernel is folded first: the
// two rows under equal taps are added (at most 510, still 16 bits) and
// multiplied once. Integer sums do not depend on their order, so the
// result is the plain sum's to the bit.
#include "column_pass.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LM_IPL_X86 1
#endif

namespace lm::ipl {
namespace {

// One term of the folded kernel: the rows at offsets `first` and, when
// `second` is not negative, `second`, under one tap.
struct Term {
  intptr_t first;
  intptr_t second;
  int32_t tap;
};

bool TapsFit(const int32_t* taps, int32_t tapCount) {
  int64_t magnitude = 0;
  for (int32_t k = 0; k < tapCount; ++k) {
    if (taps[k] < std::numeric_limits<int16_t>::min() || taps[k] > std::numeric_limits<int16_t>::max()) return false;
    magnitude += std::abs(int64_t(taps[k]));
  }
  return magnitude * 255 <= std::numeric_limits<int32_t>::max();
}

std::vector<Term> FoldedTerms(const int32_t* taps, int32_t tapCount, intptr_t step) {
  bool symmetric = true;
  for (int32_t k = 0; k < tapCount / 2; ++k) symmetric = symmetric && taps[k] == taps[tapCount - 1 - k];
  std::vector<Term> terms;
  const int32_t folded = symmetric ? tapCount / 2 : 0;
  for (int32_t k = 0; k < folded; ++k)
    if (taps[k] != 0) terms.push_back({k * step, (tapCount - 1 - k) * step, taps[k]});
  for (int32_t k = folded; k < tapCount - folded; ++k)
    if (taps[k] != 0) terms.push_back({k * step, -1, taps[k]});
  return terms;
}

#ifdef LM_IPL_X86
__attribute__((target("avx2"))) inline __m256i LoadTerm(const uint8_t* at, const Term& term) {
  __m256i value = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + term.first)));
  if (term.second >= 0)
    value = _mm256_add_epi16(value,
                             _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + term.second))));
  return value;
}

// 16 samples of one output row: the terms two by two, each pair of
// 16-bit products summed into 32 bits by one multiply-add.
__attribute__((target("avx2"))) __m128i SixteenSums(const uint8_t* at, const Term* terms, const int32_t* pairs,
                                                    int32_t termCount, __m128i shift) {
  __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
  for (int32_t j = 0; j < termCount; j += 2) {
    const __m256i u = LoadTerm(at, terms[j]);
    const __m256i v = j + 1 < termCount ? LoadTerm(at, terms[j + 1]) : _mm256_setzero_si256();
    const __m256i pair = _mm256_set1_epi32(pairs[j / 2]);
    low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(u, v), pair));
    high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(u, v), pair));
  }
  // The halves hold samples 0-3 and 8-11, 4-7 and 12-15: packing them
  // restores the order, saturating as the clamp to 0..255 does.
  const __m256i words = _mm256_packs_epi32(_mm256_sra_epi32(low, shift), _mm256_sra_epi32(high, shift));
  const __m256i bytes = _mm256_packus_epi16(words, words);
  return _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, 0x08));
}

__attribute__((target("avx2"))) void ColumnPassAvx2(ByteRows in, ByteRows out, int32_t rows, int32_t width,
                                                    const std::vector<Term>& terms, int32_t shift) {
  std::vector<int32_t> pairs((terms.size() + 1) / 2);
  for (size_t j = 0; j < terms.size(); j += 2) {
    const uint32_t next = j + 1 < terms.size() ? uint16_t(terms[j + 1].tap) : 0;
    pairs[j / 2] = int32_t(uint32_t(uint16_t(terms[j].tap)) | next << 16);
  }
  const __m128i count = _mm_cvtsi32_si128(shift);
  const auto termCount = int32_t(terms.size());
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* row = in.data + y * in.step;
    uint8_t* target = out.data + y * out.step;
    for (int32_t x = 0; x < width; x += 16) {
      const __m128i sums = SixteenSums(row + x, terms.data(), pairs.data(), termCount, count);
      if (x + 16 <= width) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + x), sums);
      } else {
        alignas(16) uint8_t last[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(last), sums);
        std::memcpy(target + x, last, size_t(width - x));
      }
    }
  }
}
#endif

}  // namespace

bool ColumnPassServes(const int32_t* taps, int32_t tapCount) {
#ifdef LM_IPL_X86
  return tapCount > 0 && __builtin_cpu_supports("avx2") && TapsFit(taps, tapCount);
#else
  (void)taps;
  (void)tapCount;
  return false;
#endif
}

bool ColumnPass(ByteRows in, ByteRows out, int32_t rows, int32_t width, const int32_t* taps, int32_t tapCount,
                int32_t shift) {
  if (!ColumnPassServes(taps, tapCount)) return false;
#ifdef LM_IPL_X86
  ColumnPassAvx2(in, out, rows, width, FoldedTerms(taps, tapCount, in.step), shift);
  return true;
#else
  (void)in;
  (void)out;
  (void)rows;
  (void)width;
  (void)shift;
  return false;
#endif
}

}  // namespace lm::ipl
