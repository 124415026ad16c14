#include "feather.h"

#include <cmath>
#include <cstring>

#include "sdk/messages.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

// Four times v x tap, to the nearest integer.
int32_t Product(int32_t v, double tap) { return int32_t(v * tap * 262144.0 + 32768.0) >> 16; }
int32_t Bias(double tap) { return tap < 0 ? int32_t(-tap * 1024.0) : 0; }

// Samples the table reads around the line beyond its radius; kept zero.
constexpr int32_t kMargin = 4;

}  // namespace

void BuildFeatherKernel(double radius, double kernel[kMaxFeatherTaps], int32_t* count) {
  kernel[0] = 1.0;
  double sum = 1.0;
  int32_t i = 1;
  for (; i < kMaxFeatherTaps; ++i) {
    const double v = std::exp(-std::pow(i / radius, 2.0) / std::sqrt(2.0));
    if (v / (2.0 * v + sum) < 0.0044) break;
    kernel[i] = v;
    sum += 2.0 * v;
  }
  *count = i;
  for (int32_t j = 0; j < i; ++j) kernel[j] /= sum;
}

int16_t BuildFeatherTable(const double kernel[], int32_t count, FeatherTable* out) {
  const int32_t groups = (count + 2) / 3;
  if (count <= 0 || groups > kMaxFeatherGroups) return -50;
  auto* blocks = static_cast<uint32_t*>(Host().AllocMemBlock(uint32_t(groups) * 1024, 2));
  if (blocks == nullptr) return int16_t(kResultOutOfMemory);
  double total = kernel[0];
  for (int32_t i = 1; i < count; ++i) total += 2.0 * kernel[i];
  if (std::fabs(total - 1.0) > 0.001) Host().MessageBeep(0);
  std::memset(out->offsets, 0, sizeof out->offsets);
  const auto tap = [&](int32_t i) { return i < count ? kernel[i] : 0.0; };
  for (int32_t g = 0; g < groups; ++g) {
    // The centre counts from both sides.
    const double a = g == 0 ? tap(0) / 2.0 : tap(3 * g), b = tap(3 * g + 1), c = tap(3 * g + 2);
    if (std::fabs(a) + std::fabs(b) + std::fabs(c) > 1.0) Host().MessageBeep(0);
    const int32_t biasA = Bias(a), biasB = Bias(b), biasC = Bias(c);
    out->offsets[g] += 2 * (biasA + biasB + biasC);
    uint32_t* block = blocks + g * 256;
    block[0] = 0;
    for (int32_t v = 1; v < 256; ++v) {
      block[v] = uint32_t(Product(v, a) + biasA) + (uint32_t(Product(v, b) + biasB) << 10) +
                 (uint32_t(Product(v, c) + biasC) << 20);
    }
  }
  out->groups = groups;
  out->blocks = blocks;
  return 0;
}

void FreeFeatherTable(FeatherTable* table) {
  if (table->blocks != nullptr) Host().FreeMemBlock(table->blocks);
  table->blocks = nullptr;
  table->groups = 0;
}

void FeatherLine(int32_t count, const uint8_t* src, int32_t srcStride, uint8_t* dst, int32_t dstStride,
                 const FeatherTable* table, int32_t radius) {
  const int32_t samples = count + 2 * radius - 1;
  if (count <= 0 || radius < 1 || samples > kFeatherLineSamples || table->groups > kMaxFeatherGroups ||
      3 * table->groups > radius + 2)
    return;
  // The groups read up to two samples past the radius on each side: the
  // buffer keeps them zero instead of reading past the line.
  uint8_t line[kFeatherLineSamples + 2 * kMargin] = {};
  for (int32_t k = 0; k < samples; ++k) line[kMargin + k] = src[(k - (radius - 1)) * srcStride];
  const uint8_t* p = line + kMargin + radius - 1;
  uint32_t left[kMaxFeatherGroups], right[kMaxFeatherGroups];
  for (int32_t g = 0; g < table->groups; ++g) {
    const uint32_t* t = table->blocks + g * 256;
    left[g] = (t[p[-3 * g - 2]] >> 10) + t[p[-3 * g - 1]];
    right[g] = (t[p[3 * g]] << 10) + t[p[3 * g + 1]];
  }
  for (int32_t i = 0; i < count; ++i, ++p) {
    int32_t sum = 0;
    for (int32_t g = 0; g < table->groups; ++g) {
      const uint32_t* t = table->blocks + g * 256;
      left[g] = (left[g] >> 10) + t[p[-3 * g]];
      right[g] = (right[g] << 10) + t[p[3 * g + 2]];
      sum += int32_t(left[g] & 1023) + int32_t((right[g] >> 20) & 1023) - table->offsets[g];
    }
    // The products are four times the taps': one rounding for the sum.
    const int32_t out = (sum + 2) >> 2;
    dst[i * dstStride] = uint8_t(out < 1 ? 0 : out > 255 ? 255 : out);
  }
}

}  // namespace lm::brushwork
