#include "image_cell_array.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "import_errors.h"
#include "import_ids.h"
#include "raster_rows.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import {

namespace {

// Cells beyond this many are refused before anything is allocated.
constexpr int64_t kMaxCells = int64_t(1) << 31;

[[noreturn]] void ThrowBadData() { throw CToolErrException(-1, kMessageBadData); }
[[noreturn]] void ThrowHostFailure() { throw CToolErrException(-1, kMessageNoMemory); }

int32_t CellBits(int32_t depth) { return depth == 0 ? 1 : depth; }

bool KnownDepth(int32_t depth) {
  return depth == 0 || depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 24 || depth == 32;
}

// The colour of palette index j: its entry, else the next higher one
// present, else black.
RGBColor16 RampColour(const ColorTable& table, int32_t j) {
  const auto it = table.lower_bound(j);
  return it == table.end() ? RGBColor16{0, 0, 0} : it->second.ToRGBColor16();
}

bool IsGreyRamp(const ColorTable& table) {
  int32_t matches = 0;
  for (int32_t j = 1; j <= 255; ++j) {
    const RGBColor16 c = RampColour(table, j);
    if (((c.red & c.green & c.blue) >> 8) == j) ++matches;
  }
  return matches > 250;
}

void PutPalette(uint8_t* palette, int32_t index, const CColorDef& colour) {
  const RGBColor16 c = colour.ToRGBColor16();
  palette[index] = uint8_t(c.red >> 8);
  palette[256 + index] = uint8_t(c.green >> 8);
  palette[512 + index] = uint8_t(c.blue >> 8);
}

Fixed Resolution(uint32_t cells, double extent) {
  const double length = std::fabs(extent);
  double value = length > 0.0 ? double(cells) * 72.0 / length : 72.0;
  if (!(value > 1.0)) value = 72.0;
  return TruncToFixed(value);
}

// 1-bit rows to one byte (0 or 1) a pixel, the highest bit first.
void ExpandBits(const uint8_t* source, int64_t rowBytes, int64_t rows, int64_t columns, uint8_t* out) {
  for (int64_t r = 0; r < rows; ++r) {
    const uint8_t* row = source + r * rowBytes;
    uint8_t* to = out + r * columns;
    for (int64_t c = 0; c < columns; ++c) to[c] = (row[c >> 3] >> (7 - (c & 7))) & 1;
  }
}

// Reverses the order of the rows and of the pixels within each row.
void ReverseRowsAndPixels(uint8_t* data, int64_t rowBytes, int64_t rows, int64_t columns, int64_t pixelBytes) {
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  for (int64_t r = 0; r < rows; ++r) {
    uint8_t* line = data + r * rowBytes;
    if (pixelBytes == 0) {  // packed bits
      std::memcpy(row.data(), line, size_t(rowBytes));
      std::memset(line, 0, size_t(rowBytes));
      for (int64_t c = 0; c < columns; ++c) {
        const int64_t from = columns - 1 - c;
        if ((row[size_t(from >> 3)] >> (7 - (from & 7))) & 1) line[c >> 3] |= uint8_t(0x80 >> (c & 7));
      }
    } else {
      for (int64_t a = 0, b = columns - 1; a < b; ++a, --b) {
        std::swap_ranges(line + a * pixelBytes, line + (a + 1) * pixelBytes, line + b * pixelBytes);
      }
    }
  }
  for (int64_t a = 0, b = rows - 1; a < b; ++a, --b) {
    std::swap_ranges(data + a * rowBytes, data + (a + 1) * rowBytes, data + b * rowBytes);
  }
}

}  // namespace

void CCellArrayAtt::Init(uint32_t rowCount, uint32_t columnCount, uint32_t componentCount, int32_t bitDepth, uint32_t a,
                         uint32_t b) {
  invertBits = 0;
  twoColourPalette = 0;
  rowsDone = 0;
  rows = rowCount;
  columns = columnCount;
  components = componentCount;
  depth = bitDepth;
  flagA = a;
  flagB = b;
}

