// The envelope record an enveloped object carries as its effect record:
// building it from two meshes, reading it back only when its point counts
// agree with its size, and turning one of the other byte order.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/envelope_records.h"

namespace lm::envelope {

// A record read back: its header and both meshes.
struct EnvelopeView {
  EnvelopeDataHeader header;
  const FixedPoint* base;
  const FixedPoint* shape;
};

// The bytes of a record of these meshes; `objectRect` is left 0.
std::vector<uint8_t> BuildEnvelopeData(int32_t style, const std::vector<FixedPoint>& base,
                                       const std::vector<FixedPoint>& shape, int32_t rows, int32_t columns,
                                       const FixedRect& frame);

// The record of `size` bytes, or nothing when its counts, the counts in its
// point blocks, or its grid do not agree with its size.
std::optional<EnvelopeView> ReadEnvelopeData(const void* data, uint64_t size);

// Turns a record of the other byte order in place; false (and nothing
// turned) when its counts, once readable, do not agree with its size.
bool SwapEnvelopeData(void* data, uint64_t size);

}  // namespace lm::envelope
