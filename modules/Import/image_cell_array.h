// Raster cell arrays: a grid of cells on a parallelogram, turned into a host
// image document in the mode its depth and colours call for, filled whole
// or band by band, and placed as a paint object into the parallelogram.
#pragma once

#include <cstddef>
#include <cstdint>

#include "color_def.h"
#include "frames.h"
#include "host_objects.h"
#include "sdk/image_records.h"

namespace lm::import {

struct CCellArrayAtt {
  void Init(uint32_t rowCount, uint32_t columnCount, uint32_t componentCount, int32_t bitDepth, uint32_t a, uint32_t b);

  uint8_t invertBits = 0;        // 1-bit data whose 0 bits are black
  uint8_t twoColourPalette = 0;  // a 1-bit image written as two palette entries
  uint32_t rowsDone = 0;
  uint32_t rows = 0;
  uint32_t columns = 0;
  uint32_t components = 3;
  int32_t depth = 24;  // bits a cell: 0 or 1, 2, 4, 8 (palette indexes), 24, 32
  uint32_t flagA = 1;
  uint32_t flagB = 1;
};

// The image modes a cell array makes.
enum CellImageMode : uint32_t { kCellBitmap = 0, kCellGray = 1, kCellIndexed = 2, kCellRgb = 3, kCellCmyk = 4 };

class CImageCellArray : public gdp::CParallelogram, public CCellArrayAtt {
 public:
  CImageCellArray() = default;
  CImageCellArray(const DPoint& p, const DPoint& q, const DPoint& r, const AxisRecord& axes)
      : gdp::CParallelogram(p, q, r, axes) {}

  // Chooses the mode, makes and fills the document, sets its resolutions,
  // makes the paint object (when asked) and the palette. Throws on failure,
  // leaving neither document nor paint object, and for dimensions or a depth
  // no image can have.
  void CreateImage(ColorTable& table, const CColorDef& colourOfZero, const CColorDef& colourOfOne, bool createObject);
  // The whole array from `size` bytes of rows; the caller's data is not
  // changed. Too little data throws.
  void WritePixels(const uint8_t* data, size_t size);
  // One band of rows, described by `band`'s rows, columns and depth.
  void AppendRows(const uint8_t* data, size_t size, const CCellArrayAtt& band);
  // Places the paint object into the frame; channels nothing was written to
  // get their fill first.
  void ApplyTransform();
  // The paint object takes `opacity` (a byte a cell, rows in the order the
  // cells came, 0 clear) as its transparency mask, turned and mirrored as
  // the cells were; false when the host refuses it.
  bool TakeTransparency(const uint8_t* opacity, size_t size);

  obj::CPaintObj paint;
  ImageDoc* image = nullptr;
  uint32_t mode = kCellBitmap;

 private:
  bool fillPending_ = false;
  bool rowsFlipped_ = false;  // the bands' rows were written bottom up
  void DiscardImage(bool attached);
  // Fills the channels with 255 when no write has covered them yet.
  void FillChannels();
  void WriteBand(const uint8_t* data, size_t size, uint32_t bandRows, uint32_t bandColumns, int32_t bandDepth,
                 int32_t topRow, bool flipRows);
};

}  // namespace lm::import
