// The Histogram view's colour ramp (see histogram_ramp.h).
#include "histogram_ramp.h"

#include <algorithm>

#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/services/paint_session.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

int32_t BytesPerPixel(int32_t mode) {
  if (mode == kModeRGB || mode == kModeLab) return 3;
  if (mode == kModeCMYK) return 4;
  return 1;
}

// The channel of the pop-up entry: -1 for the composite (or a single plane).
int32_t SelectedChannel(const FilterRecord& record, int32_t entry) {
  if (record.planes <= 1) return -1;
  const int16_t* channels = record.hostProc->planeChannels;
  if (record.imageMode == kModeRGB || record.imageMode == kModeCMYK) {
    if (entry <= 0 || entry > record.planes) return -1;
    return channels[entry - 1];
  }
  if (entry < 0 || entry >= record.planes) return -1;
  return channels[entry];
}

// Which plane carries the ramp, what the others hold and how the map is shown.
struct RampPlanes {
  int32_t rampPlane;  // -1: every plane is the ramp
  uint8_t others;
  int32_t shownMode;
  bool neutralLine;  // a dark column where the Lab axis is neutral
};

RampPlanes PlanesFor(int32_t mode, int32_t channel) {
  switch (mode) {
    case kModeRGB:
      if (channel >= 0 && channel <= 2) return {channel, 0, kModeRGB, false};
      return {-1, 0, kModeGray, false};
    case kModeCMYK:
      if (channel >= 0 && channel <= 3) return {channel, 255, kModeCMYK, false};
      return {0, 255, kModeGray, false};
    case kModeLab:
      if (channel == 1 || channel == 2) return {channel, 128, kModeLab, true};
      return {-1, 0, kModeGray, false};
    default: return {0, 0, kModeGray, false};
  }
}

}  // namespace

void DrawHistogramRamp(HistogramRamp& ramp, const FilterRecord& record, int32_t entry,
                       const DialogDrawItemRecord& draw) {
  const Rect16& r = draw.rect;
  const Rect16 frame{r.top, int16_t(r.left + 1), r.bottom, int16_t(r.right - 1)};
  Host().FrameRectWithColor(draw.target, &frame, nullptr, kStandardBlack);
  const int32_t top = r.top + 1, left = r.left + 2;
  const int32_t w = r.right - 2 - left, rows = r.bottom - 1 - top;
  if (w <= 1 || rows <= 0) return;
  const int32_t d = BytesPerPixel(record.imageMode);
  const int32_t rowBytes = w * d;
  if (ramp.buffer == nullptr) ramp.buffer = Host().AllocMemBlock(rowBytes * rows, 2);
  if (ramp.buffer == nullptr) return;  // no buffer: the frame alone
  auto* pixels = static_cast<uint8_t*>(ramp.buffer);
  const RampPlanes planes = PlanesFor(record.imageMode, SelectedChannel(record, entry));
  const PixelOpsService& ops = *Services().pixelOps;
  for (int32_t p = 0; p < d; ++p) {
    if (planes.rampPlane == -1 || p == planes.rampPlane) {
      for (int32_t x = 0; x < w; ++x)
        ops.FillPixels(rows, 1, pixels + x * d + p, rowBytes, d, uint8_t((x * 255 + (w - 1) / 2) / (w - 1)));
    } else {
      // The Lab axes are shown at a light lightness, the other axis neutral.
      const uint8_t value = planes.neutralLine && p == 0 ? 191 : planes.others;
      ops.FillPixels(rows, w, pixels + p, rowBytes, d, value);
    }
  }
  if (planes.neutralLine) ops.FillPixels(rows, 1, pixels + (w / 2) * d, rowBytes, d, 0);
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  if (!utils) return;
  PixelMap map{};
  map.version = 1;
  map.bounds = {0, 0, rows, w};
  map.imageMode = planes.shownMode;
  map.rowBytes = rowBytes;
  map.colBytes = d;
  map.planeBytes = 1;
  map.baseAddr = pixels;
  const Point16 at{int16_t(top), int16_t(left)};
  utils->DrawPixelMap(draw.target, &map, &at, nullptr);
}

void FreeHistogramRamp(HistogramRamp& ramp) {
  if (ramp.buffer != nullptr) Host().FreeMemBlock(ramp.buffer);
  ramp.buffer = nullptr;
}

}  // namespace lm::pixelfx
