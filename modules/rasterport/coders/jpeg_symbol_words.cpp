#include "coders/jpeg_symbol_words.h"

#include <array>
#include <bit>
#include <utility>

#include "coders/jpeg_block.h"
#include "coders/jpeg_huffman.h"

namespace lm::rasterport::jpeg {
namespace {

// An AC value's part of its entry: its size in the slot and the low eight
// of its bits, and (above eight bits, flagged in bit 31) the rest of its
// bits in bits 16..30; the run's part (the AC slot and run x 11) is added to
// the entry.
constexpr int32_t kLargest = 1023;
constexpr uint32_t kHasRest = uint32_t(1) << 31;
constexpr uint32_t ValueParts(int32_t v, int size) {
  const uint32_t bits = ExtraBits(v, size);
  return (size > 8 ? kHasRest | (bits >> 8) << 16 : 0) | JpegSymbolLog::Entry(uint32_t(size), bits);
}
constexpr std::array<uint32_t, 2 * kLargest + 1> MakeValueParts() {
  std::array<uint32_t, 2 * kLargest + 1> parts{};
  for (int32_t v = -kLargest; v <= kLargest; ++v) parts[size_t(v + kLargest)] = ValueParts(v, Magnitude(v));
  return parts;
}
constexpr std::array<uint32_t, 2 * kLargest + 1> kValueParts = MakeValueParts();

constexpr std::array<uint16_t, 16> MakeRunEntries() {
  std::array<uint16_t, 16> entries{};
  for (uint32_t run = 0; run < 16; ++run)
    entries[run] = JpegSymbolLog::Entry(JpegSymbolLog::kAcSlot + AcIndex(run, 0), 0);
  return entries;
}
constexpr std::array<uint16_t, 16> kRunEntries = MakeRunEntries();

constexpr uint16_t kSixteenZeros = JpegSymbolLog::Entry(JpegSymbolLog::kAcSlot + AcIndex(15, 0), 0);
constexpr uint16_t kEndOfBand = JpegSymbolLog::Entry(JpegSymbolLog::kAcSlot + AcIndex(0, 0), 0);

}  // namespace

uint16_t* LogBlockWords(const int16_t natural[64], uint64_t zigzagMask, int32_t& predictor, uint32_t* counts,
                        uint16_t* out) {
  // Symbols alternate between the two halves of the counts, so that a run
  // of one symbol does not wait for its own count's last increment.
  uint32_t* half[2] = {counts, counts + kWordCountSlots};
  auto put = [&half, &out](uint16_t entry) {
    ++half[0][entry >> 8];
    std::swap(half[0], half[1]);
    *out++ = entry;
  };
  // The entry of a value's parts, and its rest after it when it has one.
  auto putParts = [&put, &out](uint16_t slotPart, uint32_t parts) {
    put(uint16_t(slotPart + uint16_t(parts)));
    if (parts & kHasRest) *out++ = uint16_t((parts >> 16) & 0x7FFF);
  };
  const int32_t diff = natural[0] - predictor;
  predictor = natural[0];
  putParts(0, ValueParts(diff, Magnitude(diff)));
  uint64_t mask = zigzagMask & ~uint64_t(1);
  int previous = 0;
  while (mask) {
    const int k = std::countr_zero(mask);
    mask &= mask - 1;
    int run = k - previous - 1;
    for (; run > 15; run -= 16) put(kSixteenZeros);
    putParts(kRunEntries[size_t(run)], kValueParts[size_t(natural[kZigzagToNatural[size_t(k)]] + kLargest)]);
    previous = k;
  }
  if (previous < 63) put(kEndOfBand);
  return out;
}

}  // namespace lm::rasterport::jpeg
