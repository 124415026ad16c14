#include "coders/jpeg_symbol_words.h"

#include <array>
#include <bit>
#include <utility>

#include "coders/jpeg_block.h"

namespace lm::rasterport::jpeg {
namespace {

constexpr uint32_t kSixteenZeros = kAcSlot + AcIndex(15, 0);
constexpr uint32_t kEndOfBand = kAcSlot + AcIndex(0, 0);
static_assert(kSymbolBytes.first[kSixteenZeros] != kNoByteRange && kSymbolBytes.first[kEndOfBand] != kNoByteRange,
              "the symbols without extra bits are logged in one byte");

// The byte of each value from -32 to 31 after each run of zeros (and as a
// DC difference, at kDcRow), or kEscape: no one-byte slot has more than
// five extra bits, so a larger value is always escaped.
constexpr int32_t kNearest = 32;
constexpr uint32_t kDcRow = 16;
constexpr std::array<std::array<uint8_t, 2 * kNearest>, 17> MakeValueBytes() {
  std::array<std::array<uint8_t, 2 * kNearest>, 17> bytes{};
  for (uint32_t row = 0; row <= kDcRow; ++row)
    for (int32_t v = -kNearest; v < kNearest; ++v) {
      const int size = Magnitude(v);
      const uint32_t slot = row == kDcRow ? uint32_t(size) : kAcSlot + AcIndex(row, uint32_t(size));
      const uint32_t first = kSymbolBytes.first[slot];
      bytes[row][size_t(v + kNearest)] = first == kNoByteRange ? kEscape : uint8_t(first + ExtraBits(v, size));
    }
  return bytes;
}
constexpr std::array<std::array<uint8_t, 2 * kNearest>, 17> kValueBytes = MakeValueBytes();
static_assert(kSymbolBytes.used <= kEscape);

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
  // The value's byte from its row of kValueBytes, else its slot and bits.
  auto put = [&count, &out](uint32_t row, uint32_t slotBase, int32_t v) {
    const uint32_t near = uint32_t(v + kNearest);
    const uint8_t byte = near < 2 * kNearest ? kValueBytes[row][near] : kEscape;
    if (byte != kEscape) [[likely]] {
      count(byte);
      *out++ = byte;
      return;
    }
    const int size = Magnitude(v);
    const uint32_t bits = ExtraBits(v, size), slot = slotBase + uint32_t(size);
    count(kEscapedCounts + slot);
    out[0] = kEscape;
    out[1] = uint8_t(slot);
    out[2] = uint8_t(bits);
    out[3] = uint8_t(bits >> 8);
    out += size > 8 ? 4 : 3;
  };
  auto putPlain = [&count, &out](uint32_t slot) {
    const uint32_t first = kSymbolBytes.first[slot];
    count(first);
    *out++ = uint8_t(first);
  };
  const int32_t diff = natural[0] - predictor;
  predictor = natural[0];
  put(kDcRow, 0, diff);
  uint64_t mask = zigzagMask & ~uint64_t(1);
  int previous = 0;
  while (mask) {
    const int k = std::countr_zero(mask);
    mask &= mask - 1;
    int run = k - previous - 1;
    for (; run > 15; run -= 16) putPlain(kSixteenZeros);
    put(uint32_t(run), kAcSlot + AcIndex(uint32_t(run), 0), natural[kZigzagToNatural[size_t(k)]]);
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
