#include "coders/packbits.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace lm::rasterport {

int32_t PackBitsDecodeRow(const uint8_t** src, const uint8_t* srcEnd, uint8_t** dst, int32_t count) {
  const uint8_t* s = *src;
  uint8_t* d = *dst;
  int32_t left = count;
  int32_t result = kPackBitsOk;
  while (left > 0) {
    if (s >= srcEnd) {
      result = kPackBitsTruncated;
      break;
    }
    const int8_t n = int8_t(*s++);
    if (n == -128) continue;
    const ptrdiff_t available = srcEnd - s;
    if (n >= 0) {
      const int32_t run = n + 1;
      const int32_t take = std::min(run, left);
      if (available < take) {
        result = kPackBitsTruncated;
        break;
      }
      std::memcpy(d, s, size_t(take));
      s += std::min<ptrdiff_t>(run, available);
      d += take;
      left -= take;
    } else {
      if (available < 1) {
        result = kPackBitsTruncated;
        break;
      }
      const int32_t take = std::min(1 - int32_t(n), left);
      std::memset(d, *s++, size_t(take));
      d += take;
      left -= take;
    }
  }
  *src = s;
  *dst = d;
  return result;
}

}  // namespace lm::rasterport
