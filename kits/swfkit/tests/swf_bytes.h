// Shared helpers of the library's tests: what a writer holds, as bytes.
#pragma once

#include <cstdint>
#include <string_view>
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

// What a tag writes, header included.
template <class Tag>
Bytes TagBytes(Tag& tag) {
  return Written([&](SwfBitWriter& w) { tag.Write(w); });
}

struct TagFrame {
  uint32_t code = 0;
  uint32_t length = 0;
  bool longHeader = false;
  Bytes body;
};

// Splits one framed tag into its code, stated length and body.
inline TagFrame Frame(const Bytes& tag) {
  TagFrame f;
  if (tag.size() < 2) return f;
  const uint32_t head = tag[0] | tag[1] << 8;
  f.code = head >> 6;
  f.length = head & 0x3F;
  size_t at = 2;
  if (f.length == 0x3F && tag.size() >= 6) {
    f.longHeader = true;
    f.length = tag[2] | tag[3] << 8 | tag[4] << 16 | static_cast<uint32_t>(tag[5]) << 24;
    at = 6;
  }
  f.body.assign(tag.begin() + static_cast<long>(at), tag.end());
  return f;
}

// "1 000 1" -> the bits packed from the most significant end, zero padded.
inline Bytes Bits(std::string_view text) {
  Bytes out;
  int used = 8;
  for (char c : text) {
    if (c != '0' && c != '1') continue;
    if (used == 8) {
      out.push_back(0);
      used = 0;
    }
    if (c == '1') out.back() |= static_cast<uint8_t>(0x80 >> used);
    ++used;
  }
  return out;
}

inline uint32_t Le16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
inline uint32_t Le32At(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

}  // namespace lm::swf::testing
