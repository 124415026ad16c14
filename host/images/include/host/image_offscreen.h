// Offscreen buffers and their pixel maps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sdk/image_records.h"

namespace lm {

struct OffscreenPixMap {
  Rect32 bounds{};
  int32_t depth = 32;
  int32_t rowBytes = 0;  // a multiple of 4
  std::vector<uint8_t> pixels;
  // Blue, green, red, 0 for each of the 256 colours of an 8-bit map.
  std::array<uint8_t, 1024> palette{};
};

struct Offscreen {
  OffscreenPixMap map;
  int32_t flags = 0;
  uint32_t owner = 0;
};

namespace host {
// For tests: while set, NewOffscreen makes no buffer and answers -108, as
// when memory runs out.
void FailNewOffscreen(bool fail);
}  // namespace host

}  // namespace lm
