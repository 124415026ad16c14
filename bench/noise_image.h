// The same random pixels for a benchmark's two sides: three planes of
// bytes from fixed seeds, written into a host image for our side and
// interleaved for libraries that take RGB triples.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "host/image_channel.h"
#include "sdk/image_records.h"

namespace lm::bench {

// One plane of `rows` x `columns` random bytes from `seed`.
inline std::vector<uint8_t> NoisePlane(uint32_t seed, int rows, int columns) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(size_t(rows) * size_t(columns));
  for (uint8_t& b : bytes) b = uint8_t(random());
  return bytes;
}

// Planes 0-2 of the image get the planes of seeds 1-3.
inline void WriteNoisePlanes(ImageDoc& image, int rows, int columns) {
  for (int p = 0; p < 3; ++p) {
    const std::vector<uint8_t> plane = NoisePlane(uint32_t(p + 1), rows, columns);
    for (int r = 0; r < rows; ++r)
      image.channels[p].channel->WriteSegment(r, 0, columns, &plane[size_t(r) * size_t(columns)], 1);
  }
}

// The same three planes as RGB triples.
inline std::vector<uint8_t> InterleavedNoise(int rows, int columns) {
  std::vector<std::vector<uint8_t>> planes;
  for (int p = 0; p < 3; ++p) planes.push_back(NoisePlane(uint32_t(p + 1), rows, columns));
  std::vector<uint8_t> rgb(size_t(rows) * size_t(columns) * 3);
  for (size_t i = 0; i < size_t(rows) * size_t(columns); ++i)
    for (int p = 0; p < 3; ++p) rgb[i * 3 + size_t(p)] = planes[size_t(p)][i];
  return rgb;
}

}  // namespace lm::bench
