#include "run_length_coder.h"

#include <cstring>

namespace lm::squeeze {
namespace {

constexpr uint32_t kLongestPacket = 127;

class PacketWriter {
 public:
  explicit PacketWriter(uint8_t* out) : out_(out) {}
  void Literal(const uint8_t* bytes, uint32_t count) {
    out_[used_++] = uint8_t(count - 1);
    std::memcpy(out_ + used_, bytes, count);
    used_ += count;
  }
  void Run(uint8_t value, uint32_t count) {
    out_[used_++] = uint8_t(257 - count);
    out_[used_++] = value;
  }
  uint32_t End() {
    out_[used_++] = kRunLengthEnd;
    return used_;
  }

 private:
  uint8_t* out_;
  uint32_t used_ = 0;
};

}  // namespace

uint32_t RunLengthCode(const uint8_t* bytes, uint32_t length, uint8_t* out) {
  PacketWriter writer(out);
  if (length == 0) return writer.End();
  // The literal bytes not yet written lie in the input, ending at the
  // current byte; `run` counts the repeats of `prev` so far.
  uint8_t prev = bytes[0];
  uint32_t literalStart = 0, literalCount = 1, run = 1;
  for (uint32_t i = 1; i < length; ++i) {
    const uint8_t c = bytes[i];
    if (c == prev) {
      // prev now belongs to the run: the literals before it go out.
      if (run == 1 && literalCount > 1) writer.Literal(bytes + literalStart, literalCount - 1);
      literalCount = 0;
      if (run == kLongestPacket) {
        writer.Run(prev, run);
        literalStart = i;
        literalCount = 1;
        run = 1;
      } else {
        ++run;
      }
    } else {
      if (run > 1) writer.Run(prev, run);
      if (literalCount == kLongestPacket) {
        writer.Literal(bytes + literalStart, literalCount);
        literalCount = 0;
      }
      if (literalCount == 0) literalStart = i;
      prev = c;
      ++literalCount;
      run = 1;
    }
  }
  if (literalCount > 0)
    writer.Literal(bytes + literalStart, literalCount);
  else if (run > 1)
    writer.Run(prev, run);
  return writer.End();
}

}  // namespace lm::squeeze
