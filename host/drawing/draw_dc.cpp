// Drawing into device contexts: BeginDrawToDC points the standard port at a
// raster as large as the context, EndDrawToDC lays it over the context; and
// the plain fills and frames of interface items in the host's colours.
#include <algorithm>
#include <new>
#include <vector>

#include "host/drawing.h"
#include "host/host.h"
#include "host/images.h"
#include "host/render.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/services/channel_service.h"

namespace lm::host {

using namespace platform;

namespace {

// A handle the platform knows as a device context.
bool IsDC(void* target) { return target != nullptr && GetDeviceCaps(static_cast<HDC>(target), PLANES) != 0; }

int32_t BeginDrawToDC(void* target, int32_t, int32_t) {
  Drawing& drawing = CurrentDrawing();
  auto entry = std::make_unique<DcDrawing>();
  const bool current = target != nullptr && (target == drawing.state().drawTarget || target == &drawing.state());
  int32_t result = 0;
  if (!current && IsDC(target)) {
    HDC dc = static_cast<HDC>(target);
    const int width = std::max(1, GetDeviceCaps(dc, HORZRES)), height = std::max(1, GetDeviceCaps(dc, VERTRES));
    // A context moved by its viewport origin (an item's drawn in its
    // dialog's coordinates) is covered where its pixels are.
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    entry->originX = -origin.x, entry->originY = -origin.y;
    try {
      // One pixel of the context per point.
      entry->raster =
          std::make_unique<RasterTarget>(FixedRect{entry->originY << 16, entry->originX << 16,
                                                   (height + entry->originY) << 16, (width + entry->originX) << 16},
                                         72);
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

// The context's pixels of a box as RGB rows (white where it has none), and
// back in one transfer.
std::vector<uint8_t> ReadDC(HDC dc, int left, int top, int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF d = GetPixel(dc, left + x, top + y);
      if (d == CLR_INVALID) d = RGB(255, 255, 255);
      uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = GetRValue(d), p[1] = GetGValue(d), p[2] = GetBValue(d);
    }
  }
  return rgb;
}

void WriteDC(HDC dc, int left, int top, int width, int height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4, 0);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    bgra[i * 4] = rgb[i * 3 + 2], bgra[i * 4 + 1] = rgb[i * 3 + 1], bgra[i * 4 + 2] = rgb[i * 3];
  }
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  SetDIBitsToDevice(dc, left, top, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), bgra.data(), &info,
                    DIB_RGB_COLORS);
}

// Lays the raster over the context: the covered pixels' box is read, blended
// and written back in one transfer.
void ComposeOntoDC(const RasterTarget& raster, HDC dc, int originX, int originY) {
  int top = raster.height(), left = raster.width(), bottom = 0, right = 0;
  std::vector<uint8_t> masks(size_t(std::max(raster.width(), 0)));
  for (int y = 0; y < raster.height(); ++y) {
    raster.MaskRow(y, masks.data());
    for (int x = 0; x < raster.width(); ++x) {
      if (masks[size_t(x)] == 0) continue;
      top = std::min(top, y), left = std::min(left, x), bottom = std::max(bottom, y + 1),
      right = std::max(right, x + 1);
    }
  }
  if (bottom <= top || right <= left) return;
  const int width = right - left, height = bottom - top;
  std::vector<uint8_t> rgb = ReadDC(dc, left + originX, top + originY, width, height);
  const PixelPlanes planes{3, 0, 0, height, width, rgb.data(), width * 3, 3, 1};
  ComposeRaster(raster, planes, false, left, top);
  WriteDC(dc, left + originX, top + originY, width, height, rgb);
}

