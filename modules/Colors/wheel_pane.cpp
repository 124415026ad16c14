// The HSL wheel pane: its wheel image shaded by lightness, its marker, its
// fields and its lightness bar.
#include "wheel_pane.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bar_values.h"
#include "color_bar.h"
#include "color_manager_dialog.h"
#include "color_swatches.h"
#include "palettekit/bitmaps.h"
#include "pane_events.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/windows.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "wheel_geometry.h"

namespace lm::colors {
namespace {

constexpr int16_t kWheelItem = 1211, kWheelScaleItem = 1213, kLightnessBar = 1214;
constexpr int16_t kFirstWheelLabel = 1215, kHueField = 1218, kSaturationField = 1219, kLightnessField = 1220;
constexpr int32_t kWheelBitmap = 1503;
constexpr int32_t kMarkerHalf = 2;  // the marker is 5 x 5 pixels

// The wheel image as the module holds it, and its copy shaded for the
// lightness it was last drawn at: made once per lightness.
struct WheelImage {
  std::vector<uint8_t> dib;     // header and pixels of bitmap 1503
  std::vector<uint8_t> shaded;  // the same, shaded
  int32_t lightness = -1;
};

WheelImage& Wheel() {
  static WheelImage wheel;
  return wheel;
}

bool LoadWheelImage(WheelImage& wheel) {
  if (!wheel.dib.empty()) return true;
  const platform::HRSRC found = platform::FindResourceA(ModuleInstance, kWheelBitmap, palettekit::kBitmapResourceType);
  if (found == nullptr) return false;
  const auto* data = static_cast<const uint8_t*>(platform::LockResource(platform::LoadResource(ModuleInstance, found)));
  const uint32_t size = platform::SizeofResource(ModuleInstance, found);
  if (data == nullptr || size < sizeof(platform::BITMAPINFOHEADER)) return false;
  platform::BITMAPINFOHEADER header{};
  std::memcpy(&header, data, sizeof header);
  const int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  const size_t stride = (size_t(header.biWidth) * 3 + 3) & ~size_t(3);
  if (header.biBitCount != 24 || header.biWidth <= 0 || size < header.biSize + stride * size_t(height)) return false;
  wheel.dib.assign(data, data + size);
  return true;
}

int32_t Field(DialogWindow* pane, int16_t item, int32_t maximum) {
  return ReadBarField(FieldText(pane, item).c_str(), maximum);
}

WheelCircle Circle(DialogWindow* pane) {
  Rect16 item{};
  Host().GetDialogItemRect(pane, kWheelItem, &item);
  return WheelCircleOf(item);
}

void PlaceMarker(ColorManagerState& state, DialogWindow* pane) {
  int32_t x = 0, y = 0;
  WheelMarkerFromFields(Circle(pane), Field(pane, kHueField, 360), Field(pane, kSaturationField, 100), &x, &y);
  state.wheelMarker = Point16{int16_t(y), int16_t(x)};
}

// The colour from the three fields.
void ColorFromFields(ColorManagerState& state, DialogWindow* pane) {
  const HLSColor16 hls{WheelHueFromField(Field(pane, kHueField, 360)),
                       WheelPercentFromField(Field(pane, kSaturationField, 100)),
                       WheelPercentFromField(Field(pane, kLightnessField, 100))};
  Host().HLSToColor(&hls, &state.current);
}

void Redraw(ColorManagerState& state, DialogWindow* pane) {
  for (int16_t item : {kWheelItem, kLightnessBar}) Host().InvalidateDialogItem(pane, item);
  CheckPrintability(state);
}

void OnField(ColorManagerState& state, DialogWindow* pane, int16_t item) {
  const std::string text = FieldText(pane, item);
  if (text.empty()) return;
  ClearNameAndSpot(state, state.pane);
  const int32_t value = ReadBarField(text.c_str(), item == kHueField ? 360 : 100);
  if (std::to_string(value) != text) SetNumberField(pane, item, value);
  ColorFromFields(state, pane);
  PlaceMarker(state, pane);
  Redraw(state, pane);
}

// A press in the wheel: inside the circle the marker follows the pointer;
// outside it the hue follows the pointer's direction at full saturation.
void DragWheelMarker(ColorManagerState& state, DialogWindow* pane, const DialogMouseRecord& press) {
  const WheelCircle circle = Circle(pane);
  if (!InsideWheel(circle, press.point.h, press.point.v)) return;
  FollowPointer(pane, kWheelItem, press, [&](Point16 at) {
    const HueSaturation hs = WheelPointToHueSaturation(circle, at.h, at.v);
    SetNumberField(pane, kHueField, int32_t(std::lround(hs.hue)));
    SetNumberField(pane, kSaturationField, int32_t(std::lround(hs.saturation)));
    ClearNameAndSpot(state, state.pane);
    ColorFromFields(state, pane);
    if (InsideWheel(circle, at.h, at.v)) {
      state.wheelMarker = at;
    } else {
      PlaceMarker(state, pane);
    }
    Redraw(state, pane);
    return state.paneWindow == pane;
  });
}

platform::COLORREF FaceColor() { return platform::GetSysColor(platform::COLOR_BTNFACE); }

void PaintWheel(ColorManagerState& state, DialogWindow* pane, const DialogDrawItemRecord& draw) {
  using namespace platform;
  auto* dc = static_cast<HDC>(draw.target);
  if (dc == nullptr) return;
  const RECT client{draw.rect.left, draw.rect.top, draw.rect.right, draw.rect.bottom};
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  WheelImage& wheel = Wheel();
  if (LoadWheelImage(wheel)) {
    const int32_t lightness = Field(pane, kLightnessField, 100);
    BITMAPINFOHEADER header{};
    std::memcpy(&header, wheel.dib.data(), sizeof header);
    const int32_t height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (wheel.lightness != lightness || wheel.shaded.size() != wheel.dib.size()) {
      wheel.shaded = wheel.dib;
      const COLORREF face = FaceColor();
      const uint8_t rgb[3] = {uint8_t(face & 0xFF), uint8_t(face >> 8 & 0xFF), uint8_t(face >> 16 & 0xFF)};
      ShadeWheelPixels(wheel.dib.data() + header.biSize, wheel.shaded.data() + header.biSize, header.biWidth, height,
                       lightness, rgb);
      wheel.lightness = lightness;
    }
    StretchDIBits(dc, draw.rect.left + 2, draw.rect.top + 2, header.biWidth, height, 0, 0, header.biWidth, height,
                  wheel.shaded.data() + header.biSize, reinterpret_cast<const BITMAPINFO*>(wheel.shaded.data()),
                  DIB_RGB_COLORS, SRCCOPY);
  }
  const RECT marker{state.wheelMarker.h - kMarkerHalf, state.wheelMarker.v - kMarkerHalf,
                    state.wheelMarker.h + kMarkerHalf + 1, state.wheelMarker.v + kMarkerHalf + 1};
  FrameRect(dc, &marker, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The lightness ramp at the colour's hue and saturation.
RampEnds LightnessRamp(DialogWindow* pane) {
  RampEnds ends;
  ends.form = RampForm::kHsl;
  ends.from[0] = ends.to[0] = WheelHueFromField(Field(pane, kHueField, 360));
  ends.from[1] = ends.to[1] = WheelPercentFromField(Field(pane, kSaturationField, 100));
  ends.to[2] = 65535;
  return ends;
}

void SetUpWheelItems(DialogWindow* pane) {
  HostProcs& host = Host();
  for (int16_t item : {kHueField, kSaturationField, kLightnessField}) {
    EditItemSetup field{};
    field.itemId = item;
    field.kind = kEditKindNumber;
    field.step = 1 << 16;
    field.maximum = (item == kHueField ? 360 : 100) << 16;
    host.InitEditItem(pane, &field);
  }
  host.InitCheckBoxItem(pane, kSpotBoxItem);
  for (int32_t i = 0; i < 3; ++i) {
    ToolString label;
    label.FromResource(1539 + i);
    host.SetDialogItemText(pane, int16_t(kFirstWheelLabel + i), label.Text());
  }
}

}  // namespace

void RefreshWheelPane(ColorManagerState& state) {
  DialogWindow* pane = state.paneWindow;
  if (pane == nullptr || state.pane != kPaneHslWheel) return;
  RGBColor16 rgb{};
  Host().GetColorRGB(&state.current, &rgb);
  HLSColor16 hls{};
  Host().RGBToHLS(&rgb, &hls);
  SetNumberField(pane, kHueField, WheelHueField(hls.hue));
  SetNumberField(pane, kSaturationField, WheelPercentField(hls.saturation));
  SetNumberField(pane, kLightnessField, WheelPercentField(hls.lightness));
  PlaceMarker(state, pane);
  Redraw(state, pane);
}

namespace {

bool WheelPaneLive(const ColorManagerState& state, DialogWindow* pane) {
  return state.paneWindow == pane && state.pane == kPaneHslWheel;
}

int32_t OnWheelChanged(ColorManagerState& state, DialogWindow* pane, int32_t item) {
  if (!WheelPaneLive(state, pane)) return 0;
  if (item != kHueField && item != kSaturationField && item != kLightnessField) return 0;
  OnField(state, pane, int16_t(item));
  return 1;
}

int32_t DrawWheelItem(ColorManagerState& state, DialogWindow* pane, int32_t item, const DialogDrawItemRecord& draw) {
  if (!WheelPaneLive(state, pane)) return 0;
  if (item == kWheelItem) {
    PaintWheel(state, pane, draw);
  } else if (item == kWheelScaleItem) {
    DrawBarScale(static_cast<platform::HDC>(draw.target), draw.rect);
  } else if (item == kLightnessBar) {
    DrawColorBar(static_cast<platform::HDC>(draw.target), draw.rect, LightnessRamp(pane),
                 Field(pane, kLightnessField, 100));
  } else {
    return 0;
  }
  return 1;
}

int32_t PressWheelItem(ColorManagerState& state, DialogWindow* pane, int32_t item, const DialogMouseRecord& press) {
  if (!WheelPaneLive(state, pane)) return 0;
  if (item == kWheelItem) {
    DragWheelMarker(state, pane, press);
    return 1;
  }
  if (item != kLightnessBar) return 0;
  FollowBarThumb(pane, kLightnessBar, press, [&](int32_t x, int32_t width) {
    SetNumberField(pane, kLightnessField, BarDragValue(BarModel::kCmyk, 0, x, width, false));
    OnField(state, pane, kLightnessField);
    return state.paneWindow == pane;
  });
  return 1;
}

const PaneEvents kWheelPaneEvents = PaneEvents{}
                                        .On<TM_DIALOG_INIT>([](ColorManagerState&, DialogWindow* pane, int32_t) {
                                          SetUpWheelItems(pane);
                                          return 1;
                                        })
                                        .On<TM_DIALOG_CHANGED>(&OnWheelChanged)
                                        .On<TM_DIALOG_DRAW_ITEM>(&DrawWheelItem)
                                        .On<TM_DIALOG_MOUSE_DOWN>(&PressWheelItem);

}  // namespace

int32_t WheelPaneEvent(ColorManagerState& state, DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  return DispatchPaneEvent(kWheelPaneEvents, state, pane, item, code, extra);
}

}  // namespace lm::colors
