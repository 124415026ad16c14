// The CMYK swatch pane: its field, marker, axis pop-ups and value fields.
#include "swatch_pane.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bar_values.h"
#include "color_bar.h"
#include "color_manager_dialog.h"
#include "color_swatches.h"
#include "palettekit/pane_drawing.h"
#include "pane_events.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

constexpr int16_t kFieldItem = 1270, kAcrossPopup = 1271, kDownPopup = 1272, kFirstSwatchField = 1279;
constexpr int32_t kCellSize = 4;
const char* const kComponentNames[4] = {"C", "M", "Y", "K"};
// The axis pop-ups' pictures, one a component in the order of the names.
constexpr int32_t kFirstAxisPicture = 1506;
// The scales over and beside the grid and its bottom and right edges, at
// their places from the field's top left.
struct FramePicture {
  int32_t bitmap;
  int16_t x, y;
};
constexpr FramePicture kFramePictures[] = {{1510, 19, 2}, {1511, 2, 2}, {1512, 19, 117}, {1513, 120, 16}};

// The grid inside the field item: the client rectangle inset by 2, then
// 17 more on the left (the vertical scale), 14 at the top and 5 on the right.
// One pixel is one percent.
Rect16 SwatchGridOf(const Rect16& item) {
  return Rect16{int16_t(item.top + 2 + 14), int16_t(item.left + 2 + 17), int16_t(item.bottom - 2),
                int16_t(item.right - 2 - 5)};
}

int32_t SwatchValue(DialogWindow* pane, int32_t component) {
  return ReadBarField(FieldText(pane, kFirstSwatchField + component).c_str(), 100);
}

uint16_t SwatchComponentOf(int32_t percent) { return uint16_t(std::min<long>(255, std::lround(percent * 2.55)) * 256); }

// The current colour from the four fields.
void SwatchFieldsToColor(ColorManagerState& state, DialogWindow* pane) {
  const CMYKColor16 cmyk{SwatchComponentOf(SwatchValue(pane, 0)), SwatchComponentOf(SwatchValue(pane, 1)),
                         SwatchComponentOf(SwatchValue(pane, 2)), SwatchComponentOf(SwatchValue(pane, 3))};
  Host().CmykToColorSpec(&cmyk, &state.current);
  Host().InvalidateDialogItem(pane, kFieldItem);
  CheckPrintability(state);
}

void OnSwatchValueField(ColorManagerState& state, DialogWindow* pane, int32_t component) {
  const std::string text = FieldText(pane, kFirstSwatchField + component);
  if (text.empty()) return;
  ClearNameAndSpot(state, state.pane);
  const int32_t value = ReadBarField(text.c_str(), 100);
  if (text != std::to_string(value)) SetNumberField(pane, kFirstSwatchField + component, value);
  SwatchFieldsToColor(state, pane);
}

void ShowSwatchAxes(const ColorManagerState& state, DialogWindow* pane) {
  Host().SetDialogItemValue(pane, kAcrossPopup, state.swatchAxes[0] + 1);
  Host().SetDialogItemValue(pane, kDownPopup, state.swatchAxes[1] + 1);
}

void OnAxisPopup(ColorManagerState& state, DialogWindow* pane, int32_t axis) {
  const int32_t entry = int32_t(Host().GetDialogItemValue(pane, axis == 0 ? kAcrossPopup : kDownPopup));
  if (entry < 1 || entry > 4) return;
  ClearNameAndSpot(state, state.pane);
  ChooseSwatchAxis(state.swatchAxes, axis, entry - 1);
  ShowSwatchAxes(state, pane);
  SwatchFieldsToColor(state, pane);
}

// A press in the field: the marker follows the pointer, kept on the grid,
// and the two axis components follow the marker.
void DragSwatchMarker(ColorManagerState& state, DialogWindow* pane, const DialogMouseRecord& press) {
  const Rect16 grid = SwatchGridOf(press.rect);
  FollowPointer(pane, kFieldItem, press, [&](Point16 at) {
    const int32_t across = std::clamp(at.h - grid.left, 0, 100), down = std::clamp(at.v - grid.top, 0, 100);
    SetNumberField(pane, kFirstSwatchField + state.swatchAxes[1], down);
    SetNumberField(pane, kFirstSwatchField + state.swatchAxes[0], across);
    ClearNameAndSpot(state, state.pane);
    SwatchFieldsToColor(state, pane);
    return state.paneWindow == pane;
  });
}