void CImageCellArray::CreateImage(ColorTable& table, const CColorDef& colourOfZero, const CColorDef& colourOfOne,
                                  bool createObject) {
  if (rows == 0 || columns == 0 || rows > INT32_MAX || columns > INT32_MAX ||
      int64_t(rows) * int64_t(columns) > kMaxCells || !KnownDepth(depth)) {
    ThrowBadData();
  }
  const CColorDef white = GrayColor(255), black = GrayColor(0);
  if (depth == 0 || depth == 1) {
    const CColorDef& one = depth == 0 ? colourOfOne : table.FindOrAdd(1);
    const CColorDef& zero = depth == 0 ? colourOfZero : table.FindOrAdd(0);
    if (one.IsEqual(white) && zero.IsEqual(black)) {
      mode = kCellBitmap;
      invertBits = 1;
    } else if (one.IsEqual(black) && zero.IsEqual(white)) {
      mode = kCellBitmap;
    } else {
      mode = kCellIndexed;
      if (depth == 0) twoColourPalette = 1;
    }
  } else if (depth <= 8) {
    mode = kCellIndexed;
  } else {
    mode = depth == 24 ? kCellRgb : kCellCmyk;
  }
  uint32_t documentMode = mode;
  if (mode == kCellIndexed && !twoColourPalette && depth != 1 && IsGreyRamp(table)) documentMode = kCellGray;

  ImageDocSuite* docs = Suites().imageDoc;
  ChannelSuite* channels = Suites().channel;
  if (docs == nullptr || channels == nullptr) ThrowHostFailure();
  if (docs->CreateImageDoc(int16_t(documentMode), int32_t(rows), int32_t(columns), 0, &image) != 0 ||
      image == nullptr) {
    image = nullptr;
    ThrowHostFailure();
  }
  // The channels start filled with 255. The fill waits for the first write:
  // cells that cover the whole image make it needless.
  fillPending_ = true;
  bool failed = false;
  DRect frameRect = *this;
  if (frameRect.right < frameRect.left) std::swap(frameRect.left, frameRect.right);
  if (frameRect.bottom < frameRect.top) std::swap(frameRect.top, frameRect.bottom);
  failed = failed || docs->SetHorizontalResolution(image, Resolution(columns, frameRect.right - frameRect.left)) != 0;
  failed = failed || docs->SetVerticalResolution(image, Resolution(rows, frameRect.bottom - frameRect.top)) != 0;
  failed = failed || docs->SetThirdResolution(image, TruncToFixed(72.0)) != 0;
  bool attached = false;
  if (createObject && !failed) {
    FixedRect fixedFrame{};
    frameRect.ToFixed(fixedFrame);
    try {
      paint.MakePaintObject(&fixedFrame);
    } catch (...) {
      DiscardImage(false);
      throw;
    }
    attached = paint.AttachImage(image) == 0;
    failed = !attached;
  }
  if (failed) {
    DiscardImage(attached);
    ThrowHostFailure();
  }
  // A grey document holds its indexes as levels and has no colour table.
  if (mode != kCellIndexed || documentMode == kCellGray) return;
  uint8_t palette[768] = {};
  if (twoColourPalette) {
    PutPalette(palette, 0, colourOfZero);
    PutPalette(palette, 1, colourOfOne);
  } else {
    for (int32_t j = 0; j < 256; ++j) {
      const auto it = table.find(j);
      PutPalette(palette, j, it == table.end() ? CColorDef() : it->second);
    }
  }
  if (docs->SetColorTable(image, palette) != 0) {
    DiscardImage(attached);
    ThrowHostFailure();
  }
}

// A failed image leaves nothing behind: the paint object (with the image it
// owns, once attached) or the bare document.
void CImageCellArray::DiscardImage(bool attached) {
  if (!attached && image != nullptr && Suites().imageDoc != nullptr) Suites().imageDoc->DisposeImageDoc(image);
  paint.Release(true);
  image = nullptr;
}

