// A sequential scan's block straight into symbol entries (JpegSymbolLog's
// form), with each symbol counted by its slot: the coder's hottest loop when
// a file is made without a preview.
#pragma once

#include <bit>
#include <cstdint>

namespace lm::rasterport::jpeg {

// A value's size category and its extra bits (ones' complement below zero).
constexpr int Magnitude(int32_t v) { return std::bit_width(uint32_t(v < 0 ? -v : v)); }
constexpr uint32_t ExtraBits(int32_t v, int size) { return uint32_t(v < 0 ? v - 1 : v) & ((1u << size) - 1); }

// Counts indexed by an entry's slot (its top eight bits): DC index i at i,
// AC index i at JpegSymbolLog::kAcSlot + i.
inline constexpr uint32_t kWordCountSlots = 256;
// The counts LogBlockWords adds to: two sets of slots, whose sums are the counts.
inline constexpr uint32_t kWordCountSets = 2;

// Writes the block's entries from `out` on and answers their end: its DC
// difference, each nonzero AC value with the run of zeros before it (runs of
// sixteen as their own symbol), and an end-of-band when the last value is
// not at position 63. `zigzagMask` has bit k set when zig-zag position k of
// the natural-order block is nonzero; values are within -1024..1023. Each
// symbol adds one to its slot in one of the kWordCountSets sets of `counts`.
uint16_t* LogBlockWords(const int16_t natural[64], uint64_t zigzagMask, int32_t& predictor, uint32_t* counts,
                        uint16_t* out);

}  // namespace lm::rasterport::jpeg
