// The arc sums (arc_sums.h). The vector form computes four angles' samples
// at once with the same double operations in the same order (no fused
// multiply-add, so every rounding is the plain form's), then reads the
// pixels one by one; integer sums do not depend on their order.
#include "arc_sums.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LM_PIXELFX_X86 1
#endif

namespace lm::pixelfx {

namespace {

// Angles from..count-1 one after the other, added to the sum and count.
inline void AddPlainSamples(const ArcPixels& p, const double* cosines, const double* sines, int32_t from, int32_t count,
                            double h, double v, int32_t& sum, int32_t& n) {
  for (int32_t j = from; j < count; ++j) {
    // Conversion to an integer truncates toward zero.
    const auto sx = int32_t(p.centreH + h * cosines[j] - v * sines[j]);
    const auto sy = int32_t(p.centreV + h * sines[j] + v * cosines[j]);
    if (uint32_t(sx) >= p.columns || uint32_t(sy) >= p.rows) continue;
    sum += p.pixels[int64_t(sy - p.held.top) * p.rowBytes + (sx - p.held.left)];
    ++n;
  }
}

#ifdef LM_PIXELFX_X86
__attribute__((target("avx2"))) uint8_t VectorArcAverage(const ArcPixels& p, const double* cosines, const double* sines,
                                                         int32_t count, double h, double v) {
  const __m256d ch = _mm256_set1_pd(p.centreH), cv = _mm256_set1_pd(p.centreV);
  const __m256d hh = _mm256_set1_pd(h), vv = _mm256_set1_pd(v);
  const __m128i bias = _mm_set1_epi32(INT32_MIN);
  const __m128i columns = _mm_set1_epi32(int32_t(p.columns)), rows = _mm_set1_epi32(int32_t(p.rows));
  const __m128i top = _mm_set1_epi32(p.held.top), left = _mm_set1_epi32(p.held.left);
  const __m128i step = _mm_set1_epi32(p.rowBytes);
  int32_t sum = 0, n = 0, j = 0;
  for (; j + 4 <= count; j += 4) {
    const __m256d c = _mm256_loadu_pd(cosines + j), s = _mm256_loadu_pd(sines + j);
    const __m256d x = _mm256_sub_pd(_mm256_add_pd(ch, _mm256_mul_pd(hh, c)), _mm256_mul_pd(vv, s));
    const __m256d y = _mm256_add_pd(_mm256_add_pd(cv, _mm256_mul_pd(hh, s)), _mm256_mul_pd(vv, c));
    const __m128i sx = _mm256_cvttpd_epi32(x), sy = _mm256_cvttpd_epi32(y);
    // Unsigned below the extent: inside on that axis (negatives wrap high).
    const __m128i inside = _mm_and_si128(_mm_cmpgt_epi32(_mm_xor_si128(columns, bias), _mm_xor_si128(sx, bias)),
                                         _mm_cmpgt_epi32(_mm_xor_si128(rows, bias), _mm_xor_si128(sy, bias)));
    // A sample outside reads the first held pixel and counts nothing.
    const __m128i at =
        _mm_and_si128(inside, _mm_add_epi32(_mm_mullo_epi32(_mm_sub_epi32(sy, top), step), _mm_sub_epi32(sx, left)));
    alignas(16) int32_t offsets[4], keep[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(offsets), at);
    _mm_store_si128(reinterpret_cast<__m128i*>(keep), inside);
    for (int32_t k = 0; k < 4; ++k) sum += p.pixels[offsets[k]] & keep[k];
    n += __builtin_popcount(unsigned(_mm_movemask_ps(_mm_castsi128_ps(inside))));
  }
  AddPlainSamples(p, cosines, sines, j, count, h, v, sum, n);
  return uint8_t(sum / std::max(n, 1));
}
#endif

}  // namespace

uint8_t PlainArcAverage(const ArcPixels& p, const double* cosines, const double* sines, int32_t count, double h,
                        double v) {
  int32_t sum = 0, n = 0;
  AddPlainSamples(p, cosines, sines, 0, count, h, v, sum, n);
  return uint8_t(sum / std::max(n, 1));
}

ArcAverage ChooseArcAverage() {
#ifdef LM_PIXELFX_X86
  if (__builtin_cpu_supports("avx2")) return &VectorArcAverage;
#endif
  return &PlainArcAverage;
}

}  // namespace lm::pixelfx
