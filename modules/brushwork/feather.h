// The separable feather filter: a Gaussian kernel turned into tables that
// take three taps per look-up, run along one line of bytes at a time.
#pragma once

#include <cstdint>

namespace lm::brushwork {

struct FeatherTable {
  int32_t offsets[256];  // per group: what the negative taps' bias adds
  int32_t groups = 0;
  uint32_t* blocks = nullptr;  // groups x 256 packed entries
};

inline constexpr int32_t kMaxFeatherTaps = 256;
inline constexpr int32_t kMaxFeatherGroups = 128;
inline constexpr int32_t kFeatherLineSamples = 1024;

// kernel[0] the centre; `count` taps, normalised so that k0 + 2(k1 + ...) = 1.
void BuildFeatherKernel(double radius, double kernel[kMaxFeatherTaps], int32_t* count);
// 0, or -108 when the table cannot be had (-50 for more taps than it holds).
int16_t BuildFeatherTable(const double kernel[], int32_t count, FeatherTable* out);
void FreeFeatherTable(FeatherTable* table);
// Feathers `count` samples (stepping srcStride) into dst; the line reaches
// radius - 1 samples before and radius after them. A line longer than the
// filter's buffer is left alone.
void FeatherLine(int32_t count, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride,
                 const FeatherTable* table, int32_t radius);

}  // namespace lm::brushwork
