// Drawing into offscreen buffers: the standard port is pointed at a raster
// over the buffer's bounds, which lands in the buffer's pixels at the end,
// and the buffer goes onto the device context being drawn into in one copy.
#include <map>
#include <memory>

#include "host/drawing.h"
#include "host/host.h"
#include "host/image_offscreen.h"
#include "host/images.h"
#include "host/render.h"
#include "platform/gdi.h"

namespace lm::host {

using namespace platform;

namespace {

struct OffscreenDrawing {
  std::unique_ptr<RasterTarget> raster;
  DrawDestination saved;
};

// The buffers being drawn into, by buffer.
std::map<const Offscreen*, OffscreenDrawing>& Drawings() {
  static std::map<const Offscreen*, OffscreenDrawing> drawings;
  return drawings;
}

// The context of the innermost BeginDrawToDC that took the drawing, or null.
HDC DrawingContext(Drawing& drawing) {
  for (auto it = drawing.dcDrawings().rbegin(); it != drawing.dcDrawings().rend(); ++it) {
    if ((*it)->raster) return static_cast<HDC>((*it)->dc);
  }
  return nullptr;
}

Offscreen* Deep(Offscreen* offscreen) {
  Offscreen* found = offscreen != nullptr ? CurrentImages().FindOffscreen(offscreen) : nullptr;
  return found != nullptr && found->map.depth == 32 ? found : nullptr;
}

int32_t BeginOffscreenDrawing(Offscreen* offscreen, int32_t) {
  Offscreen* found = Deep(offscreen);
  if (found == nullptr || Drawings().contains(found)) return -50;
  Drawing& drawing = CurrentDrawing();
  OffscreenPixMap& map = found->map;
  const Rect32& r = map.bounds;
  // What the context shows under the buffer, so that the copy changes only
  // what was drawn.
  if (HDC dc = DrawingContext(drawing)) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
      uint8_t* row = map.pixels.data() + size_t(y - r.top) * size_t(map.rowBytes);
      for (int32_t x = r.left; x < r.right; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        if (c == CLR_INVALID) continue;
        uint8_t* p = row + size_t(x - r.left) * 4;
        p[0] = GetBValue(c), p[1] = GetGValue(c), p[2] = GetRValue(c), p[3] = 0;
      }
    }
  }
  OffscreenDrawing entry;
  entry.raster =
      std::make_unique<RasterTarget>(FixedRect{r.top << 16, r.left << 16, r.bottom << 16, r.right << 16}, 72);
  entry.saved = RedirectDrawing(drawing, entry.raster.get(), found, nullptr, 72);
  Drawings().emplace(found, std::move(entry));
  return 0;
}

void EndOffscreenDrawing(Offscreen* offscreen) {
  auto it = Drawings().find(offscreen);
  if (it == Drawings().end()) return;
  OffscreenDrawing entry = std::move(it->second);
  Drawings().erase(it);
  RestoreDestination(CurrentDrawing(), entry.saved);
  Offscreen* found = Deep(offscreen);
  if (found == nullptr) return;
  OffscreenPixMap& map = found->map;
  // Blue, green, red: the planes run backwards from red.
  const PixelPlanes planes{3,
                           0,
                           0,
                           map.bounds.bottom - map.bounds.top,
                           map.bounds.right - map.bounds.left,
                           map.pixels.data() + 2,
                           map.rowBytes,
                           4,
                           -1};
  ComposeRaster(*entry.raster, planes, false);
}

int32_t CopyOffscreenToTarget(Offscreen* offscreen) {
  Offscreen* found = Deep(offscreen);
  HDC dc = DrawingContext(CurrentDrawing());
  if (found == nullptr || dc == nullptr) return -50;
  const OffscreenPixMap& map = found->map;
  const int width = map.bounds.right - map.bounds.left, height = map.bounds.bottom - map.bounds.top;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  SetDIBitsToDevice(dc, map.bounds.left, map.bounds.top, DWORD(width), DWORD(height), 0, 0, 0, UINT(height),
                    map.pixels.data(), &info, DIB_RGB_COLORS);
  return 0;
}

}  // namespace

void InstallOffscreenDrawingProcs(HostProcs& procs) {
  procs.BeginOffscreenDrawing = &BeginOffscreenDrawing;
  procs.EndOffscreenDrawing = &EndOffscreenDrawing;
  procs.CopyOffscreenToTarget = &CopyOffscreenToTarget;
}

}  // namespace lm::host
