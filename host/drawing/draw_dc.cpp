// Drawing into device contexts: BeginDrawToDC points the standard port at a
// raster as large as the context, EndDrawToDC lays it over the context; and
// the plain fills and frames of interface items in the host's colours.
#include <algorithm>
#include <new>
#include <vector>

#include "host/drawing.h"
#include "host/host.h"
#include "host/render.h"
#include "platform/gdi.h"
#include "platform/windows.h"

namespace lm::host {

using namespace platform;

namespace {

Drawing& D() { return CurrentHost().drawing(); }

// A handle the platform knows as a device context.
bool IsDC(void* target) { return target != nullptr && GetDeviceCaps(static_cast<HDC>(target), PLANES) != 0; }

int32_t BeginDrawToDC(void* target, int32_t, int32_t) {
  Drawing& drawing = D();
  auto entry = std::make_unique<DcDrawing>();
  const bool current = target != nullptr && (target == drawing.state().drawTarget || target == &drawing.state());
  int32_t result = 0;
  if (!current && IsDC(target)) {
    HDC dc = static_cast<HDC>(target);
    const int width = std::max(1, GetDeviceCaps(dc, HORZRES)), height = std::max(1, GetDeviceCaps(dc, VERTRES));
    try {
      // One pixel of the context per point.
      entry->raster = std::make_unique<RasterTarget>(FixedRect{0, 0, height << 16, width << 16}, 72);
    } catch (const std::bad_alloc&) {
      result = -108;
    }
    if (entry->raster) {
      entry->dc = dc;
      entry->saved = RedirectDrawing(drawing, entry->raster.get(), dc, nullptr, 72);
    }
  } else if (!current) {
    result = -50;
  }
  // Every begin has its end, so even a refused one is kept for EndDrawToDC.
  drawing.dcDrawings().push_back(std::move(entry));
  return result;
}

// Lays the raster over the context: the covered pixels' box is read, blended
// and written back in one transfer.
void ComposeOntoDC(const RasterTarget& raster, HDC dc) {
  int top = raster.height(), left = raster.width(), bottom = 0, right = 0;
  for (int y = 0; y < raster.height(); ++y) {
    for (int x = 0; x < raster.width(); ++x) {
      if (raster.Mask(x, y) == 0) continue;
      top = std::min(top, y), left = std::min(left, x), bottom = std::max(bottom, y + 1),
      right = std::max(right, x + 1);
    }
  }
  if (bottom <= top || right <= left) return;
  const int width = right - left, height = bottom - top;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF d = GetPixel(dc, left + x, top + y);
      if (d == CLR_INVALID) d = RGB(255, 255, 255);
      uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = GetRValue(d), p[1] = GetGValue(d), p[2] = GetBValue(d);
    }
  }
  const PixelPlanes planes{3, 0, 0, height, width, rgb.data(), width * 3, 3, 1};
  ComposeRaster(raster, planes, false, left, top);
  std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4, 0);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    bgra[i * 4] = rgb[i * 3 + 2], bgra[i * 4 + 1] = rgb[i * 3 + 1], bgra[i * 4 + 2] = rgb[i * 3];
  }
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  SetDIBitsToDevice(dc, left, top, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), bgra.data(), &info,
                    DIB_RGB_COLORS);
}

void EndDrawToDC(int32_t) {
  Drawing& drawing = D();
  if (drawing.dcDrawings().empty()) return;
  std::unique_ptr<DcDrawing> entry = std::move(drawing.dcDrawings().back());
  drawing.dcDrawings().pop_back();
  if (!entry->raster) return;
  RestoreDestination(drawing, entry->saved);
  ComposeOntoDC(*entry->raster, static_cast<HDC>(entry->dc));
}

bool StandardColor(int32_t index, COLORREF& out) {
  switch (index) {
    case kStandardBlack: out = GetSysColor(COLOR_WINDOWTEXT); return true;
    case kStandardFace: out = GetSysColor(COLOR_BTNFACE); return true;
    case kStandardHighlight:
    case kStandardSelectedRow: out = GetSysColor(COLOR_HIGHLIGHT); return true;
    case kStandardShadow: out = GetSysColor(COLOR_BTNSHADOW); return true;
    default: return false;
  }
}

int32_t PaintRect(void* target, const Rect16* rect, const uint8_t* rgb, int32_t standard, bool frame) {
  if (!IsDC(target) || rect == nullptr) return -50;
  COLORREF color = 0;
  if (rgb != nullptr) {
    color = RGB(rgb[0], rgb[1], rgb[2]);
  } else if (!StandardColor(standard, color)) {
    return -50;
  }
  HBRUSH brush = CreateSolidBrush(color);
  const RECT r{rect->left, rect->top, rect->right, rect->bottom};
  if (frame) {
    FrameRect(static_cast<HDC>(target), &r, brush);
  } else {
    FillRect(static_cast<HDC>(target), &r, brush);
  }
  DeleteObject(brush);
  return 0;
}

int32_t FillRectWithColor(void* dc, const Rect16* rect, const uint8_t* rgb, int32_t standard) {
  return PaintRect(dc, rect, rgb, standard, false);
}
int32_t FrameRectWithColor(void* dc, const Rect16* rect, const uint8_t* rgb, int32_t standard) {
  return PaintRect(dc, rect, rgb, standard, true);
}

}  // namespace

void InstallDcProcs(HostProcs& procs) {
  procs.BeginDrawToDC = &BeginDrawToDC;
  procs.EndDrawToDC = &EndDrawToDC;
  procs.FillRectWithColor = &FillRectWithColor;
  procs.FrameRectWithColor = &FrameRectWithColor;
}

}  // namespace lm::host
