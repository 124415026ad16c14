// The Gaussian kernels of PixelOpsService: the one-sided weights, a prepared
// two-sided kernel held by the host under a word of the caller's state, the
// line convolution over it, and the offset subtraction of High Pass.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "host/pixel_ops.h"

namespace lm::host::pixelops {
namespace {

// The prepared kernels, by the word the caller's state holds (0: none).
struct PreparedKernels {
  std::mutex lock;
  std::map<uint32_t, std::vector<double>> kernels;
  uint32_t next = 1;
};
PreparedKernels& Prepared() {
  static PreparedKernels prepared;
  return prepared;
}

uint32_t HeldWord(const void* state) {
  uint32_t word = 0;
  std::memcpy(&word, static_cast<const uint8_t*>(state) + kGaussianStateHeldWord, sizeof word);
  return word;
}
void SetHeldWord(void* state, uint32_t word) {
  std::memcpy(static_cast<uint8_t*>(state) + kGaussianStateHeldWord, &word, sizeof word);
}

void GaussianWeights(double sigma, double* weights, int32_t* count) {
  int32_t n = 1;
  weights[0] = 1.0;
  if (sigma > 0) {
    const double floor = 1.0 / 4096.0;
    for (; n < kGaussianMaxWeights; ++n) {
      const double g = std::exp(-double(n) * n / (2.0 * sigma * sigma));
      if (g < floor) break;
      weights[n] = g;
    }
  }
  double sum = weights[0];
  for (int32_t j = 1; j < n; ++j) sum += 2.0 * weights[j];
  for (int32_t j = 0; j < n; ++j) weights[j] /= sum;
  *count = n;
}

int16_t PrepareGaussian(const double* weights, int32_t count, void* state) {
  if (weights == nullptr || state == nullptr || count < 1 || count > kGaussianMaxWeights) return -108;
  PreparedKernels& prepared = Prepared();
  const std::lock_guard<std::mutex> hold(prepared.lock);
  const uint32_t word = prepared.next++;
  prepared.kernels[word].assign(weights, weights + count);
  SetHeldWord(state, word);
  return 0;
}

void ReleaseGaussian(void* state) {
  if (state == nullptr) return;
  const uint32_t word = HeldWord(state);
  if (word == 0) return;
  PreparedKernels& prepared = Prepared();
  const std::lock_guard<std::mutex> hold(prepared.lock);
  prepared.kernels.erase(word);
  SetHeldWord(state, 0);
}

// The held weights when the state holds a kernel, else the caller's.
const double* KernelWeights(const double* weights, const void* state, int32_t* n) {
  if (state == nullptr || HeldWord(state) == 0) return weights;
  PreparedKernels& prepared = Prepared();
  const std::lock_guard<std::mutex> hold(prepared.lock);
  const auto found = prepared.kernels.find(HeldWord(state));
  if (found == prepared.kernels.end()) return weights;
  *n = std::min(*n, int32_t(found->second.size()));
  return found->second.data();
}

void ConvolveLine(int32_t count, const uint8_t* source, int32_t sourceStep, uint8_t* destination,
                  int32_t destinationStep, const double* weights, const void* state, int32_t n) {
  if (n < 1) return;
  const double* g = KernelWeights(weights, state, &n);
  // The kernel is symmetric: each pair of samples at one distance shares a weight.
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* at = source + intptr_t(i) * sourceStep;
    double sum = g[0] * at[0];
    for (int32_t j = 1; j < n; ++j) sum += g[j] * (at[intptr_t(j) * sourceStep] + at[-intptr_t(j) * sourceStep]);
    destination[intptr_t(i) * destinationStep] = uint8_t(std::clamp(std::floor(sum + 0.5), 0.0, 255.0));
  }
}

void SubtractPixels(int32_t rows, int32_t columns, const uint8_t* first, int32_t firstRowBytes, const uint8_t* second,
                    int32_t secondRowBytes, uint8_t* destination, int32_t destinationRowBytes, int32_t scale,
                    int32_t offset) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* a = first + intptr_t(r) * firstRowBytes;
    const uint8_t* b = second + intptr_t(r) * secondRowBytes;
    uint8_t* d = destination + intptr_t(r) * destinationRowBytes;
    for (int32_t c = 0; c < columns; ++c) d[c] = uint8_t(std::clamp((a[c] - b[c]) * scale + offset, 0, 255));
  }
}

}  // namespace

void FillGaussianMembers(PixelOpsService& s) {
  s.GaussianWeights = &GaussianWeights;
  s.PrepareGaussian = &PrepareGaussian;
  s.ReleaseGaussian = &ReleaseGaussian;
  s.ConvolveLine = &ConvolveLine;
  s.SubtractPixels = &SubtractPixels;
}

}  // namespace lm::host::pixelops
