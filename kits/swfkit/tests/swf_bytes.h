// Shared helpers of the library's tests: what a writer holds, as bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "swfkit/bit_writer.h"

namespace lm::swf::testing {

using Bytes = std::vector<uint8_t>;

// Flushes nothing: a pending partial byte is not part of the result.
inline Bytes Contents(SwfBitWriter& writer) {
  Bytes out(writer.TotalLength());
  EXPECT_TRUE(writer.CopyTo(out.data()));
  return out;
}

template <class Write>
Bytes Written(Write&& write) {
  SwfBitWriter writer;
  write(writer);
  return Contents(writer);
}

}  // namespace lm::swf::testing
