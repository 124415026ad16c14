#include "swfkit/adpcm_encoder.h"

#include <cstdlib>

namespace lm::swf {
namespace {

constexpr int32_t kAdpcmSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int32_t kIndexAdjust2[] = {-1, 2};
constexpr int32_t kIndexAdjust3[] = {-1, -1, 2, 4};
constexpr int32_t kIndexAdjust4[] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int32_t kIndexAdjust5[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
constexpr const int32_t* kIndexAdjust[] = {kIndexAdjust2, kIndexAdjust3, kIndexAdjust4, kIndexAdjust5};

constexpr uint32_t kPacketFrames = 4096;
constexpr uint32_t kChunkFrames = 4096;

// The smallest index whose step covers the distance to the next sample.
int32_t InitialStepIndex(int32_t distance) {
  for (int32_t i = 0; i < 63; ++i)
    if (kAdpcmSteps[i] >= distance) return i;
  return 63;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

}  // namespace

SwfAdpcmEncoder::SwfAdpcmEncoder(uint8_t flags, uint32_t codeBits)
    : channels_((flags & 1) != 0 ? 2 : 1), eightBit_((flags & 2) == 0), codeBits_(codeBits) {
  SwfDiagnostic(codeBits >= 2 && codeBits <= 5);
  if (codeBits_ < 2 || codeBits_ > 5) codeBits_ = 4;
}

void SwfAdpcmEncoder::Encode(const uint8_t* samples, uint32_t frames, SwfBitWriter& out) {
  int16_t chunk[kChunkFrames * 2];
  for (uint32_t done = 0; done < frames;) {
    const uint32_t count = frames - done < kChunkFrames ? frames - done : kChunkFrames;
    const uint32_t values = count * channels_;
    const uint8_t* in = samples + uint64_t{done} * channels_ * (eightBit_ ? 1 : 2);
    for (uint32_t i = 0; i < values; ++i) {
      chunk[i] =
          eightBit_ ? static_cast<int16_t>((in[i] - 128) * 256) : static_cast<int16_t>(in[2 * i] | in[2 * i + 1] << 8);
    }
    EncodeBlock(chunk, count, out);
    done += count;
  }
}

void SwfAdpcmEncoder::EncodeBlock(const int16_t* samples, uint32_t frames, SwfBitWriter& out) {
  for (uint32_t f = 0; f < frames; ++f) {
    if (frameCounter_ == 0) out.WriteBits(codeBits_ - 2, 2);
    ++frameCounter_;
    const int16_t* frame = samples + f * channels_;
    if ((frameCounter_ & (kPacketFrames - 1)) == 1) {
      // A packet that opens on the block's last frame has no next sample:
      // its own sample stands for it, which gives the smallest step.
      const int16_t* next = f + 1 < frames ? frame + channels_ : frame;
      for (uint32_t c = 0; c < channels_; ++c) {
        prediction_[c] = frame[c];
        stepIndex_[c] = InitialStepIndex(std::abs(int32_t{next[c]} - frame[c]));
        out.WriteBits(static_cast<uint16_t>(frame[c]), 16);
        out.WriteBits(static_cast<uint32_t>(stepIndex_[c]), 6);
      }
      continue;
    }
    for (uint32_t c = 0; c < channels_; ++c) EncodeSample(c, frame[c], out);
  }
}

void SwfAdpcmEncoder::EncodeSample(uint32_t channel, int32_t sample, SwfBitWriter& out) {
  int32_t diff = sample - prediction_[channel];
  uint32_t sign = 0;
  if (diff < 0) {
    sign = 1u << (codeBits_ - 1);
    diff = -diff;
  }
  // The 6-bit packet index may name 63, past the table's last step.
  int32_t step = kAdpcmSteps[Clamp(stepIndex_[channel], 0, 88)];
  uint32_t code = 0;
  int32_t change = 0;
  for (uint32_t mask = 1u << (codeBits_ - 2); mask != 0; mask >>= 1) {
    if (diff >= step) {
      code |= mask;
      diff -= step;
      change += step;
    }
    step >>= 1;
  }
  change += step;
  prediction_[channel] =
      Clamp(sign != 0 ? prediction_[channel] - change : prediction_[channel] + change, -32768, 32767);
  stepIndex_[channel] = Clamp(stepIndex_[channel] + kIndexAdjust[codeBits_ - 2][code], 0, 88);
  out.WriteBits(code | sign, codeBits_);
}

}  // namespace lm::swf