platform::COLORREF SwatchCellColor(const uint16_t components[4]) {
  const CMYKColor16 cmyk{components[0], components[1], components[2], components[3]};
  ColorRecord color{};
  Host().CmykToColorSpec(&cmyk, &color);
  RGBColor16 rgb{};
  Host().GetColorRGB(&color, &rgb);
  return platform::RGB(rgb.red >> 8, rgb.green >> 8, rgb.blue >> 8);
}

// Cells of 4 x 4 pixels (the last column cut at the grid's right, the rows
// within 8 pixels of the bottom 1 pixel high): the axis components step from near 0 in the first
// cell to near full in the last, the others hold their fields' values.
void DrawSwatchField(const ColorManagerState& state, DialogWindow* pane, platform::HDC dc, const Rect16& grid) {
  using namespace platform;
  const int32_t width = grid.right - grid.left;
  if (width <= 0) return;
  const int32_t n = (width + kCellSize - 1) / kCellSize;
  const int64_t step = int64_t(65535) * 256 / n;
  uint16_t components[4];
  for (int32_t c = 0; c < 4; ++c) components[c] = SwatchComponentOf(SwatchValue(pane, c));
  int32_t top = grid.top;
  // Past the n-th row the last row's colours go on to the grid's bottom, so
  // no strip of it is left white.
  for (int32_t row = 0; top < grid.bottom; ++row) {
    const int32_t height = grid.bottom - top > 7 ? kCellSize : 1;
    components[state.swatchAxes[1]] = uint16_t((std::min(row, n - 1) + 1) * step / 256);
    for (int32_t column = 0; column < n; ++column) {
      components[state.swatchAxes[0]] = uint16_t((column + 1) * step / 256);
      const int32_t left = grid.left + column * kCellSize;
      const RECT cell{left, top, std::min<int32_t>(left + kCellSize, grid.right), top + height};
      const HBRUSH brush = CreateSolidBrush(SwatchCellColor(components));
      FillRect(dc, &cell, brush);
      DeleteObject(brush);
    }
    top += height;
  }
}

void PaintSwatchField(const ColorManagerState& state, DialogWindow* pane, const DialogDrawItemRecord& draw) {
  using namespace platform;
  auto* dc = static_cast<HDC>(draw.target);
  if (dc == nullptr) return;
  const RECT client{draw.rect.left, draw.rect.top, draw.rect.right, draw.rect.bottom};
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const Rect16 grid = SwatchGridOf(draw.rect);
  for (const FramePicture& frame : kFramePictures) {
    const int16_t left = int16_t(draw.rect.left + frame.x), top = int16_t(draw.rect.top + frame.y);
    palettekit::DrawBitmapResource(dc, Rect16{top, left, draw.rect.bottom, draw.rect.right}, frame.bitmap,
                                   palettekit::kRopCopy, false);
  }
  DrawSwatchField(state, pane, dc, grid);
  // The marker, 3 x 3 at the axis values, with its cross lines to the scales.
  const int32_t x = grid.left + SwatchValue(pane, state.swatchAxes[0]);
  const int32_t y = grid.top + SwatchValue(pane, state.swatchAxes[1]);
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT marker{x - 1, y - 1, x + 2, y + 2};
  FrameRect(dc, &marker, black);
  const RECT across_line{grid.left - 3, y, x - 1, y + 1};
  const RECT down_line{x, grid.top - 3, x + 1, y - 1};
  FillRect(dc, &across_line, black);
  FillRect(dc, &down_line, black);
  RECT edge = client;
  DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
}

