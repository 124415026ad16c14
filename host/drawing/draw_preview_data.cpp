// The host's preview format, as clip-art volumes carry it: a block that
// starts with '!' holds a 28-byte header (bytes 1 to 3 unused, then six
// words: rows, columns, image mode, row bytes, pixel step, plane step) and
// the pixels; it is drawn scaled to fit the rectangle and centred in it.
// Other blocks draw nothing.
#include <algorithm>
#include <cstring>

#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/render.h"
#include "sdk/fixed.h"
#include "sdk/image_records.h"

namespace lm::host {
namespace {

constexpr uint32_t kPreviewHeader = 28;
constexpr int32_t kMaxPreviewSide = 8192;

int32_t DrawPreviewData(MemBlock block, const FixedRect* rect) {
  if (block == nullptr || rect == nullptr) return -1;
  const uint32_t size = CurrentHost().procs().GetBlockSize(block);
  const auto* bytes = static_cast<const uint8_t*>(block);
  if (size < kPreviewHeader || bytes[0] != '!') return -1;
  int32_t words[6];
  std::memcpy(words, bytes + 4, sizeof words);
  const int32_t rows = words[0], columns = words[1], mode = words[2], rowBytes = words[3], pixelStep = words[4],
                planeStep = words[5];
  const int32_t channels = mode == kModeRGB ? 3 : mode == kModeGray || mode == kModeIndexed ? 1 : 0;
  if (rows <= 0 || columns <= 0 || rows > kMaxPreviewSide || columns > kMaxPreviewSide || channels == 0 ||
      pixelStep <= 0 || planeStep < 0 || rowBytes <= 0) {
    return -1;
  }
  // Every pixel the header names lies inside the block.
  const uint64_t last = uint64_t(rows - 1) * uint64_t(rowBytes) + uint64_t(columns - 1) * uint64_t(pixelStep) +
                        uint64_t(channels - 1) * uint64_t(planeStep) + 1;
  if (kPreviewHeader + last > size) return -1;
  RasterTarget* raster = CurrentDrawing().raster();
  if (raster == nullptr) return 0;
  const PixelMapRecord image{1, 0, 0, rows, columns, mode, rowBytes, pixelStep, planeStep, bytes + kPreviewHeader, {}};
  const double width = FixedToDouble(rect->right - rect->left), height = FixedToDouble(rect->bottom - rect->top);
  if (width <= 0 || height <= 0) return 0;
  const double scale = std::min(width / columns, height / rows);
  const Fixed top = rect->top + DoubleToFixed((height - rows * scale) / 2);
  const Fixed left = rect->left + DoubleToFixed((width - columns * scale) / 2);
  // A preview is resampled smoothly, as a picture scaled for show is.
  raster->PaintImage(CurrentDrawing().state(), PixelMapToRgba(image, nullptr, nullptr), columns, rows, top, left, scale,
                     true);
  return 0;
}

}  // namespace

void InstallPreviewDataProcs(HostProcs& procs) { procs.DrawPreviewData = &DrawPreviewData; }

}  // namespace lm::host