void CImageCellArray::FillChannels() {
  if (!fillPending_ || image == nullptr) return;
  fillPending_ = false;
  const int16_t channelCount = mode == kCellRgb ? 3 : (mode == kCellCmyk ? 4 : 1);
  for (int16_t i = 0; i < channelCount; ++i) {
    Channel* channel = nullptr;
    if (Suites().imageDoc->GetImageChannel(image, i, &channel) != 0 ||
        Suites().channel->FillChannel(channel, 255) != 0) {
      ThrowHostFailure();
    }
  }
}

void CImageCellArray::WritePixels(const uint8_t* data, size_t size) {
  if (data == nullptr || image == nullptr) return;
  // Rows go bottom up along a mirrored second edge, as bands of them do.
  WriteBand(data, size, rows, columns, depth, 0, flipY != 0);
  rowsFlipped_ = flipY != 0;
  fillPending_ = false;  // every pixel is written
}

void CImageCellArray::AppendRows(const uint8_t* data, size_t size, const CCellArrayAtt& band) {
  if (rowsDone >= rows || columns == 0 || band.depth > 32 || data == nullptr || image == nullptr) return;
  const uint32_t bandRows = std::min(band.rows, rows - rowsDone);
  const uint32_t bandColumns = std::min(band.columns, columns);
  if (bandRows == 0 || bandColumns == 0) return;
  // A band's cells must read as the image's: its rows are written as they
  // are, without conversion between depths.
  const bool sameLayout = band.depth == depth || (CellBits(band.depth) == 1 && CellBits(depth) == 1);
  if (!sameLayout) ThrowBadData();
  // Rows of the band beyond the image are not written, but the band's own
  // row length still sets where each row starts.
  const int64_t rowBytes = PaddedRowBytes(band.columns, CellBits(band.depth));
  if (int64_t(size) < int64_t(band.rows) * rowBytes) ThrowBadData();
  int32_t top = int32_t(rowsDone);
  if (flipY) top = std::max<int64_t>(0, int64_t(rows) - rowsDone - bandRows);
  std::vector<uint8_t> packed;
  const uint8_t* source = data;
  if (bandColumns != band.columns) {
    // Narrow the rows to the image's width.
    const int64_t narrow = PaddedRowBytes(bandColumns, CellBits(band.depth));
    packed.resize(size_t(narrow * bandRows));
    for (uint32_t r = 0; r < bandRows; ++r)
      std::memcpy(&packed[size_t(r * narrow)], data + r * rowBytes, size_t(narrow));
    source = packed.data();
    size = packed.size();
  }
  FillChannels();
  WriteBand(source, size, bandRows, bandColumns, band.depth, top, flipY != 0);
  rowsFlipped_ = flipY != 0;
  rowsDone += bandRows;
}

