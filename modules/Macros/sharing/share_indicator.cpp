#include "sharing/share_indicator.h"

#include <algorithm>
#include <cstring>

#include "macros_ids.h"
#include "palette_globals.h"
#include "palettekit/bitmaps.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/timers.h"
#include "platform/windows.h"
#include "sharing/share_ids.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using platform::HBITMAP;
using platform::HDC;
using platform::HWND;

constexpr platform::UINT_PTR kIndicatorTimer = 1;
constexpr platform::UINT kFramePeriodMs = 150;
// A stopped indicator rests when it reaches frame 5, on frame 4.
constexpr int32_t kStopFrame = 5;
constexpr int32_t kRestFrame = 4;
// The indicator's ground: system colour 4.
constexpr int kGroundColour = 4;
// The bar's cells: 5 pixels wide, 2 apart; the lit one red.
constexpr int16_t kActivityCellWidth = 5;
constexpr int16_t kCellStep = 7;
constexpr int16_t kBarStep = 8;
constexpr int32_t kBarGround = 3;
constexpr int32_t kBarCell = 4;

// One record for every indicator window: they share their frames and the frame drawn next.
struct IndicatorState {
  HBITMAP bitmaps[kMostIndicatorFrames] = {};
  int32_t frameCount = 0;
  int32_t currentFrame = 0;
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  uint8_t keyColor[3] = {};
  int32_t users = 0;
  bool stopRequested = true;
};
IndicatorState gIndicator;

// The activity bar's lit cell, from 1.
int32_t gLitCell = 1;

// Indicator windows that were counted in (whose creation succeeded), so that
// a failed one is not counted out.
constexpr platform::LONG_PTR kCounted = 0x494E44;  // 'IND'

void DrawFrame(HDC dc) {
  const platform::RECT area{0, 0, gIndicator.frameWidth, gIndicator.frameHeight};
  platform::FillRect(dc, &area, platform::GetSysColorBrush(kGroundColour));
  const uint8_t* key = gIndicator.keyColor;
  const HBITMAP frame = gIndicator.frameCount > 0 ? gIndicator.bitmaps[gIndicator.currentFrame] : nullptr;
  if (frame != nullptr) DrawTransparentBitmap(dc, frame, 0, 0, platform::RGB(key[2], key[1], key[0]));
}

void FillCell(void* target, const Rect16& cell, const uint8_t* rgb, int32_t standard) {
  Host().FillRectWithColor(target, &cell, rgb, standard);
}

}  // namespace

HWND CreateActivityIndicator(DialogWindow* dialog, int32_t, int32_t, int32_t width, int32_t height, int32_t frameCount,
                             const int32_t* frameIds, int32_t item, InstanceHandle instance) {
  Host().InitUserDrawnItem(dialog, item);
  HWND window = static_cast<HWND>(Host().GetDialogItemWindow(dialog, item));
  gIndicator.currentFrame = 0;
  if (window == nullptr) return nullptr;
  platform::SetWindowLongPtrA(window, platform::GWLP_WNDPROC, platform::LONG_PTR(&ActivityIndicatorProc));
  gIndicator.frameCount = std::clamp(frameCount, 0, kMostIndicatorFrames);
  for (int32_t i = 0; i < gIndicator.frameCount; ++i) {
    if (gIndicator.bitmaps[i] == nullptr && frameIds != nullptr)
      gIndicator.bitmaps[i] = palettekit::LoadBitmapResource(instance, uint32_t(frameIds[i]) & 0xFFFF, false);
  }
  if (gIndicator.frameCount == 0 || !GetBitmapKeyColor(gIndicator.bitmaps[0], window, gIndicator.keyColor))
    return nullptr;
  gIndicator.frameWidth = width;
  gIndicator.frameHeight = height;
  gIndicator.currentFrame = 0;
  gIndicator.users += 1;
  platform::SetWindowLongPtrA(window, platform::GWLP_USERDATA, kCounted);
  return window;
}

void ShowActivityIndicator(HWND window) {
  platform::ShowWindow(window, platform::SW_SHOW);
  platform::UpdateWindow(window);
  gIndicator.stopRequested = true;
}

