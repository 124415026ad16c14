// Indexed rows to four-byte pixels. The lookup is one load and one store a
// pixel; rows that repeat the row above them, as a ramp across the rows
// gives, cost a compare and a copy instead. A picture larger than the
// caches are is written past them (streaming stores), from a row kept in
// the cache: the memory then only takes the picture's writes, not a read of
// every line before it is written.
#include "host/index_pixels.h"

#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lm::host {
namespace {

// Above this many bytes of pixels the picture is streamed out.
constexpr size_t kStreamedBytes = size_t(8) << 20;

void LookUpRow(const uint8_t* row, size_t columns, const uint32_t words[256], uint8_t* pixels) {
  size_t x = 0;
  for (; x + 4 <= columns; x += 4) {
    const uint32_t four[4] = {words[row[x]], words[row[x + 1]], words[row[x + 2]], words[row[x + 3]]};
    std::memcpy(pixels + x * 4, four, 16);
  }
  for (; x < columns; ++x) std::memcpy(pixels + x * 4, &words[row[x]], 4);
}

#if defined(__SSE2__)
// `bytes` from `from` to `to` with stores that pass the caches where `to`
// is aligned for them.
void StreamRow(const uint8_t* from, uint8_t* to, size_t bytes) {
  size_t head = (16 - reinterpret_cast<uintptr_t>(to) % 16) % 16;
  if (head > bytes) head = bytes;
  std::memcpy(to, from, head);
  size_t k = head;
  for (; k + 16 <= bytes; k += 16)
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + k), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
  std::memcpy(to + k, from + k, bytes - k);
}
#endif

#if defined(__x86_64__)
// The 32 bytes at `at` of `row` stored at the same place of `to`.
__attribute__((target("avx2"))) inline void Copy32(const uint8_t* row, uint8_t* to, size_t at) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + at),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + at)));
}

// FillRows with 32-byte loads and stores, four a step, the row's last 32
// bytes stored over the step before them, so that every row takes one loop
// without a byte-wise tail: a picture of equal rows of a few kilobytes
// measured faster filled so than by the C library's copy of each row.
__attribute__((target("avx2"))) void FillRowsAvx2(const uint8_t* row, size_t bytes, int32_t height, uint8_t* out,
                                                  ptrdiff_t outRowBytes) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* to = out + ptrdiff_t(y) * outRowBytes;
    size_t k = 0;
    for (; k + 128 <= bytes; k += 128) {
      Copy32(row, to, k);
      Copy32(row, to, k + 32);
      Copy32(row, to, k + 64);
      Copy32(row, to, k + 96);
    }
    for (; k + 32 <= bytes; k += 32) Copy32(row, to, k);
    if (k < bytes) Copy32(row, to, bytes - 32);
  }
}
#endif

// Every one of `height` rows of `out` made a copy of `row` (`bytes` long),
// which is not one of them.
void FillRows(const uint8_t* row, size_t bytes, int32_t height, uint8_t* out, ptrdiff_t outRowBytes) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && bytes >= 32) {
    FillRowsAvx2(row, bytes, height, out, outRowBytes);
    return;
  }
#endif
  for (int32_t y = 0; y < height; ++y) std::memcpy(out + ptrdiff_t(y) * outRowBytes, row, bytes);
}

}  // namespace

void IndexTableRgbaWords(const uint8_t* table, uint8_t alpha, uint32_t words[256]) {
  for (int i = 0; i < 256; ++i) {
    const uint8_t index = uint8_t(i);
    const uint8_t bytes[4] = {table ? table[i] : index, table ? table[256 + i] : index, table ? table[512 + i] : index,
                              alpha};
    std::memcpy(&words[i], bytes, 4);
  }
}

void IndexRowsToWords(const uint8_t* indices, ptrdiff_t indexRowBytes, int32_t width, int32_t height,
                      const uint32_t words[256], uint8_t* out, ptrdiff_t outRowBytes) {
  if (width <= 0 || height <= 0) return;
  const size_t columns = size_t(width);
  if (indexRowBytes == 0) {
    // One row and its repeats: looked up once into a row of its own, which
    // stays in the nearest cache while the picture's rows are written from
    // it with ordinary stores, so that a picture the caches hold stays there
    // for whoever reads it next. (Copying from the picture's own first row
    // instead measured slower.)
    std::vector<uint8_t> kept(columns * 4);
    LookUpRow(indices, columns, words, kept.data());
    FillRows(kept.data(), columns * 4, height, out, outRowBytes);
    return;
  }
  auto repeats = [&](int32_t y) {
    const uint8_t* row = indices + ptrdiff_t(y) * indexRowBytes;
    return y > 0 && std::memcmp(row, row - indexRowBytes, columns) == 0;
  };
#if defined(__SSE2__)
  if (columns * 4 * size_t(height) > kStreamedBytes) {
    std::vector<uint8_t> kept(columns * 4);
    for (int32_t y = 0; y < height; ++y) {
      if (!repeats(y)) LookUpRow(indices + ptrdiff_t(y) * indexRowBytes, columns, words, kept.data());
      StreamRow(kept.data(), out + ptrdiff_t(y) * outRowBytes, columns * 4);
    }
    _mm_sfence();
    return;
  }
#endif
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* pixels = out + ptrdiff_t(y) * outRowBytes;
    if (repeats(y)) {
      std::memcpy(pixels, pixels - outRowBytes, columns * 4);
    } else {
      LookUpRow(indices + ptrdiff_t(y) * indexRowBytes, columns, words, pixels);
    }
  }
}

}  // namespace lm::host