void CImageCellArray::WriteBand(const uint8_t* data, size_t size, uint32_t bandRows, uint32_t bandColumns,
                                int32_t bandDepth, int32_t topRow, bool flipRows) {
  const int32_t bits = CellBits(bandDepth);
  const int64_t rowBytes = PaddedRowBytes(bandColumns, bits);
  const int64_t need = rowBytes * int64_t(bandRows);
  if (int64_t(size) < need) ThrowBadData();
  if (topRow < 0 || int64_t(topRow) + bandRows > int64_t(rows) || bandColumns > columns) ThrowBadData();

  // The rows are converted in a buffer of the module's own, so the caller's
  // cells (a pattern's among them) stay as they came.
  std::vector<uint8_t> work;
  const uint8_t* pixels = data;
  int64_t rowStep = rowBytes;
  int64_t pixelBytes = 1;  // 0: packed bits
  int32_t channelCount = 1;
  const bool reverse = flipX != 0;
  const bool needCopy = reverse || flipRows || (mode == kCellBitmap && invertBits) || mode == kCellCmyk;
  if (mode == kCellIndexed && bits < 8) {
    work.resize(size_t(int64_t(bandRows) * bandColumns));
    if (bits == 1) {
      ExpandBits(data, rowBytes, bandRows, bandColumns, work.data());
    } else {
      ExpandPixels(bandRows, bandColumns, 0, bits, data, work.data());
    }
    pixels = work.data();
    rowStep = bandColumns;
  } else if (needCopy) {
    work.assign(data, data + need);
    pixels = work.data();
  }
  uint8_t* mutablePixels = work.empty() ? nullptr : work.data();
  switch (mode) {
    case kCellBitmap:
      pixelBytes = 0;
      if (invertBits) InvertRows(mutablePixels, rowBytes, bandRows);
      break;
    case kCellRgb: pixelBytes = channelCount = 3; break;
    case kCellCmyk:
      pixelBytes = channelCount = 4;
      InvertBytes(mutablePixels, need);
      break;
    default: break;
  }
  if (mutablePixels != nullptr) {
    if (flipRows) FlipRowsVertically(mutablePixels, uint32_t(rowStep), bandRows);
    if (reverse) ReverseRowsAndPixels(mutablePixels, rowStep, bandRows, bandColumns, pixelBytes);
  }

  ImageDocSuite* docs = Suites().imageDoc;
  ChannelSuite* channels = Suites().channel;
  Channel* planes[4] = {};
  for (int16_t i = 0; i < channelCount; ++i)
    if (docs->GetImageChannel(image, i, &planes[i]) != 0) ThrowHostFailure();
  // Interleaved cells go to their channels a band of tile rows at a time, so
  // a band is read from memory once and stays in the cache for the other
  // channels instead of the whole array being read once per channel.
  const int32_t bottom = topRow + int32_t(bandRows);
  for (int32_t top = topRow; top < bottom;) {
    const int32_t next = channelCount == 1 ? bottom : std::min(bottom, (top / kTileSize + 1) * kTileSize);
    const Rect32 rect{top, 0, next, int32_t(bandColumns)};
    const uint8_t* band = pixels + int64_t(top - topRow) * rowStep;
    for (int16_t i = 0; i < channelCount; ++i) {
      int32_t status = 0;
      if (mode == kCellBitmap) {
        status = channels->WriteBitmapRect(planes[i], &rect, band, int32_t(rowStep), 0);
      } else {
        status = channels->WriteChannelRect(planes[i], &rect, band + i, int32_t(rowStep), int32_t(pixelBytes));
      }
      if (status != 0) ThrowHostFailure();
    }
    top = next;
  }
}

void CImageCellArray::ApplyTransform() {
  FillChannels();
  if (paint.object == -1) return;
  FixedPoint position{};
  pointP.ToFixed(position);
  paint.SetTransform(position, FixedPoint{0, 0}, rotationSine, rotationCosine, ShearFactor(), 0.0, false);
}

bool CImageCellArray::TakeTransparency(const uint8_t* opacity, size_t size) {
  ImageDocSuite* docs = Suites().imageDoc;
  ChannelSuite* channels = Suites().channel;
  ObjectTransparencySuite* transparency = Suites().objectTransparency;
  const size_t cells = size_t(rows) * size_t(columns);
  if (paint.object == -1 || docs == nullptr || channels == nullptr || transparency == nullptr || size < cells)
    return false;
  // The mask's rows go where the image's went.
  std::vector<uint8_t> work(opacity, opacity + cells);
  if (rowsFlipped_) FlipRowsVertically(work.data(), columns, rows);
  if (flipX != 0) ReverseRowsAndPixels(work.data(), columns, rows, columns, 1);
  ImageDoc* mask = nullptr;
  if (docs->CreateImageDoc(int16_t(kCellGray), int32_t(rows), int32_t(columns), 0, &mask) != 0 || mask == nullptr)
    return false;
  Channel* plane = nullptr;
  const Rect32 all{0, 0, int32_t(rows), int32_t(columns)};
  if (docs->GetImageChannel(mask, 0, &plane) != 0 ||
      channels->WriteChannelRect(plane, &all, work.data(), int32_t(columns), 1) != 0 ||
      transparency->SetTransparencyMask(paint.object, mask, 0) != 0) {
    docs->DisposeImageDoc(mask);
    return false;
  }
  return true;
}

}  // namespace lm::import
