#include "selection_modify.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kMorphologyDoneText = 6020;

// The progress of one kernel: a step a line.
class KernelProgress {
 public:
  explicit KernelProgress(int32_t steps) { Host().SetProgressRange(0, steps); }
  void Step() { Host().UpdateProgress(1); }
  ~KernelProgress() { Host().EndProgress(); }
};

void ShowDone() {
  ToolString text;
  text.FromResource(kMorphologyDoneText);
  Host().SetStatusText(text.Text(), 3, 1);
}

struct Larger {
  uint8_t operator()(uint8_t p, uint8_t q) const { return std::max(p, q); }
};
struct Smaller {
  uint8_t operator()(uint8_t p, uint8_t q) const { return std::min(p, q); }
};

// The loops are built for AVX2 as well as the baseline, chosen at load.
#define LM_MORPHOLOGY_CLONES __attribute__((target_clones("avx2", "default")))
// g++ 12 takes the address of a cloned function for the address of a local
// (its resolver's) and warns; the address is the dispatched function's.
#pragma GCC diagnostic ignored "-Wdangling-pointer"

// Grey dilation (or erosion) over the octagon. Row dy of the octagon is the
// run |dx| <= min(r, c - |dy|), c = (3r + 1) / 2: a pick over 2j + 1 bytes,
// which is the pick of two overlapping runs of the largest power of two K
// <= 2j + 1. So each source row is picked over runs of 2, 4, 8 ... bytes
// once (doubling), the runs of the lengths the octagon needs are kept for
// the 2r + 1 rows an output row reads, and an output row picks two runs
// from each of them: about 2(2r + 1) vector steps a pixel row, linear in r.
template <typename Pick>
LM_MORPHOLOGY_CLONES void Octagon(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result,
                                  int32_t stride, Pick pick) {
  KernelProgress progress(rows);
  const int32_t c = (3 * r + 1) / 2, side = 2 * r + 1, w = columns + 2 * r;
  const auto halfWidth = [&](int32_t dy) { return std::min(r, c - std::abs(dy)); };
  const auto runOf = [](int32_t length) {
    int32_t k = 1;
    while (k * 2 <= length) k *= 2;
    return k;
  };
  // The run lengths kept, as powers of two; slot[k] their place in a row's store.
  int32_t slot[32];
  std::fill_n(slot, 32, -1);
  int32_t kept = 0;
  for (int32_t dy = -r; dy <= r; ++dy) {
    const int32_t k = std::countr_zero(uint32_t(runOf(2 * halfWidth(dy) + 1)));
    if (slot[k] < 0) slot[k] = kept++;
  }
  // A ring of the last `side` source rows, each holding its kept runs.
  std::vector<uint8_t> ring(size_t(side) * size_t(kept) * size_t(w)), even(static_cast<size_t>(w)),
      odd(static_cast<size_t>(w));
  const auto runs = [&](int32_t y, int32_t k) {
    return ring.data() + (size_t((y % side + side) % side) * size_t(kept) + size_t(slot[k])) * size_t(w);
  };
  const auto load = [&](int32_t y) {
    // Padded row y (from -r) of the source, picked over doubling runs.
    const uint8_t* line = source + int64_t(y - r) * stride - r;
    const uint8_t* from = line;
    int32_t length = 1, k = 0;
    uint8_t* to = even.data();
    for (;; ++k, length *= 2) {
      if (k < 32 && slot[k] >= 0) std::copy_n(from, w - length + 1, runs(y, k));
      if (length * 2 > side) break;
      const int32_t n = w - 2 * length + 1;
      for (int32_t x = 0; x < n; ++x) to[x] = pick(from[x], from[x + length]);
      from = to;
      to = to == even.data() ? odd.data() : even.data();
    }
  };
  for (int32_t y = 0; y < side - 1; ++y) load(y);
  for (int32_t y = 0; y < rows; ++y) {
    load(y + side - 1);
    uint8_t* out = result + int64_t(y) * columns;
    bool first = true;
    for (int32_t dy = -r; dy <= r; ++dy) {
      const int32_t j = halfWidth(dy), length = 2 * j + 1, run = runOf(length);
      const int32_t k = std::countr_zero(uint32_t(run));
      // Output x reads padded x + r - j .. x + r + j.
      const uint8_t* p = runs(y + r + dy, k) + (r - j);
      const uint8_t* q = p + (length - run);
      if (first) {
        for (int32_t x = 0; x < columns; ++x) out[x] = pick(p[x], q[x]);
        first = false;
      } else {
        for (int32_t x = 0; x < columns; ++x) out[x] = pick(out[x], pick(p[x], q[x]));
      }
    }
    progress.Step();
  }
}