void SetUpSwatchItems(DialogWindow* pane) {
  HostProcs& host = Host();
  for (int16_t popup : {kAcrossPopup, kDownPopup}) {
    MenuHandle menu = host.NewMenu("clrM", 0, 0);
    for (const char* name : kComponentNames) host.InsertItemIntoMenu(menu, host.NewMenuItem(name, 0, 0), 0);
    ItemSource source{};
    source.menu = menu;
    source.ownsMenu = 1;
    source.itemId = popup;
    source.pictures = ModuleInstance;
    source.firstPicture = kFirstAxisPicture;
    source.lastPicture = kFirstAxisPicture + 3;
    host.InitPopupItem(pane, popup, &source);
  }
  for (int16_t item = kFirstSwatchField; item < kFirstSwatchField + 4; ++item) {
    EditItemSetup field{};
    field.itemId = item;
    field.kind = kEditKindNumber;
    field.step = 1 << 16;
    field.maximum = 100 << 16;
    host.InitEditItem(pane, &field);
  }
  host.InitCheckBoxItem(pane, kSpotBoxItem);
}

}  // namespace

void ChooseSwatchAxis(int32_t axes[2], int32_t axis, int32_t chosen) {
  const int32_t other = 1 - axis;
  if (axes[other] == chosen) axes[other] = axes[axis];
  axes[axis] = chosen;
}

void RefreshSwatchPane(ColorManagerState& state) {
  DialogWindow* pane = state.paneWindow;
  if (pane == nullptr || state.pane != kPaneCmykSwatch) return;
  CMYKColor16 cmyk{};
  Host().GetColorCMYK(&state.current, &cmyk);
  const uint16_t components[4] = {cmyk.cyan, cmyk.magenta, cmyk.yellow, cmyk.black};
  for (int32_t c = 0; c < 4; ++c) {
    SetNumberField(pane, kFirstSwatchField + c, int32_t(std::lround((components[c] / 256) / 2.55)));
  }
  ShowSwatchAxes(state, pane);
  Host().InvalidateDialogItem(pane, kFieldItem);
}

namespace {

bool SwatchPaneLive(const ColorManagerState& state, DialogWindow* pane) {
  return state.paneWindow == pane && state.pane == kPaneCmykSwatch;
}

int32_t OnSwatchChanged(ColorManagerState& state, DialogWindow* pane, int32_t item) {
  if (!SwatchPaneLive(state, pane)) return 0;
  if (item >= kFirstSwatchField && item < kFirstSwatchField + 4) {
    OnSwatchValueField(state, pane, item - kFirstSwatchField);
    return 1;
  }
  if (item == kAcrossPopup || item == kDownPopup) {
    OnAxisPopup(state, pane, item == kAcrossPopup ? 0 : 1);
    return 1;
  }
  return 0;
}

int32_t DrawSwatchItem(ColorManagerState& state, DialogWindow* pane, int32_t item, const DialogDrawItemRecord& draw) {
  if (!SwatchPaneLive(state, pane) || item != kFieldItem) return 0;
  PaintSwatchField(state, pane, draw);
  return 1;
}

int32_t PressSwatchItem(ColorManagerState& state, DialogWindow* pane, int32_t item, const DialogMouseRecord& press) {
  if (!SwatchPaneLive(state, pane) || item != kFieldItem) return 0;
  DragSwatchMarker(state, pane, press);
  return 1;
}

const PaneEvents kSwatchPaneEvents = PaneEvents{}
                                         .On<TM_DIALOG_INIT>([](ColorManagerState&, DialogWindow* pane, int32_t) {
                                           SetUpSwatchItems(pane);
                                           return 1;
                                         })
                                         .On<TM_DIALOG_CHANGED>(&OnSwatchChanged)
                                         .On<TM_DIALOG_DRAW_ITEM>(&DrawSwatchItem)
                                         .On<TM_DIALOG_MOUSE_DOWN>(&PressSwatchItem);

}  // namespace

int32_t SwatchPaneEvent(ColorManagerState& state, DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  return DispatchPaneEvent(kSwatchPaneEvents, state, pane, item, code, extra);
}

}  // namespace lm::colors