void EndDrawToDC(int32_t) {
  Drawing& drawing = CurrentDrawing();
  if (drawing.dcDrawings().empty()) return;
  std::unique_ptr<DcDrawing> entry = std::move(drawing.dcDrawings().back());
  drawing.dcDrawings().pop_back();
  if (!entry->raster) return;
  RestoreDestination(drawing, entry->saved);
  ComposeOntoDC(*entry->raster, static_cast<HDC>(entry->dc), entry->originX, entry->originY);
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

// The image's pixels as top-down BGRA rows: grey, RGB and CMYK channels, or
// a bitmap's packed rows (a set bit black); empty for another mode.
std::vector<uint8_t> PreviewPixels(const ImageDoc& image) {
  const int32_t planes = image.mode == kModeRGB                                 ? 3
                         : image.mode == kModeCMYK                              ? 4
                         : image.mode == kModeGray || image.mode == kModeBitmap ? 1
                                                                                : 0;
  if (planes == 0 || image.channelCount < planes) return {};
  const size_t w = size_t(image.width), h = size_t(image.height);
  const bool bits = image.mode == kModeBitmap;
  const size_t rowBytes = bits ? (w + 7) / 8 : w;
  std::vector<uint8_t> samples(rowBytes * h * size_t(planes));
  ChannelService& channels = CurrentHost().images().channelService();
  const Rect32 all{0, 0, image.height, image.width};
  for (int32_t c = 0; c < planes; ++c) {
    uint8_t* plane = samples.data() + size_t(c) * rowBytes * h;
    Channel* channel = image.channels[c].channel;
    const int32_t status = bits ? channels.GetChannelArea(channel, &all, plane, int32_t(rowBytes), 0)
                                : channels.ReadChannelRect(channel, &all, plane, image.width, 1);
    if (status != 0) return {};
  }
  std::vector<uint8_t> bgra(w * h * 4, 255);
  for (size_t y = 0; y < h; ++y) {
    for (size_t x = 0; x < w; ++x) {
      uint8_t* out = &bgra[(y * w + x) * 4];
      auto at = [&](int32_t c) { return samples[size_t(c) * rowBytes * h + y * rowBytes + x]; };
      if (bits) {
        const bool black = (samples[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
        out[0] = out[1] = out[2] = black ? 0 : 255;
      } else if (planes == 1) {
        out[0] = out[1] = out[2] = at(0);
      } else if (planes == 3) {
        out[0] = at(2), out[1] = at(1), out[2] = at(0);
      } else {
        const int k = at(3);
        out[0] = uint8_t(255 - std::min(255, at(2) + k));
        out[1] = uint8_t(255 - std::min(255, at(1) + k));
        out[2] = uint8_t(255 - std::min(255, at(0) + k));
      }
    }
  }
  return bgra;
}

int32_t DrawImageDocPreview(const ImageDoc* image, void* target, const Rect16* area) {
  if (image == nullptr || area == nullptr || !IsDC(target) || image->width <= 0 || image->height <= 0) return -50;
  const int boxWidth = area->right - area->left, boxHeight = area->bottom - area->top;
  if (boxWidth <= 0 || boxHeight <= 0) return -50;
  std::vector<uint8_t> bgra;
  try {
    bgra = PreviewPixels(*image);
  } catch (const std::bad_alloc&) {
    return -108;
  }
  if (bgra.empty()) return -50;
  // Fitted with the image's proportions, centred in the box.
  const double scale = std::min(double(boxWidth) / image->width, double(boxHeight) / image->height);
  const int width = std::max(1, int(image->width * scale + 0.5)),
            height = std::max(1, int(image->height * scale + 0.5));
  const int left = area->left + (boxWidth - width) / 2, top = area->top + (boxHeight - height) / 2;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), image->width, -image->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  StretchDIBits(static_cast<HDC>(target), left, top, width, height, 0, 0, image->width, image->height, bgra.data(),
                &info, DIB_RGB_COLORS, SRCCOPY);
  return 0;
}

}  // namespace

int32_t BlendPixelsOntoDC(void* target, int32_t top, int32_t left, int32_t rows, int32_t columns, const uint8_t* rgba) {
  if (!IsDC(target) || rows < 0 || columns < 0 || (rgba == nullptr && rows * columns != 0)) return -50;
  HDC dc = static_cast<HDC>(target);
  // The place is in the DC's own coordinates (a user item's are the
  // dialog's): the device's area is clipped in them.
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  const int32_t x0 = std::max(-origin.x, left), y0 = std::max(-origin.y, top);
  const int32_t x1 = std::min(left + columns, GetDeviceCaps(dc, HORZRES) - origin.x);
  const int32_t y1 = std::min(top + rows, GetDeviceCaps(dc, VERTRES) - origin.y);
  if (x1 <= x0 || y1 <= y0) return 0;
  const int width = x1 - x0, height = y1 - y0;
  std::vector<uint8_t> rgb = ReadDC(dc, x0, y0, width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = rgba + (static_cast<size_t>(y0 - top + y) * columns + size_t(x0 - left + x)) * 4;
      uint8_t* d = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      for (int c = 0; c < 3; ++c) d[c] = uint8_t((p[c] * p[3] + d[c] * (255 - p[3]) + 127) / 255);
    }
  }
  WriteDC(dc, x0, y0, width, height, rgb);
  return 0;
}

namespace {

void SetStreamDrawTarget(void* target) {
  std::vector<std::unique_ptr<DcDrawing>>& begun = CurrentDrawing().dcDrawings();
  if (target != nullptr) {
    BeginDrawToDC(target, 0, 0);
    begun.back()->forStream = true;
  } else if (!begun.empty() && begun.back()->forStream) {
    EndDrawToDC(0);
  }
}

}  // namespace

void InstallDcProcs(HostProcs& procs) {
  procs.BeginDrawToDC = &BeginDrawToDC;
  procs.EndDrawToDC = &EndDrawToDC;
  procs.SetStreamDrawTarget = &SetStreamDrawTarget;
  procs.DrawImageDocPreview = &DrawImageDocPreview;
  procs.FillRectWithColor = &FillRectWithColor;
  procs.FrameRectWithColor = &FrameRectWithColor;
}

}  // namespace lm::host