void StartActivityIndicator(HWND window) {
  if (window == nullptr) return;
  gIndicator.stopRequested = false;
  platform::SetTimer(window, kIndicatorTimer, kFramePeriodMs, nullptr);
}

void StopActivityIndicator(HWND window) {
  if (window == nullptr) return;
  gIndicator.stopRequested = true;
}

bool ActivityIndicatorRunning() { return !gIndicator.stopRequested; }
int32_t ActivityIndicatorFrame() { return gIndicator.currentFrame; }
HBITMAP ActivityIndicatorBitmap(int32_t number) {
  return number >= 0 && number < kMostIndicatorFrames ? gIndicator.bitmaps[number] : nullptr;
}

platform::LRESULT ActivityIndicatorProc(HWND window, platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam) {
  switch (message) {
    case platform::WM_DESTROY:
      gIndicator.currentFrame = 0;
      platform::KillTimer(window, kIndicatorTimer);
      // Only an indicator that was counted in is counted out, so the frames
      // go with the last working one.
      if (platform::GetWindowLongPtrA(window, platform::GWLP_USERDATA) == kCounted) {
        platform::SetWindowLongPtrA(window, platform::GWLP_USERDATA, 0);
        if (--gIndicator.users == 0) FreeActivityIndicators();
      }
      return 0;
    case platform::WM_PAINT: {
      platform::PAINTSTRUCT paint;
      HDC dc = platform::BeginPaint(window, &paint);
      DrawFrame(dc);
      platform::EndPaint(window, &paint);
      return 0;
    }
    case platform::WM_TIMER: {
      HDC dc = platform::GetDC(window);
      DrawFrame(dc);
      platform::ReleaseDC(window, dc);
      if (gIndicator.frameCount > 0) gIndicator.currentFrame = (gIndicator.currentFrame + 1) % gIndicator.frameCount;
      if (gIndicator.currentFrame == kStopFrame && gIndicator.stopRequested) {
        gIndicator.currentFrame = kRestFrame;
        platform::KillTimer(window, kIndicatorTimer);
      }
      return 0;
    }
    default: return platform::DefWindowProcA(window, message, wParam, lParam);
  }
}

void FreeActivityIndicators() {
  for (HBITMAP& bitmap : gIndicator.bitmaps) {
    if (bitmap != nullptr) platform::DeleteObject(bitmap);
    bitmap = nullptr;
  }
  gIndicator = IndicatorState{};
}