#if defined(__x86_64__)
// Eight at a time: each half's lower neighbours added within the half, the
// lower half's total to the upper half, then the carry of the eight before.
__attribute__((target("avx2"))) inline __m256i LocalPrefix8(__m256i u) {
  u = _mm256_add_epi32(u, _mm256_slli_si256(u, 4));
  u = _mm256_add_epi32(u, _mm256_slli_si256(u, 8));
  // The lower half's last lane, added to every lane of the upper half.
  const __m256i low = _mm256_shuffle_epi32(u, 0xFF);
  return _mm256_add_epi32(u, _mm256_permute2x128_si256(low, low, 0x08));
}

__attribute__((target("avx2"))) int32_t PrefixSums8(int32_t n, const uint16_t* a, const uint16_t* b, int32_t* aPrefix,
                                                    int32_t* bPrefix) {
  __m256i aCarry = _mm256_setzero_si256(), bCarry = _mm256_setzero_si256();
  const __m256i last = _mm256_set1_epi32(7);
  int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i u = LocalPrefix8(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x))));
    const __m256i v = LocalPrefix8(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x))));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aPrefix + x + 1), _mm256_add_epi32(u, aCarry));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bPrefix + x + 1), _mm256_add_epi32(v, bCarry));
    aCarry = _mm256_add_epi32(aCarry, _mm256_permutevar8x32_epi32(u, last));
    bCarry = _mm256_add_epi32(bCarry, _mm256_permutevar8x32_epi32(v, last));
  }
  return x;
}

// Up to this radius a window's count of nonzero cells (at most 63^2 = 3969,
// below 2^12) and the sum of their values (at most 3969 x 255, below 2^20)
// share one 32-bit word, the count in the top 12 bits: one prefix sum of
// the packed column sums then gives both, exactly, as the difference of two
// prefixes taken modulo 2^32.
constexpr int32_t kMostPackedRadius = 31;
constexpr int32_t kPackedCountShift = 20;
constexpr uint32_t kPackedSumMask = (1u << kPackedCountShift) - 1;

// prefix[x] = the packed column sums of [0, x), modulo 2^32.
__attribute__((target("avx2"))) void PackedPrefixSums8(int32_t n, const uint16_t* count, const uint16_t* sum,
                                                       uint32_t* prefix) {
  prefix[0] = 0;
  __m256i carry = _mm256_setzero_si256();
  const __m256i last = _mm256_set1_epi32(7);
  int32_t x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i c = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(count + x)));
    const __m256i v = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + x)));
    const __m256i u = LocalPrefix8(_mm256_add_epi32(v, _mm256_slli_epi32(c, kPackedCountShift)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(prefix + x + 1), _mm256_add_epi32(u, carry));
    // The carry takes the eight's total, found apart from it: one add a step
    // on the chain from one eight to the next, not a lane permute.
    carry = _mm256_add_epi32(carry, _mm256_permutevar8x32_epi32(u, last));
  }
  for (uint32_t p = prefix[x]; x < n; ++x)
    prefix[x + 1] = p += uint32_t(sum[x]) + (uint32_t(count[x]) << kPackedCountShift);
}

// One output row of Smooth from packed prefix sums, eight pixels at a time:
// eight pixels none of which has a majority of nonzero cells (the outside
// of the selection) are cleared without dividing.
__attribute__((target("avx2"))) void PackedSmoothRow(int32_t side, int32_t columns, const uint16_t* count,
                                                     const uint16_t* sum, uint32_t* prefix, uint8_t* out) {
  const int32_t w = columns + side - 1, half = side * side / 2;
  PackedPrefixSums8(w, count, sum, prefix);
  const __m256i halfCells = _mm256_set1_epi32(half), one = _mm256_set1_epi32(1);
  const __m256i sumMask = _mm256_set1_epi32(int32_t(kPackedSumMask));
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int32_t x = 0;
  for (; x + 8 <= columns; x += 8) {
    const __m256i d = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(prefix + x + side)),
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(prefix + x)));
    const __m256i cells = _mm256_srli_epi32(d, kPackedCountShift);
    const __m256i keep = _mm256_cmpgt_epi32(cells, halfCells);
    if (_mm256_testz_si256(keep, keep)) {
      std::memset(out + x, 0, 8);
      continue;
    }
    const __m256 values = _mm256_cvtepi32_ps(_mm256_and_si256(d, sumMask));
    const __m256 divisor = _mm256_cvtepi32_ps(_mm256_max_epi32(cells, one));
    const __m256i mean = _mm256_and_si256(_mm256_cvttps_epi32(_mm256_div_ps(values, divisor)), keep);
    // Eight 32-bit means, each below 256, to eight bytes in order.
    const __m256i words = _mm256_packus_epi32(mean, mean);              // lanes: 0-3 0-3 | 4-7 4-7
    const __m256i bytes = _mm256_packus_epi16(words, words);            // 0-3 x4 | 4-7 x4
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, order);  // 0-3, 4-7, ...
    const int64_t eight = _mm256_extract_epi64(ordered, 0);
    std::memcpy(out + x, &eight, 8);
  }
  for (; x < columns; ++x) {
    const uint32_t d = prefix[x + side] - prefix[x];
    const int32_t cells = int32_t(d >> kPackedCountShift), values = int32_t(d & kPackedSumMask);
    out[x] = cells > half ? uint8_t(float(values) / float(cells)) : 0;
  }
}
#endif

