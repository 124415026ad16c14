// What dialog 1000 paints itself: the current and starting swatches, the
// corrected swatch and warning of a colour that does not print, the convert
// toggle and the pane's title bar. Each item's window gets a procedure of
// the module in front of its own for its WM_PAINT; the procedures go back
// when the dialog closes.
#include "color_swatches.h"

#include <algorithm>
#include <map>

#include "color_manager_dialog.h"
#include "color_panes.h"
#include "palettekit/pane_drawing.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/fourcc.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

using namespace platform;

constexpr int32_t kWarningBitmap = 1108;
constexpr int32_t kConvertOnBitmap = 1515;
constexpr int32_t kConvertOffBitmap = 1516;
constexpr int32_t kPaintedItems[] = {kCurrentSwatchItem, kStartingSwatchItem, kCorrectedSwatchItem,
                                     kGamutWarningItem,  kConvertToggleItem,  kTitleItem};

struct PaintedItem {
  WNDPROC previous;
  ColorManagerState* state;
  int16_t item;
};

std::map<HWND, PaintedItem>& Painted() {
  static std::map<HWND, PaintedItem> painted;
  return painted;
}

bool IsTintResult(int32_t pane) { return pane == kPaneCmykTints || pane == kPaneRgbTints || pane == kPaneGrayscale; }

COLORREF ScreenColor(const ColorRecord& color) {
  RGBColor16 rgb{};
  Host().GetColorRGB(&color, &rgb);
  return RGB(rgb.red >> 8, rgb.green >> 8, rgb.blue >> 8);
}

// A sunken edge, and the colour inside it one pixel in.
void PaintSwatch(HDC dc, RECT rect, const ColorRecord& color) {
  DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
  InflateRect(&rect, -1, -1);
  const HBRUSH brush = CreateSolidBrush(ScreenColor(color));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// One-pixel lines across the rectangle, from `from` on its left to `to`
// on its right.
void DrawGradientLines(HDC dc, const RECT& rect, COLORREF from, COLORREF to) {
  const int n = rect.right - rect.left;
  for (int i = 0; i < n; ++i) {
    auto mix = [&](int shift) {
      const int a = int(from >> shift & 0xFF), b = int(to >> shift & 0xFF);
      return ((n - i - 1) * a + i * b) / n;
    };
    const RECT line{rect.left + i, rect.top, rect.left + i + 1, rect.bottom};
    const HBRUSH brush = CreateSolidBrush(RGB(mix(0), mix(8), mix(16)));
    FillRect(dc, &line, brush);
    DeleteObject(brush);
  }
}

// The pane's title on a shadow-coloured bar that fades to the button face
// over its last 32 pixels.
void DrawPaneTitle(HWND window, HDC dc, const RECT& client) {
  RECT bar = client;
  bar.right = std::max(client.left, client.right - 32);
  const HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  FillRect(dc, &bar, shadow);
  DeleteObject(shadow);
  DrawGradientLines(dc, RECT{bar.right, client.top, client.right, client.bottom}, GetSysColor(COLOR_BTNSHADOW),
                    GetSysColor(COLOR_BTNFACE));
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  const HFONT font = palettekit::MakeBoldFont();
  const HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
  SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  RECT place = client;
  place.left += 4;
  DrawTextA(dc, text, -1, &place, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (before != nullptr) SelectObject(dc, before);
  if (font != nullptr) DeleteObject(font);
}

void Paint(HWND window, const PaintedItem& painted) {
  const ColorManagerState& state = *painted.state;
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  const Rect16 cell{int16_t(client.top), int16_t(client.left), int16_t(client.bottom), int16_t(client.right)};
  switch (painted.item) {
    case kCurrentSwatchItem: PaintSwatch(dc, client, IsTintResult(state.pane) ? state.tintBase : state.current); break;
    case kStartingSwatchItem: PaintSwatch(dc, client, state.starting); break;
    case kCorrectedSwatchItem: PaintSwatch(dc, client, state.corrected); break;
    case kGamutWarningItem:
      palettekit::DrawBitmapResource(dc, cell, kWarningBitmap, palettekit::kRopCopy, false);
      break;
    case kConvertToggleItem: {
      const Rect16 at{int16_t(cell.top + 4), cell.left, cell.bottom, cell.right};
      palettekit::DrawBitmapResource(dc, at, state.convert != 0 ? kConvertOnBitmap : kConvertOffBitmap,
                                     palettekit::kRopCopy, false);
      break;
    }
    case kTitleItem: DrawPaneTitle(window, dc, client); break;
    default: break;
  }
  EndPaint(window, &paint);
}

LRESULT PaintedItemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto found = Painted().find(window);
  if (found == Painted().end()) return DefWindowProcA(window, message, wParam, lParam);
  const PaintedItem painted = found->second;
  if (message == WM_PAINT) {
    Paint(window, painted);
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return CallWindowProcA(painted.previous, window, message, wParam, lParam);
}

// The colours the gamut is asked about: those shown on screen that may not print.
bool NeedsGamutCheck(const ColorRecord& color) {
  return color.model == FourCC("rgb ") || color.model == FourCC("pton") || color.model == FourCC("Lab ");
}

}  // namespace

void AttachPaintedItems(ColorManagerState& state) {
  if (state.manager == nullptr) return;
  for (int16_t item : kPaintedItems) {
    auto* window = static_cast<HWND>(Host().GetDialogItemWindow(state.manager, item));
    if (window == nullptr || Painted().count(window) != 0) continue;
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(reinterpret_cast<uintptr_t>(&PaintedItemProc))));
    Painted()[window] = {previous, &state, item};
  }
}

void DetachPaintedItems(ColorManagerState& state) {
  for (auto it = Painted().begin(); it != Painted().end();) {
    if (it->second.state != &state) {
      ++it;
      continue;
    }
    if (IsWindow(it->first))
      SetWindowLongPtrA(it->first, GWLP_WNDPROC, LONG_PTR(reinterpret_cast<uintptr_t>(it->second.previous)));
    it = Painted().erase(it);
  }
}

void CheckPrintability(ColorManagerState& state) {
  if (state.manager == nullptr) return;
  HostProcs& host = Host();
  // Grey always prints; the tints pane asks about its result.
  const ColorRecord& shown = state.pane == kPaneRgbTints ? state.tintBase : state.current;
  bool printable = state.pane == kPaneGrayscale || !NeedsGamutCheck(state.current);
  if (!printable) {
    printable = host.IsColorInGamut(&shown) != 0;
    if (!printable) {
      state.corrected = shown;
      host.ClampColorToGamut(&state.corrected);
    }
  }
  for (int16_t item : {kGamutWarningItem, kCorrectedSwatchItem}) {
    printable ? host.HideDialogItem(state.manager, item) : host.ShowDialogItem(state.manager, item);
  }
  for (int16_t item : {kCurrentSwatchItem, kStartingSwatchItem, kCorrectedSwatchItem})
    host.InvalidateDialogItem(state.manager, item);
}

void TakeCorrectedColor(ColorManagerState& state) {
  RGBColor16 rgb{};
  Host().GetColorRGB(&state.corrected, &rgb);
  ColorRecord corrected{};
  Host().SetColorRGB(&rgb, &corrected);
  ShowColor(state, corrected, "");
  CheckPrintability(state);
}

}  // namespace lm::colors
