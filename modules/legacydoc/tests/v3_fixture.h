// Builds version 3 document files for the tests, in the Windows
// (little-endian) and Macintosh (big-endian) forms, plain or compressed: the
// sections in the reader's order, each compressed section one unit.
#pragma once

#include <cstdint>
#include <vector>

namespace lm::legacydoc::fixtures {

using Bytes = std::vector<uint8_t>;

struct FixtureOptions {
  bool windows = true;
  int16_t version = 107;
  bool compressed = false;
  int32_t objects = 3;        // records 1..objects (objectCount = objects + 1)
  int32_t segmentCount = -1;  // -1: as many as the data needs
  int16_t patterns = 3;
  bool slideTag = true;       // Windows: a ('Peep', 'Data', 2) entry, then ('Peep', 'Data', 1)
  uint8_t gridSnap[10] = {};  // little-endian extended real
};

Bytes BuildFixture(const FixtureOptions& options);
// The compressed unit that answers one read of `plain.size()` bytes.
Bytes CompressUnit(const Bytes& plain, bool windows, int16_t version);
// The data each object carries: its number as a 32-bit value, twice.
inline constexpr uint32_t kObjectDataSize = 8;

}  // namespace lm::legacydoc::fixtures