// The prefix sums of two rows at once: a[0..x) into aPrefix[x], the same
// for b, four at a time in vector registers where there are some (adding
// each lane's lower neighbours, then the carry of the four before).
void PrefixSums(int32_t n, const uint16_t* a, const uint16_t* b, int32_t* aPrefix, int32_t* bPrefix) {
  aPrefix[0] = bPrefix[0] = 0;
  int32_t x = 0;
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) x = PrefixSums8(n, a, b, aPrefix, bPrefix);
#endif
#if defined(__SSE2__)
  __m128i aCarry = _mm_set1_epi32(aPrefix[x]), bCarry = _mm_set1_epi32(bPrefix[x]);
  for (; x + 4 <= n; x += 4) {
    const __m128i zero = _mm_setzero_si128();
    __m128i u = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + x)), zero);
    __m128i v = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + x)), zero);
    u = _mm_add_epi32(u, _mm_slli_si128(u, 4));
    v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
    u = _mm_add_epi32(u, _mm_slli_si128(u, 8));
    v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
    u = _mm_add_epi32(u, aCarry);
    v = _mm_add_epi32(v, bCarry);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aPrefix + x + 1), u);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bPrefix + x + 1), v);
    aCarry = _mm_shuffle_epi32(u, 0xFF);
    bCarry = _mm_shuffle_epi32(v, 0xFF);
  }
#endif
  for (int32_t p = aPrefix[x], q = bPrefix[x]; x < n; ++x) {
    aPrefix[x + 1] = p += a[x];
    bPrefix[x + 1] = q += b[x];
  }
}

// One output row of Smooth from the column sums of the window's rows
// (`count` nonzero cells, `sum` their values, over the padded width): the
// prefix sums along the row, then each pixel's window as a difference of
// two of them. The mean is taken in float: its quotient is below 256 and a
// fraction of it is at least 1 / (2r + 1)^2, far above float's error there,
// so truncating it gives the integer quotient.
LM_MORPHOLOGY_CLONES void SmoothRow(int32_t side, int32_t columns, const uint16_t* count, const uint16_t* sum,
                                    int32_t* countPrefix, int32_t* sumPrefix, uint8_t* out) {
  const int32_t w = columns + side - 1, half = side * side / 2;
  PrefixSums(w, count, sum, countPrefix, sumPrefix);
  // Without branches, so that the loop is vectorised.
  for (int32_t x = 0; x < columns; ++x) {
    const int32_t cells = countPrefix[x + side] - countPrefix[x];
    const int32_t values = sumPrefix[x + side] - sumPrefix[x];
    const int32_t mean = int32_t(float(values) / float(std::max(cells, 1)));
    out[x] = uint8_t(mean & -int32_t(cells > half));
  }
}

// The window's column sums move down a row: row `from` leaves, row `to`
// joins. A column of at most 129 rows sums to at most 129 x 255, which 16
// bits hold, so a vector moves twice as many columns at once.
LM_MORPHOLOGY_CLONES void MoveColumnSums(int32_t w, const uint8_t* from, const uint8_t* to, uint16_t* count,
                                         uint16_t* sum) {
  for (int32_t x = 0; x < w; ++x) {
    count[x] = uint16_t(count[x] + uint16_t(to[x] != 0) - uint16_t(from[x] != 0));
    sum[x] = uint16_t(sum[x] + uint16_t(to[x]) - uint16_t(from[x]));
  }
}

}  // namespace

void ExpandMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride) {
  Octagon(r, rows, columns, source, result, stride, Larger{});
}

void ContractMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride) {
  Octagon(r, rows, columns, source, result, stride, Smaller{});
  ShowDone();
}

void SmoothMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride) {
  {
    KernelProgress progress(rows);
    // Running sums per column of the padded area over the 2r + 1 rows of
    // the window (of the nonzero cells and of their values), moved down a
    // row at a time; each output row then sums 2r + 1 of them.
    const int32_t side = 2 * r + 1, w = columns + 2 * r;
    std::vector<uint16_t> count(size_t(w), 0), sum(size_t(w), 0);
    const auto line = [&](int32_t y) { return source + int64_t(y - r) * stride - r; };
    for (int32_t y = 0; y < side; ++y) {
      const uint8_t* in = line(y);
      for (int32_t x = 0; x < w; ++x) {
        count[size_t(x)] = uint16_t(count[size_t(x)] + (in[x] != 0));
        sum[size_t(x)] = uint16_t(sum[size_t(x)] + in[x]);
      }
    }
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const bool packed = avx2 && r <= kMostPackedRadius;
#else
    constexpr bool packed = false;
#endif
    std::vector<int32_t> countPrefix(packed ? 0 : size_t(w) + 1), sumPrefix(packed ? 0 : size_t(w) + 1);
    std::vector<uint32_t> packedPrefix(packed ? size_t(w) + 1 : 0);
    for (int32_t y = 0; y < rows; ++y) {
      uint8_t* out = result + int64_t(y) * columns;
#if defined(__x86_64__)
      if (packed) PackedSmoothRow(side, columns, count.data(), sum.data(), packedPrefix.data(), out);
#endif
      if (!packed) SmoothRow(side, columns, count.data(), sum.data(), countPrefix.data(), sumPrefix.data(), out);
      if (y + 1 < rows) MoveColumnSums(w, line(y), line(y + side), count.data(), sum.data());
      progress.Step();
    }
  }
  ShowDone();
}

void BorderMask(int32_t r, int32_t rows, int32_t columns, uint8_t* source, uint8_t* result, int32_t stride) {
  {
    KernelProgress progress(3 * rows + 2 * columns);
    const auto src = [&](int32_t y, int32_t x) -> uint8_t& { return source[int64_t(y) * stride + x]; };
    const auto out = [&](int32_t y, int32_t x) -> uint8_t& { return result[int64_t(y) * columns + x]; };
    // The line: inside pixels beside an outside one; with an even width
    // also the outside pixels beside an inside one.
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < columns; ++x) {
        const uint8_t n[4] = {src(y, x - 1), src(y, x + 1), src(y - 1, x), src(y + 1, x)};
        const bool inside = src(y, x) > 127;
        bool edge = false;
        for (const uint8_t v : n) edge = edge || (inside ? v <= 127 : (r % 2 == 0 && v > 127));
        out(y, x) = edge ? 255 : 0;
      }
      progress.Step();
    }
    const float f = 255.0f / (float(r) + 1.0f);
    for (int32_t y = 0; y < rows; ++y) {
      float ramp = 0.0f;
      for (int32_t x = 0; x < columns; ++x) {
        if (out(y, x) == 255) {
          src(y, x) = 255;
          ramp = 255.0f - f;
        } else {
          src(y, x) = uint8_t(ramp);
          ramp -= f;
          if (ramp < 0.0f) ramp = 0.0f;
        }
      }
      progress.Step();
    }
    for (int32_t y = 0; y < rows; ++y) {
      float ramp = 0.0f;
      for (int32_t x = columns - 1; x >= 0; --x) {
        if (out(y, x) == 255) {
          src(y, x) = 255;
          ramp = 255.0f - f;
        } else {
          src(y, x) = std::max(src(y, x), uint8_t(std::max(ramp, 0.0f)));
          ramp = float(src(y, x)) - f;
        }
      }
      progress.Step();
    }
    for (int32_t x = 0; x < columns; ++x) {
      float ramp = 0.0f;
      for (int32_t y = 0; y < rows; ++y) {
        out(y, x) = std::max(src(y, x), uint8_t(ramp));
        ramp = float(out(y, x)) - f;
        if (ramp < 0.0f) ramp = 0.0f;
      }
      progress.Step();
    }
    for (int32_t x = 0; x < columns; ++x) {
      float ramp = 0.0f;
      for (int32_t y = rows - 1; y >= 0; --y) {
        const uint8_t m = std::max(src(y, x), out(y, x));
        out(y, x) = std::max(m, uint8_t(ramp));
        ramp = float(out(y, x)) - f;
        if (ramp < 0.0f) ramp = 0.0f;
      }
      progress.Step();
    }
  }
  ShowDone();
}

}  // namespace lm::brushwork
