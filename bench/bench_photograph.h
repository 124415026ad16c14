// A generated photograph: smooth light and shade with sensor noise, which
// compresses like a photograph. Rows of `width` pixels of `step` bytes,
// red, green and blue from byte `first` of each pixel (the rest 0).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace lm::bench {

inline std::vector<uint8_t> Photograph(int seed, int width, int height, int step = 3, int first = 0) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, 3);
  std::vector<uint8_t> pixels(size_t(width) * height * step);
  const double fx = 0.002 + 0.001 * seed, fy = 0.003;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) {
        const double v = 128 + 90 * std::sin(fx * x * (c + 1) + fy * y) * std::cos(fy * y * (3 - c) + seed);
        pixels[(size_t(y) * width + x) * step + first + c] = uint8_t(std::clamp(v + noise(random), 0.0, 255.0));
      }
  return pixels;
}

}  // namespace lm::bench
