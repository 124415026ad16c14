// The primitives that write step indices into the pixel renderer's index
// buffer (one byte a pixel): spans, rectangles, ellipses and polygons. Each
// adds the pixel origin offset to its coordinates and clips to the buffer;
// nothing is ever written outside it.
#pragma once

#include <cstdint>
#include <vector>

namespace lm::gradient {

// An index buffer: `height` rows of `width` bytes.
struct IndexBuffer {
  uint8_t* pixels;
  int32_t width;
  int32_t height;
};

// A polygon point in view pixels, held in 16 bits.
struct PixelPoint {
  int16_t y;
  int16_t x;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Pixel coordinates are 16-bit: a value beyond the range is clamped to its
// end, never wrapped round to the other side.
int16_t ClampToPixel(double value);

// The offset added to every coordinate a primitive receives; it lets a
// rasterizer work in the frame's pixels while writing into a clipped buffer.
void SetPixelOrigin(int32_t x, int32_t y);
void AddPixelOrigin(int32_t dx, int32_t dy);
void ResetPixelOrigin();

// Row y from x1 to x2, both included.
void FillSpanH(int32_t x1, int32_t x2, int32_t y, uint8_t value, const IndexBuffer& buffer);
// Column x from y1 to y2, both included.
void FillSpanV(int32_t x, int32_t y1, int32_t y2, uint8_t value, const IndexBuffer& buffer);
// The rectangle, both ends included; the corners may come in either order.
void FillRectIndex(int32_t top, int32_t left, int32_t bottom, int32_t right, uint8_t value, const IndexBuffer& buffer);
// The ellipse of the box grown by 0.4 of its half-axes on every side (its
// half-axes 1.4 times the box's); a box 0 wide or high draws a line.
void FillEllipseIndex(int32_t top, int32_t left, int32_t bottom, int32_t right, uint8_t value,
                      const IndexBuffer& buffer);
// Every row from its first to its last crossing of the outline, so holes and
// notches are filled too. Fewer than 3 points fill nothing. 0.
int32_t FillPolygonIndex(const std::vector<PixelPoint>& points, uint8_t value, const IndexBuffer& buffer);

// a + ((b - a) x trunc(t x 256)) / 256; a at t = 0 and b at t = 1.
int32_t LerpByFraction(int32_t a, int32_t b, float t);

}  // namespace lm::gradient