bool GetBitmapKeyColor(HBITMAP bitmap, HWND window, uint8_t out[3]) {
  platform::BITMAP info{};
  if (bitmap == nullptr || platform::GetObjectA(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0) return false;
  auto* pixels = static_cast<uint8_t*>(Host().AllocMemBlock(uint32_t(info.bmWidth) * 4, kZeroFilledBlock));
  auto* header =
      static_cast<platform::BITMAPINFO*>(Host().AllocMemBlock(sizeof(platform::BITMAPINFO), kZeroFilledBlock));
  bool read = false;
  if (pixels != nullptr && header != nullptr) {
    header->bmiHeader.biSize = sizeof(platform::BITMAPINFOHEADER);
    header->bmiHeader.biWidth = info.bmWidth;
    header->bmiHeader.biHeight = std::abs(info.bmHeight);
    header->bmiHeader.biPlanes = 1;
    header->bmiHeader.biBitCount = 24;
    header->bmiHeader.biCompression = platform::BI_RGB;
    HDC dc = platform::GetDC(window);
    // With a positive height, scan line 0 is the bottom row.
    read = platform::GetDIBits(dc, bitmap, 0, 1, pixels, header, platform::DIB_RGB_COLORS) == 1;
    platform::ReleaseDC(window, dc);
    if (read) std::memcpy(out, pixels, 3);
  }
  if (pixels != nullptr) Host().FreeMemBlock(pixels);
  if (header != nullptr) Host().FreeMemBlock(header);
  return read;
}

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int16_t x, int16_t y, platform::COLORREF keyColor) {
  using namespace platform;
  HDC temp = CreateCompatibleDC(dc);
  HDC back = CreateCompatibleDC(dc);
  HDC object = CreateCompatibleDC(dc);
  HDC mem = CreateCompatibleDC(dc);
  HDC save = CreateCompatibleDC(dc);
  HGDIOBJ oldTemp = SelectObject(temp, bitmap);
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  POINT size{info.bmWidth, info.bmHeight};
  DPtoLP(temp, &size, 1);
  HBITMAP backBits = CreateBitmap(size.x, size.y, 1, 1, nullptr);
  HBITMAP objectBits = CreateBitmap(size.x, size.y, 1, 1, nullptr);
  HBITMAP memBits = CreateCompatibleBitmap(dc, size.x, size.y);
  HBITMAP saveBits = CreateCompatibleBitmap(dc, size.x, size.y);
  HGDIOBJ oldBack = SelectObject(back, backBits);
  HGDIOBJ oldObject = SelectObject(object, objectBits);
  HGDIOBJ oldMem = SelectObject(mem, memBits);
  HGDIOBJ oldSave = SelectObject(save, saveBits);
  SetMapMode(temp, GetMapMode(dc));
  BitBlt(save, 0, 0, size.x, size.y, temp, 0, 0, SRCCOPY);
  // The mask: white where the key colour is.
  const COLORREF ground = SetBkColor(temp, keyColor);
  BitBlt(object, 0, 0, size.x, size.y, temp, 0, 0, SRCCOPY);
  SetBkColor(temp, ground);
  BitBlt(back, 0, 0, size.x, size.y, object, 0, 0, NOTSRCCOPY);
  BitBlt(mem, 0, 0, size.x, size.y, dc, x, y, SRCCOPY);
  BitBlt(mem, 0, 0, size.x, size.y, object, 0, 0, SRCAND);
  BitBlt(temp, 0, 0, size.x, size.y, back, 0, 0, SRCAND);
  BitBlt(mem, 0, 0, size.x, size.y, temp, 0, 0, SRCPAINT);
  BitBlt(dc, x, y, size.x, size.y, mem, 0, 0, SRCCOPY);
  // The caller's bitmap as it was.
  BitBlt(temp, 0, 0, size.x, size.y, save, 0, 0, SRCCOPY);
  DeleteObject(SelectObject(back, oldBack));
  DeleteObject(SelectObject(object, oldObject));
  DeleteObject(SelectObject(mem, oldMem));
  DeleteObject(SelectObject(save, oldSave));
  SelectObject(temp, oldTemp);
  for (HDC made : {temp, back, object, mem, save}) DeleteDC(made);
}

void DrawActivityBar(DialogWindow* pane, const DialogDrawItemRecord& record, int32_t item) {
  Rect16 r{};
  Host().GetDialogItemRect(pane, item, &r);
  FillCell(record.target, r, nullptr, kBarGround);
  const int32_t n = (r.right - r.left) / kBarStep;
  Rect16 cell{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.left + kActivityCellWidth)};
  static constexpr uint8_t kRed[3] = {255, 0, 0};
  for (int32_t i = 1; i < n; ++i) {
    if (i == gLitCell) {
      FillCell(record.target, cell, kRed, 0);
    } else {
      FillCell(record.target, cell, nullptr, kBarCell);
    }
    cell.left = int16_t(cell.left + kCellStep);
    cell.right = int16_t(cell.left + kActivityCellWidth);
  }
  if (gLitCell >= n) gLitCell = 1;
  gLitCell += 1;
}

HWND BusyIndicatorWindow(DialogWindow* pane) {
  return pane != nullptr ? static_cast<HWND>(Host().GetDialogItemWindow(pane, kBusyIndicator)) : nullptr;
}

void StartBusyIndicator(DialogWindow* pane) {
  HWND window = BusyIndicatorWindow(pane);
  PaletteGlobals* globals = ModuleGlobals();
  if (window == nullptr || globals == nullptr) return;
  StartActivityIndicator(window);
  globals->busySince = uint32_t(Host().GetTimeSeconds());
}

void StopBusyIndicator(DialogWindow* pane) {
  HWND window = BusyIndicatorWindow(pane);
  PaletteGlobals* globals = ModuleGlobals();
  if (window == nullptr || globals == nullptr) return;
  StopActivityIndicator(window);
  globals->busySince = 0;
}

}  // namespace lm::macros
