// Rows of three-byte pixels with their first and third bytes traded: red,
// green, blue to blue, green, red and back, the one difference between the
// imaging library's DIB rows and the colour rows of files and of the host.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lm {
namespace detail {

#if defined(__x86_64__)
// Five pixels a step through 16-byte loads and stores: each store's last
// byte is a copy that the next step overwrites, so the steps stop while 16
// bytes remain. Answers the pixels done.
__attribute__((target("ssse3"))) inline size_t SwapOuterBytesSsse3(const uint8_t* in, uint8_t* out, size_t pixels) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  size_t x = 0;
  for (; 3 * x + 16 <= 3 * pixels; x += 5) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), _mm_shuffle_epi8(v, order));
  }
  return x;
}
#endif

}  // namespace detail

// `pixels` pixels of `in` to `out` (the same row, or one that does not
// overlap it) with each pixel's first and third bytes traded.
inline void SwapOuterBytes(const uint8_t* in, uint8_t* out, size_t pixels) {
  size_t x = 0;
#if defined(__x86_64__)
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) x = detail::SwapOuterBytesSsse3(in, out, pixels);
#endif
  for (; x < pixels; ++x) {
    const uint8_t first = in[3 * x];
    out[3 * x] = in[3 * x + 2];
    out[3 * x + 1] = in[3 * x + 1];
    out[3 * x + 2] = first;
  }
}

}  // namespace lm
