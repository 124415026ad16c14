// The pixel grid the editor works on: width x height palette indices, row
// after row, x fastest, with its editing operations.
#pragma once

#include <cstdint>
#include <vector>

#include "bmp_colors.h"

namespace lm::iconsmith {

class BmpData {
 public:
  BmpData() = default;
  BmpData(int width, int height, uint8_t index = 0);
  BmpData(const BmpData&) = default;
  BmpData& operator=(const BmpData&) = default;
  virtual ~BmpData() = default;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }
  const CBmpColors& colors() const { return colors_; }

  // Bytes added are 0; the existing bytes keep their order (position
  // x + y x width is not kept when the width changes).
  void Resize(int width, int height);
  // Position x + y x width; a position outside the array is ignored, and
  // reads as -1.
  void SetPixel(int x, int y, int index);
  int GetPixel(int x, int y) const;
  void Fill(uint8_t index);
  void Assign(const BmpData& other) { *this = other; }

  // The outline, and every cell, of the rectangle between two cells.
  void DrawFrame(int x1, int y1, int x2, int y2, uint8_t index);
  void FillRect(int x1, int y1, int x2, int y2, uint8_t index);
  // Every pixel moves by (dx, dy), wrapping around in both directions.
  void MoveCyclic(int dx, int dy);
  // The 4-connected region holding the index of (x, y) gets `index`.
  void FloodFill(int x, int y, uint8_t index);

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  std::vector<uint8_t> bytes_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  CBmpColors colors_;
};

}  // namespace lm::iconsmith
