// The SWF ADPCM encoder: packets of 4,096 frames, each opening with the
// exact sample and a step index per channel, then codeBits-wide deltas.
#pragma once

#include <cstdint>

#include "swfkit/bit_writer.h"

namespace lm::swf {

class SwfAdpcmEncoder {
 public:
  // flags: bit 0 stereo, bit 1 16-bit input (else unsigned 8-bit).
  // codeBits outside 2..5 is taken as 4.
  SwfAdpcmEncoder(uint8_t flags, uint32_t codeBits);
  // Encodes frames of interleaved samples, 16-bit little-endian or 8-bit
  // unsigned; linear in the samples.
  void Encode(const uint8_t* samples, uint32_t frames, SwfBitWriter& out);
  // Completes the last byte with zero bits.
  void Finish(SwfBitWriter& out) { out.Flush(); }

  int32_t Prediction(uint32_t channel) const { return prediction_[channel]; }
  int32_t StepIndex(uint32_t channel) const { return stepIndex_[channel]; }

 private:
  void EncodeBlock(const int16_t* samples, uint32_t frames, SwfBitWriter& out);
  void EncodeSample(uint32_t channel, int32_t sample, SwfBitWriter& out);

  uint32_t channels_;
  bool eightBit_;
  uint32_t codeBits_;
  uint32_t frameCounter_ = 0;
  int32_t prediction_[2] = {0, 0};
  int32_t stepIndex_[2] = {0, 0};
};

}  // namespace lm::swf
