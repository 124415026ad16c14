#include "pen_image.h"

#include <algorithm>
#include <new>

#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "sdk/messages.h"
#include "sdk/services/image_mode_service.h"
#include "sdk/services/render_service.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

int16_t PenModeOf(int16_t mode) {
  const bool kept = mode == kModeGray || mode == kModeRGB || mode == kModeCMYK || mode == kModeLab;
  return kept ? mode : int16_t(kModeGray);
}

// The pen over white, in interleaved RGB, one pixel a point.
int32_t DrawPen(const Rect16& bounds, int32_t rows, int32_t columns, uint8_t* rgb, bool currentFill) {
  RenderService& render = *Services().render;
  const HostProcs& host = Host();
  RenderSession* session = nullptr;
  int32_t status = render.NewRenderSession(&session, nullptr);
  if (status != 0) return status;
  host.SaveDrawingState();
  const RenderRequest request{kRenderRgb, 0, 0, 0, rows, columns, rgb, columns * 3, 3, 1, {}};
  status = render.RenderSessionDraw(session, &request);
  if (status == 0) {
    DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
    port.SetPortScale(kFixedOne, kFixedOne);
    const FixedPoint origin{IntToFixed(bounds.top), IntToFixed(bounds.left)};
    port.SetPortOrigin(&origin);
    status = currentFill ? port.SetPortFill(host.GetCurrentFillKind(), host.GetCurrentFillColor(), nullptr)
                         : port.SetPortFill(host.GetCurrentPenKind(), host.GetCurrentPenColor(), nullptr);
    const FixedRect area{IntToFixed(bounds.top), IntToFixed(bounds.left), IntToFixed(bounds.bottom),
                         IntToFixed(bounds.right)};
    if (status == 0) status = port.DrawRect(kVerbFill, &area);
    render.EndRenderSession(session, status);
  }
  host.RestoreDrawingState(0);
  render.DisposeRenderSession(session);
  return status;
}

// The interleaved RGB pixels in the pen image's mode, one plane after another.
int32_t SplitIntoPlanes(const std::vector<uint8_t>& rgb, PenImage& pen) {
  const int32_t rows = pen.bounds.bottom - pen.bounds.top, columns = pen.rowBytes;
  const int32_t n = pen.channelCount;
  std::vector<uint8_t> converted(size_t(pen.planeSize) * size_t(n));
  ImageModeService& modes = *Services().imageMode;
  int32_t status = 0;
  if (pen.imageMode == kModeLab) {
    status = modes.RGBToLab(rows, columns, rgb.data(), columns * 3, 3, 1, converted.data(), columns * 3, 3, 1);
  } else if (pen.imageMode == kModeRGB) {
    converted = rgb;
  } else {
    status =
        modes.ConvertToMode(rows, columns, rgb.data(), columns * 3, 3, pen.imageMode, converted.data(), columns * n);
  }
  if (status != 0) return status;
  for (int32_t p = 0; p < n; ++p) {
    uint8_t* plane = pen.pixels.data() + intptr_t(p) * pen.planeSize;
    for (int32_t i = 0; i < pen.planeSize; ++i) plane[i] = converted[size_t(i) * size_t(n) + size_t(p)];
  }
  return 0;
}

}  // namespace

bool PenIsImage() { return Host().GetCurrentPenKind() > kInkSolid; }
bool FillIsImage() { return Host().GetCurrentFillKind() > kInkSolid; }

int16_t BuildPenImage(const ImageDoc* image, PenImage& pen, bool currentFill) {
  pen.imageMode = PenModeOf(image->mode);
  pen.channelCount = Host().GetModeChannelCount(pen.imageMode);
  pen.planeSize = image->height * image->width;
  pen.rowBytes = image->width;
  pen.bounds = {int16_t(image->bounds.top), int16_t(image->bounds.left), int16_t(image->bounds.bottom),
                int16_t(image->bounds.right)};
  std::vector<uint8_t> rgb;
  try {
    pen.pixels.assign(size_t(pen.planeSize) * size_t(std::max<int16_t>(pen.channelCount, 1)), 255);
    rgb.assign(size_t(pen.planeSize) * 3, 255);
  } catch (const std::bad_alloc&) {
    return int16_t(kResultOutOfMemory);
  }
  int32_t status = DrawPen(pen.bounds, image->height, image->width, rgb.data(), currentFill);
  if (status == 0) status = SplitIntoPlanes(rgb, pen);
  return int16_t(status);
}

}  // namespace lm::brushwork
