// One-bit wrap masks: objects drawn through the current port between the
// begin and end of a mask's drawing land in a raster over the mask's area
// with hard edges, and every pixel they cover, whatever its colour, becomes
// a set bit.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "host/drawing.h"
#include "host/host.h"
#include "host/render.h"
#include "sdk/fixed.h"

namespace lm {

struct WrapMaskRecord {
  Rect16 bounds{};
  int16_t rowBytes = 0;
  std::vector<uint8_t> bits;
  std::unique_ptr<host::RasterTarget> raster;
  host::DrawDestination saved;
};

namespace host {
namespace {

int32_t Rows(const WrapMaskRecord& mask) { return int32_t(mask.bounds.bottom) - mask.bounds.top; }
int32_t Columns(const WrapMaskRecord& mask) { return int32_t(mask.bounds.right) - mask.bounds.left; }

WrapMask NewWrapMask() { return new (std::nothrow) WrapMaskRecord; }

int32_t SetWrapMaskBounds(WrapMask mask, const Rect16* bounds, int32_t, int32_t) {
  if (mask == nullptr || bounds == nullptr || mask->raster) return 0;
  const int64_t rows = int64_t(bounds->bottom) - bounds->top, columns = int64_t(bounds->right) - bounds->left;
  if (rows <= 0 || columns <= 0) return 0;
  const int64_t rowBytes = (columns + 15) / 16 * 2;
  if (uint64_t(rows) * uint64_t(rowBytes) > kWrapMaskByteLimit) return 0;
  try {
    mask->bits.assign(size_t(rows * rowBytes), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  mask->bounds = *bounds;
  mask->rowBytes = int16_t(rowBytes);
  return 1;
}

int32_t BeginWrapMaskDrawing(WrapMask mask) {
  if (mask == nullptr || mask->bits.empty() || mask->raster) return -50;
  const FixedRect area{IntToFixed(mask->bounds.top), IntToFixed(mask->bounds.left), IntToFixed(mask->bounds.bottom),
                       IntToFixed(mask->bounds.right)};
  try {
    mask->raster = std::make_unique<RasterTarget>(area, 72.0);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  mask->raster->SetAntialias(false);
  mask->saved = RedirectDrawing(CurrentDrawing(), mask->raster.get(), nullptr, nullptr, 72);
  return 0;
}

void EndWrapMaskDrawing(WrapMask mask) {
  if (mask == nullptr || !mask->raster) return;
  RestoreDestination(CurrentDrawing(), mask->saved);
  const RasterTarget& raster = *mask->raster;
  const int32_t rows = std::min(Rows(*mask), raster.height()), columns = std::min(Columns(*mask), raster.width());
  const std::vector<uint8_t> coverage = raster.MaskPlane();
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* row = mask->bits.data() + size_t(y) * size_t(mask->rowBytes);
    const uint8_t* covered = coverage.data() + size_t(y) * size_t(raster.width());
    // Eight pixels a byte; a run of eight uncovered ones is passed at once,
    // as most of a mask is.
    int32_t x = 0;
    for (; x + 8 <= columns; x += 8) {
      uint64_t eight;
      std::memcpy(&eight, covered + x, sizeof eight);
      if (eight == 0) continue;
      uint8_t byte = 0;
      for (int32_t k = 0; k < 8; ++k) byte |= uint8_t(covered[x + k] >= 128 ? 0x80 >> k : 0);
      row[x >> 3] |= byte;
    }
    for (; x < columns; ++x) {
      if (covered[x] >= 128) row[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
  }
  mask->raster.reset();
}

int32_t GetWrapMaskBits(WrapMask mask, WrapMaskBits* bits) {
  if (mask == nullptr || bits == nullptr || mask->bits.empty()) return -50;
  *bits = {mask->bits.data(), mask->rowBytes, mask->bounds};
  return 0;
}

int32_t GetWrapMaskExtent(WrapMask mask) {
  if (mask == nullptr) return 0;
  for (uint8_t byte : mask->bits) {
    if (byte != 0) return 1;
  }
  return 0;
}

void DisposeWrapMask(WrapMask mask) {
  if (mask == nullptr) return;
  EndWrapMaskDrawing(mask);
  delete mask;
}

}  // namespace

void InstallWrapMaskProcs(HostProcs& procs) {
  procs.NewWrapMask = &NewWrapMask;
  procs.SetWrapMaskBounds = &SetWrapMaskBounds;
  procs.BeginWrapMaskDrawing = &BeginWrapMaskDrawing;
  procs.EndWrapMaskDrawing = &EndWrapMaskDrawing;
  procs.GetWrapMaskBits = &GetWrapMaskBits;
  procs.GetWrapMaskExtent = &GetWrapMaskExtent;
  procs.DisposeWrapMask = &DisposeWrapMask;
}

}  // namespace host
}  // namespace lm
