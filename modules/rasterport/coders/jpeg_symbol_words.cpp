#include "coders/jpeg_symbol_words.h"

#include <array>
#include <bit>
#include <utility>

#include "coders/jpeg_block.h"

namespace lm::rasterport::jpeg {
namespace {

// An AC value's size above its extra bits.
constexpr int32_t kLargest = 1023;
constexpr std::array<uint32_t, 2 * kLargest + 1> MakeValueParts() {
  std::array<uint32_t, 2 * kLargest + 1> parts{};
  for (int32_t v = -kLargest; v <= kLargest; ++v) {
    const int size = Magnitude(v);
    parts[size_t(v + kLargest)] = uint32_t(size) << 16 | ExtraBits(v, size);
  }
  return parts;
}
constexpr std::array<uint32_t, 2 * kLargest + 1> kValueParts = MakeValueParts();

constexpr uint32_t kSixteenZeros = kAcSlot + AcIndex(15, 0);
constexpr uint32_t kEndOfBand = kAcSlot + AcIndex(0, 0);
static_assert(kSymbolBytes.first[kSixteenZeros] != kNoByteRange && kSymbolBytes.first[kEndOfBand] != kNoByteRange,
              "the symbols without extra bits are logged in one byte");

}  // namespace

uint8_t* LogBlockWords(const int16_t natural[64], uint64_t zigzagMask, int32_t& predictor, uint32_t* counts,
                       uint8_t* out) {
  // Symbols alternate between the two halves of the counts, so that a run
  // of one symbol does not wait for its own count's last increment.
  uint32_t* half[2] = {counts, counts + kWordCountSlots};
  auto count = [&half](uint32_t at) {
    ++half[0][at];
    std::swap(half[0], half[1]);
  };
  // `parts` is the size above the extra bits.
  auto put = [&count, &out](uint32_t slot, uint32_t parts) {
    const uint32_t bits = parts & 0xFFFF;
    const uint32_t first = kSymbolBytes.first[slot];
    if (first != kNoByteRange) [[likely]] {
      count(first + bits);
      *out++ = uint8_t(first + bits);
      return;
    }
    count(kEscapedCounts + slot);
    out[0] = kEscape;
    out[1] = uint8_t(slot);
    out[2] = uint8_t(bits);
    out[3] = uint8_t(bits >> 8);
    out += (parts >> 16) > 8 ? 4 : 3;
  };
  auto putPlain = [&count, &out](uint32_t slot) {
    const uint32_t first = kSymbolBytes.first[slot];
    count(first);
    *out++ = uint8_t(first);
  };
  const int32_t diff = natural[0] - predictor;
  predictor = natural[0];
  const int dcSize = Magnitude(diff);
  put(uint32_t(dcSize), uint32_t(dcSize) << 16 | ExtraBits(diff, dcSize));
  uint64_t mask = zigzagMask & ~uint64_t(1);
  int previous = 0;
  while (mask) {
    const int k = std::countr_zero(mask);
    mask &= mask - 1;
    int run = k - previous - 1;
    for (; run > 15; run -= 16) putPlain(kSixteenZeros);
    const uint32_t parts = kValueParts[size_t(natural[kZigzagToNatural[size_t(k)]] + kLargest)];
    put(kAcSlot + AcIndex(uint32_t(run), parts >> 16), parts);
    previous = k;
  }
  if (previous < 63) putPlain(kEndOfBand);
  return out;
}

void AddLoggedCounts(const uint32_t* counts, std::vector<uint32_t>& dc, std::vector<uint32_t>& ac) {
  auto add = [&dc, &ac](uint32_t slot, uint32_t n) {
    if (slot < kAcSlot)
      dc[slot] += n;
    else
      ac[slot - kAcSlot] += n;
  };
  for (uint32_t b = 0; b < kSymbolBytes.used; ++b) add(kSymbolBytes.slot[b], counts[b]);
  for (uint32_t slot = 0; slot < kAcSlot + kAcSymbols; ++slot) add(slot, counts[kEscapedCounts + slot]);
}

}  // namespace lm::rasterport::jpeg
