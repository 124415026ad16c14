// The off-screen pixels of an export preview pane: an RGB (or other mode)
// buffer in the pixel-map layout, planes one after the other, that can be
// laid with the transparency checkerboard; and the host's description of a
// pixel area made from a pixel map.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/image_records.h"

namespace lm::rasterport {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  ~PixelBuffer();
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  // A block of the rectangle's size in the mode's channels; a failure
  // leaves the buffer as it was.
  int16_t Allocate(const Rect32& rect, int16_t mode);
  // RGB buffers only: 8 x 8 squares on the grid of multiples of 8 (from the
  // bounds' origin), dark where the square numbers add up even.
  void FillCheckerboard(const Rect32& rect, uint8_t light, uint8_t dark);
  // Every pixel of the buffer the colour's red, green and blue (RGB buffers).
  void Fill(const uint8_t rgb[3]);
  // The pixel at (row, column) of the buffer, counted from its top left.
  uint8_t* PixelAt(int32_t row, int32_t column, int32_t plane);
  // Draws the buffer with its top left at the destination's through the
  // host's current drawing port (callers bracket it with BeginDrawToDC and
  // EndDrawToDC); the port's answer, -1 without pixels.
  int32_t Draw(const Rect32& destination) const;
  const PixelMap& map() const { return map_; }

 private:
  PixelMap map_{};
  MemBlock block_ = nullptr;
};

// The host's description of a pixel area; a mask, when there is one, is
// the plane after the colour planes.
struct PixelMapDesc {
  int16_t imageMode = 0;
  int32_t hasMask = 0;
  Rect32 bounds{};
  void* baseAddr = nullptr;
  int32_t rowBytes = 0, colBytes = 0, planeBytes = 0;
  void* maskBaseAddr = nullptr;
  int32_t maskRowBytes = 0, maskColBytes = 0;
  uint8_t zero = 0;

  int32_t InitFromImage(const PixelMap& map, const int32_t* hasMaskFlag);
};

}  // namespace lm::rasterport
