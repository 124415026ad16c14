// Images of the page pass as kit cell arrays of three-byte cells, sent in
// bands of at most 50000 bytes so that no second copy of a whole image is held.
#include <cstring>

#include "checks.h"
#include "drawn_image.h"
#include "insofilt.h"
#include "kit_interface.h"
#include "sdk/fixed.h"
#include "shape_gate.h"
#include "shell/module_globals.h"

namespace lm::exporter {
namespace {

using filterkit::KitPoint;
using filterkit::MakePoint;

constexpr int32_t kBandBytes = 50000;
constexpr int16_t kCellCodeRgb = -24;
constexpr uint32_t kBandBlockFlags = 66;

struct CellFrame {
  Fixed p[2];  // first cell (min x, min y)
  Fixed r[2];  // end of the first row (max x, min y)
  Fixed q[2];  // last cell (max x, max y)
};

KitPoint Point(Fixed x, Fixed y) { return MakePoint(RoundCoordinate(x), RoundCoordinate(y)); }

int16_t CellArrayK(int16_t code) {
  if (code == 32) return 3;
  if (code == 24 || code == -24) return 1;
  return 0;
}

}  // namespace

void CExInsoFilt::MakeCellFrame(const FixedRect& rect, Fixed out[6]) {
  const Fixed minX = rect.left < rect.right ? rect.left : rect.right;
  const Fixed maxX = rect.left < rect.right ? rect.right : rect.left;
  const Fixed minY = rect.top < rect.bottom ? rect.top : rect.bottom;
  const Fixed maxY = rect.top < rect.bottom ? rect.bottom : rect.top;
  const Fixed values[6] = {minX, minY, maxX, minY, maxX, maxY};
  std::memcpy(out, values, sizeof values);
}

void CExInsoFilt::ImageFrame(const DrawnImage& image, Fixed frame[6]) const {
  const int32_t x = image.m_xPosition, y = image.m_yPosition;
  // The host may place the pixels under a matrix (as it does paint
  // objects): their cells are then units of that matrix, which maps them into
  // points as it maps paths, turned or flipped as it says.
  DoublePoint corners[3] = {{double(x), double(y)},
                            {double(x + image.m_nWidth), double(y)},
                            {double(x + image.m_nWidth), double(y + image.m_nHeight)}};
  if (ShapeGate::TransformByDrawingMatrix(corners, 3)) {
    for (int i = 0; i < 3; ++i) {
      frame[2 * i] = DoubleToFixed(corners[i].h);
      frame[2 * i + 1] = DoubleToFixed(corners[i].v);
    }
    return;
  }
  // Otherwise the position and size are pixels of the export's resolution.
  const Fixed scale = DoubleToFixed(ResolutionToDpi(options.resolution) * 0.013888888888888888);
  const auto toPoints = [scale](int32_t pixels) { return Host().FixedDiv(Fixed(pixels * 65536), scale); };
  const FixedRect bounds{toPoints(y), toPoints(x), toPoints(y + image.m_nHeight), toPoints(x + image.m_nWidth)};
  MakeCellFrame(bounds, frame);
}

void CExInsoFilt::BeginCellArray(const Fixed frame[6], int32_t height, int32_t width, int16_t code) {
  const KitPoint corners[3] = {Point(frame[0], frame[1]), Point(frame[4], frame[5]), Point(frame[2], frame[3])};
  const int32_t counts[2] = {int16_t(width), int16_t(height)};
  KitTable().CBeginCellArray(KitHandle(), corners, counts, code, CellArrayK(code), 1, 3, 0);
}

void CExInsoFilt::WriteCellRows(const Fixed frame[6], int32_t rows, int32_t width, const uint8_t* cells, int16_t code) {
  // Every band carries the corners of the whole image.
  const KitPoint corners[3] = {Point(frame[0], frame[1]), Point(frame[4], frame[5]), Point(frame[2], frame[3])};
  const int32_t counts[2] = {int16_t(width), int16_t(rows)};
  KitTable().CCellArrayRows(KitHandle(), corners, counts, code, 1, cells);
}

void CExInsoFilt::EndCellArray() { KitTable().CEndCellArray(KitHandle()); }

int32_t CExInsoFilt::DrawImage(DrawnImage* image) {
  if (imageFlag == 1) {
    imageFlag = 2;
    return 1;
  }
  // The kit is sent RGB cells only: a CMYK or any other image is converted
  // first, and an image that cannot be converted is left out rather than
  // sent as the host's raw pixels.
  bool converted = false;
  if (image->m_zImageInfo.imageMode != kModeRGB) {
    if (image->ConvertMode(kModeRGB) == 0) {
      EXPORT_REPORT("ConvertMode(plugInModeRGBColor)");
      return 1;
    }
    converted = true;
  }
  Fixed frame[6];
  ImageFrame(*image, frame);
  const int32_t width = image->m_nWidth, height = image->m_nHeight;
  if (height > 32767 || width > 32767 || width <= 0 || height <= 0) {
    EXPORT_REPORT("0");
  } else {
    const int32_t bandRowBytes = (3 * width + 3) / 4 * 4;
    int32_t rowsPerBand = kBandBytes / bandRowBytes;
    if (rowsPerBand == 0) {
      EXPORT_REPORT("cellNumRowsPerBuffer > 0");
      rowsPerBand = 1;
    }
    const uint32_t bandSize = uint32_t(rowsPerBand) * uint32_t(bandRowBytes);
    if (auto* band = static_cast<uint8_t*>(Host().AllocMemBlock(bandSize, kBandBlockFlags))) {
      std::memset(band, 0, bandSize);
      const PixelMap& info = image->m_zImageInfo;
      const auto* pixels = converted ? static_cast<const uint8_t*>(image->m_oImageData.Data())
                                     : static_cast<const uint8_t*>(info.baseAddr);
      BeginCellArray(frame, height, width, kCellCodeRgb);
      for (int32_t r = 0, bandStart = 0; r < height && pixels != nullptr; ++r) {
        if (r + 1 - bandStart != rowsPerBand && r != height - 1) continue;
        for (int32_t j = bandStart; j <= r; ++j) {
          const uint8_t* source = pixels + ptrdiff_t(j) * info.rowBytes;
          uint8_t* out = band + ptrdiff_t(j - bandStart) * bandRowBytes;
          for (int32_t x = 0; x < width; ++x, source += info.colBytes, out += 3) {
            out[0] = source[0];
            out[1] = source[info.planeBytes];
            out[2] = source[2 * info.planeBytes];
          }
        }
        WriteCellRows(frame, r + 1 - bandStart, width, band, kCellCodeRgb);
        bandStart = r + 1;
      }
      EndCellArray();
      Host().FreeMemBlock(band);
    }
  }
  if (converted) image->m_oImageData.Free();
  return 1;
}

}  // namespace lm::exporter
