// A sequential scan's block straight into the symbol log's bytes (see
// JpegSymbolLog), with each symbol counted by its byte: the coder's hottest
// loop when a file is made without a preview.
//
// Most symbols take one byte: each slot whose values are common at the usual
// steps (the small DC categories, end-of-band, runs of sixteen zeros and the
// short runs of small AC values) owns a range of byte values, one for each
// value of its extra bits, so that the byte alone names the symbol and its
// bits. Any other symbol is kEscape, its slot, and its extra bits in one byte
// (two above eight bits). A photo at the usual steps logs about one byte a
// symbol, where a slot byte beside its bits took two.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "coders/jpeg_huffman.h"

namespace lm::rasterport::jpeg {

// A value's size category and its extra bits (ones' complement below zero).
constexpr int Magnitude(int32_t v) { return std::bit_width(uint32_t(v < 0 ? -v : v)); }
constexpr uint32_t ExtraBits(int32_t v, int size) { return uint32_t(v < 0 ? v - 1 : v) & ((1u << size) - 1); }

// A symbol's slot: DC index i at i, AC index i at kAcSlot + i; its count of
// extra bits follows from it.
inline constexpr uint32_t kAcSlot = kDcSymbols;

inline constexpr uint8_t kEscape = 0xFF;
inline constexpr uint16_t kNoByteRange = 0xFFFF;

// The one-byte symbols: each slot's first byte value (kNoByteRange for the
// escaped slots), and each byte value's slot.
struct SymbolBytes {
  std::array<uint16_t, 256> first{};
  std::array<uint8_t, 256> slot{};
  uint32_t used = 0;  // byte values given out, all below kEscape
};

constexpr SymbolBytes MakeSymbolBytes() {
  struct Kind {
    bool ac;
    uint32_t run, size;
  };
  // The slots in the order they get their bytes, the most frequent first:
  // what a photo codes to from a fine step to a coarse one.
  constexpr Kind kOrder[] = {{false, 0, 0}, {false, 0, 1}, {false, 0, 2}, {false, 0, 3}, {false, 0, 4}, {false, 0, 5},
                             {true, 0, 0},  {true, 15, 0}, {true, 0, 1},  {true, 0, 2},  {true, 0, 3},  {true, 0, 4},
                             {true, 1, 1},  {true, 1, 2},  {true, 1, 3},  {true, 2, 1},  {true, 2, 2},  {true, 3, 1},
                             {true, 4, 1},  {true, 5, 1},  {true, 6, 1},  {true, 7, 1},  {true, 8, 1},  {true, 9, 1},
                             {true, 10, 1}, {true, 11, 1}, {true, 12, 1}, {true, 13, 1}, {true, 14, 1}, {true, 15, 1},
                             {true, 0, 5},  {true, 1, 4},  {true, 2, 3},  {true, 3, 2},  {true, 4, 2},  {true, 5, 2},
                             {true, 6, 2},  {true, 2, 4},  {true, 3, 3},  {true, 7, 2},  {true, 8, 2},  {true, 4, 3}};
  SymbolBytes bytes;
  for (uint16_t& first : bytes.first) first = kNoByteRange;
  for (const Kind& kind : kOrder) {
    const uint32_t slot = kind.ac ? kAcSlot + AcIndex(kind.run, kind.size) : kind.size;
    const uint32_t count = 1u << kind.size;
    if (bytes.used + count > kEscape) break;
    bytes.first[slot] = uint16_t(bytes.used);
    for (uint32_t b = 0; b < count; ++b) bytes.slot[bytes.used + b] = uint8_t(slot);
    bytes.used += count;
  }
  return bytes;
}
inline constexpr SymbolBytes kSymbolBytes = MakeSymbolBytes();

// Counts: by byte value for the one-byte symbols, then by slot for the
// escaped ones.
inline constexpr uint32_t kWordCountSlots = 512;
inline constexpr uint32_t kEscapedCounts = 256;
// The counts LogBlockWords adds to: two sets of kWordCountSlots, whose sums
// are the counts.
inline constexpr uint32_t kWordCountSets = 2;

// Writes the block's symbols from `out` on and answers their end: its DC
// difference, each nonzero AC value with the run of zeros before it (runs of
// sixteen as their own symbol), and an end-of-band when the last value is
// not at position 63. `zigzagMask` has bit k set when zig-zag position k of
// the natural-order block is nonzero; values are within -1024..1023. Each
// symbol adds one to its count in one of the kWordCountSets sets of `counts`.
uint8_t* LogBlockWords(const int16_t natural[64], uint64_t zigzagMask, int32_t& predictor, uint32_t* counts,
                       uint8_t* out);

// Adds one set of LogBlockWords' counts to the counts by DC and AC index.
void AddLoggedCounts(const uint32_t* counts, std::vector<uint32_t>& dc, std::vector<uint32_t>& ac);

}  // namespace lm::rasterport::jpeg
