// The spectrum strip control.
#include "color_spectrum.h"

#include <vector>

#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

using namespace platform;

HBITMAP StripBitmap(HWND window) { return reinterpret_cast<HBITMAP>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

// The strip's pixels, top-down rows of 0x00RRGGBB, and their bitmap header.
std::vector<uint32_t> SpectrumPixels(int32_t w, int32_t h, BITMAPINFO& info) {
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) pixels[size_t(y) * size_t(w) + size_t(x)] = SpectrumPixel(x, y, w, h);
  }
  info = BITMAPINFO{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return pixels;
}

void BuildSpectrumBitmap(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const int32_t w = client.right - client.left - 2, h = client.bottom - client.top - 2;
  if (w <= 0 || h <= 0) return;
  BITMAPINFO info{};
  const std::vector<uint32_t> pixels = SpectrumPixels(w, h, info);
  HDC dc = GetDC(window);
  const HBITMAP bitmap = CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(window, dc);
  if (bitmap == nullptr) return;
  if (const HBITMAP old = StripBitmap(window)) DeleteObject(old);
  SetWindowLongPtrA(window, GWLP_USERDATA, LONG_PTR(reinterpret_cast<uintptr_t>(bitmap)));
}

void FreeSpectrumBitmap(HWND window) {
  if (const HBITMAP bitmap = StripBitmap(window)) DeleteObject(bitmap);
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

void PaintSpectrum(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT r{};
  GetClientRect(window, &r);
  DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if (const HBITMAP bitmap = StripBitmap(window)) {
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  } else {
    const uint32_t grey = kSpectrumEmptyColor;
    const HBRUSH brush = CreateSolidBrush(RGB(grey >> 16 & 0xFF, grey >> 8 & 0xFF, grey & 0xFF));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  EndPaint(window, &paint);
}

RECT Inside(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  InflateRect(&r, -1, -1);
  return r;
}

BOOL SpectrumSetCursor(HWND window) {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  RECT client{};
  GetClientRect(window, &client);
  if (!PtInRect(&client, point)) return FALSE;
  const RECT inside = Inside(window);
  const HCURSOR cursor = PtInRect(&inside, point) ? LoadCursorA(ModuleInstance, MAKEINTRESOURCEA(kSpectrumCursor))
                                                  : LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW));
  SetCursor(cursor);
  return TRUE;
}

void PickSpectrumColor(HWND window, int32_t x, int32_t y) {
  const RECT inside = Inside(window);
  if (!PtInRect(&inside, POINT{x, y})) return;
  const uint32_t color =
      SpectrumColorRef(x - inside.left, y - inside.top, inside.right - inside.left, inside.bottom - inside.top);
  SendMessageA(GetParent(window), kSpectrumPickedMessage, WPARAM(color), 0);
}

}  // namespace

SpectrumRgb SpectrumColor(int32_t x, int32_t y, int32_t w, int32_t h) {
  HSVColor16 hsv{};
  // A strip one pixel wide has one hue.
  hsv.hue = uint16_t(w > 1 ? int64_t(x) * 65535 / (w - 1) : 0);
  const int32_t half = h / 2;
  if (y < half) {
    hsv.saturation = uint16_t(int64_t(y + 1) * 65535 / half);
    hsv.value = 65535;
  } else {
    hsv.saturation = 65535;
    hsv.value = uint16_t(int64_t(h - y) * 65535 / ((h + 1) / 2 + 1));
  }
  RGBColor16 rgb{};
  Host().HSVToRGB(&hsv, &rgb);
  return {rgb.red, rgb.green, rgb.blue};
}

uint32_t SpectrumPixel(int32_t x, int32_t y, int32_t w, int32_t h) {
  const SpectrumRgb c = SpectrumColor(x, y, w, h);
  return uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
}

uint32_t SpectrumColorRef(int32_t x, int32_t y, int32_t w, int32_t h) {
  const SpectrumRgb c = SpectrumColor(x, y, w, h);
  return uint32_t(c.blue >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.red >> 8);
}

void DrawSpectrumStrip(HDC dc, const RECT& rect) {
  RECT r = rect;
  DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (dc == nullptr || w <= 0 || h <= 0) return;
  BITMAPINFO info{};
  const std::vector<uint32_t> pixels = SpectrumPixels(w, h, info);
  StretchDIBits(dc, r.left, r.top, w, h, 0, 0, w, h, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void RegisterColorSpectrumClass() {
  WNDCLASSA wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = &ColorSpectrumProc;
  wc.hInstance = ModuleInstance;
  wc.lpszClassName = kSpectrumClassName;
  RegisterClassA(&wc);
}

void UnregisterColorSpectrumClass() { UnregisterClassA(kSpectrumClassName, ModuleInstance); }

LRESULT ColorSpectrumProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT: BuildSpectrumBitmap(window); return 0;
    case WM_PAINT: PaintSpectrum(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR: return SpectrumSetCursor(window);
    case WM_MOUSEMOVE:
      if ((wParam & MK_LBUTTON) == 0) return 0;
      [[fallthrough]];
    case WM_LBUTTONDOWN: PickSpectrumColor(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP: return 0;
    case WM_DESTROY: FreeSpectrumBitmap(window); return DefWindowProcA(window, message, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace lm::colors
