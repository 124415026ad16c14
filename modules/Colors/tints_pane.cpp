// The tints pane: its tint or grey field, its bar, the tint colour and the
// Spot Color box.
#include "tints_pane.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bar_values.h"
#include "color_bar.h"
#include "color_manager_dialog.h"
#include "color_swatches.h"
#include "pane_events.h"
#include "sdk/fourcc.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

constexpr int16_t kTintLabel = 1201, kScaleItem = 1202, kTintColorItem = 1203, kTintColorLabel = 1204;
constexpr int16_t kTintBar = 1205, kPercentUnit = 1207;
constexpr int16_t kPercentageLabel = 1208, kPercentageItem = 1209, kPercentageUnit = 1210;

bool Spot(const ColorManagerState& state) {
  return state.paneWindow != nullptr && Host().GetDialogItemValue(state.paneWindow, kSpotBoxItem) != 0;
}

int32_t FieldMaximum(int32_t pane) { return pane == kPaneGrayscale ? 255 : 100; }

int32_t FieldValue(const ColorManagerState& state) {
  char text[256] = {};
  Host().GetDialogItemText(state.paneWindow, kTintFieldItem, text, sizeof text);
  return ReadBarField(text, FieldMaximum(state.pane));
}

void SetField(const ColorManagerState& state, int32_t value) {
  Host().SetDialogItemText(state.paneWindow, kTintFieldItem, std::to_string(value).c_str());
}

RGBColor16 RgbOf(const ColorRecord& color) {
  RGBColor16 rgb{};
  Host().GetColorRGB(&color, &rgb);
  return rgb;
}

void ShowTintColor(const ColorManagerState& state, bool shown) {
  for (int16_t item : {kTintColorItem, kTintColorLabel}) {
    shown ? Host().ShowDialogItem(state.paneWindow, item) : Host().HideDialogItem(state.paneWindow, item);
  }
}

void Redraw(ColorManagerState& state) {
  Host().InvalidateDialogItem(state.paneWindow, kTintBar);
  CheckPrintability(state);
}

uint16_t Mix(uint16_t full, uint16_t zero, double d) { return uint16_t(full * d + zero * (1 - d)); }

// The tint base from the field: a spot tint, a grey, or the mix of the
// current colour with the tint colour.
void OnTintField(ColorManagerState& state) {
  HostProcs& host = Host();
  char text[256] = {};
  host.GetDialogItemText(state.paneWindow, kTintFieldItem, text, sizeof text);
  if (text[0] == '\0') return;
  ClearNameAndSpot(state, state.pane);
  const int32_t value = ReadBarField(text, FieldMaximum(state.pane));
  if (std::to_string(value) != text) SetField(state, value);
  if (state.pane == kPaneGrayscale) {
    const uint16_t grey = uint16_t(value / 255.0 * 65535);
    const RGBColor16 rgb{grey, grey, grey};
    host.SetColorRGB(&rgb, &state.tintBase);
  } else if (Spot(state)) {
    ColorRecord copy = state.current;
    host.SetSpotColor(&copy, uint16_t(value * 655.35));
    // The spot colour in the pane's model, its spot flag and tint kept.
    ColorRecord made = copy;
    if (state.pane == kPaneCmykTints) {
      CMYKColor16 cmyk{};
      host.GetColorCMYK(&copy, &cmyk);
      host.CmykToColorSpec(&cmyk, &made);
    } else {
      const RGBColor16 rgb = RgbOf(copy);
      host.SetColorRGB(&rgb, &made);
    }
    made.flags = copy.flags;
    made.tint = copy.tint;
    state.tintBase = made;
  } else if (state.pane == kPaneCmykTints) {
    const double d = value / 100.0;
    CMYKColor16 full{}, zero{};
    host.GetColorCMYK(&state.current, &full);
    host.GetColorCMYK(&state.tintZero, &zero);
    const CMYKColor16 mixed{Mix(full.cyan, zero.cyan, d), Mix(full.magenta, zero.magenta, d),
                            Mix(full.yellow, zero.yellow, d), Mix(full.black, zero.black, d)};
    host.CmykToColorSpec(&mixed, &state.tintBase);
  } else {
    const double d = value / 100.0;
    const RGBColor16 full = RgbOf(state.current), zero = RgbOf(state.tintZero);
    const RGBColor16 mixed{Mix(full.red, zero.red, d), Mix(full.green, zero.green, d), Mix(full.blue, zero.blue, d)};
    host.SetColorRGB(&mixed, &state.tintBase);
  }
  if (state.pane != kPaneCmykTints) {
    const int32_t darkness = int32_t(100 - (host.GetColorGray(&state.tintBase) >> 8) / 2.55);
    host.SetDialogItemText(state.paneWindow, kPercentageItem, std::to_string(darkness).c_str());
  }
  Redraw(state);
}

RampEnds TintRampEnds(const ColorManagerState& state) {
  RampEnds ends;
  RGBColor16 from{65535, 65535, 65535}, to{0, 0, 0};
  if (state.pane != kPaneGrayscale) {
    ColorRecord full = state.current;
    full.flags &= ~kSpotColorFlag;
    to = RgbOf(full);
    if (!Spot(state)) from = RgbOf(state.tintZero);
  }
  ends.from[0] = from.red, ends.from[1] = from.green, ends.from[2] = from.blue;
  ends.to[0] = to.red, ends.to[1] = to.green, ends.to[2] = to.blue;
  return ends;
}

BarModel TintBarModel(const ColorManagerState& state) {
  return state.pane == kPaneGrayscale ? BarModel::kGrey : BarModel::kCmyk;
}

void SetUpTintsItems(DialogWindow* pane) {
  EditItemSetup field{};
  field.itemId = kTintFieldItem;
  field.kind = kEditKindNumber;
  field.step = 1 << 16;
  field.maximum = 255 << 16;
  Host().InitEditItem(pane, &field);
  Host().InitCheckBoxItem(pane, kSpotBoxItem);
}

void Show(DialogWindow* pane, std::initializer_list<int16_t> items, bool shown) {
  for (int16_t item : items) shown ? Host().ShowDialogItem(pane, item) : Host().HideDialogItem(pane, item);
}

}  // namespace

bool UsesTintsPane(int32_t pane) { return pane == kPaneCmykTints || pane == kPaneRgbTints || pane == kPaneGrayscale; }

void RefreshTintsPane(ColorManagerState& state) {
  DialogWindow* pane = state.paneWindow;
  if (pane == nullptr || !UsesTintsPane(state.pane)) return;
  HostProcs& host = Host();
  const bool grey = state.pane == kPaneGrayscale;
  // The tint base in the pane's model.
  ColorRecord base = state.current;
  if (grey) {
    state.current = GreyOf(state.current);
    const RGBColor16 rgb = RgbOf(state.current);
    host.SetColorRGB(&rgb, &base);
  } else if (state.pane == kPaneCmykTints && base.model != FourCC("cmyk")) {
    CMYKColor16 cmyk{};
    host.GetColorCMYK(&base, &cmyk);
    host.CmykToColorSpec(&cmyk, &base);
    base.flags = state.current.flags, base.tint = state.current.tint;
  } else if (state.pane == kPaneRgbTints && base.model != FourCC("rgb ")) {
    const RGBColor16 rgb = RgbOf(base);
    host.SetColorRGB(&rgb, &base);
    base.flags = state.current.flags, base.tint = state.current.tint;
  }
  state.tintBase = state.current = state.starting = base;
  const RGBColor16 zero = grey ? RGBColor16{0, 0, 0} : RGBColor16{65535, 65535, 65535};
  host.SetColorRGB(&zero, &state.tintZero);
  const bool spot = !grey && (state.current.flags & kSpotColorFlag) != 0;
  Show(pane, {kPercentUnit, kTintLabel, kSpotBoxItem}, !grey);
  Show(pane, {kPercentageLabel, kPercentageItem, kPercentageUnit}, grey);
  if (!grey) host.InitColorItem(pane, kTintColorItem, &state.tintZero);
  ShowTintColor(state, !grey && !spot);
  host.SetDialogItemValue(pane, kSpotBoxItem, spot ? 1 : 0);
  host.SetDialogItemMaxValue(pane, kTintFieldItem, FieldMaximum(state.pane));
  if (grey) {
    SetField(state, host.GetColorGray(&state.current) >> 8);
  } else {
    SetField(state, spot ? int32_t(state.current.tint / 655.35 + 0.5) : 100);
  }
  OnTintField(state);
}

void LeaveTintsPane(ColorManagerState& state) {
  if (state.paneWindow == nullptr || (state.pane != kPaneCmykTints && state.pane != kPaneRgbTints)) return;
  if (Spot(state)) {
    const uint16_t tint = uint16_t(FieldValue(state) * 655.35);
    Host().SetSpotColor(&state.current, tint);
    Host().SetSpotColor(&state.tintBase, tint);
  } else {
    state.current = state.tintBase;
    state.current.flags &= ~kSpotColorFlag;
    state.tintBase.flags &= ~kSpotColorFlag;
  }
}

namespace {

bool TintsPaneLive(const ColorManagerState& state, DialogWindow* pane) {
  return state.paneWindow == pane && UsesTintsPane(state.pane);
}

int32_t OnTintsChanged(ColorManagerState& state, DialogWindow* pane, int32_t item) {
  if (!TintsPaneLive(state, pane)) return 0;
  if (item == kTintFieldItem || item == kTintColorItem) {
    OnTintField(state);
    return 1;
  }
  return 0;
}

int32_t OnTintsHit(ColorManagerState& state, DialogWindow* pane, int32_t item) {
  if (!TintsPaneLive(state, pane) || item != kSpotBoxItem) return 0;
  ShowTintColor(state, !Spot(state));
  OnTintField(state);
  return 1;
}

int32_t DrawTintsItem(ColorManagerState& state, DialogWindow* pane, int32_t item, const DialogDrawItemRecord& draw) {
  if (!TintsPaneLive(state, pane)) return 0;
  auto* dc = static_cast<platform::HDC>(draw.target);
  if (item == kTintBar) {
    DrawColorBar(dc, draw.rect, TintRampEnds(state), BarThumbPercent(TintBarModel(state), 0, FieldValue(state), true));
    return 1;
  }
  if (item == kScaleItem) {
    DrawBarScale(dc, draw.rect);
    return 1;
  }
  return 0;
}

int32_t PressTintsItem(ColorManagerState& state, DialogWindow* pane, int32_t item, const DialogMouseRecord& press) {
  if (!TintsPaneLive(state, pane) || item != kTintBar) return 0;
  FollowBarThumb(pane, kTintBar, press, [&](int32_t x, int32_t width) {
    SetField(state, BarDragValue(TintBarModel(state), 0, x, width, true));
    OnTintField(state);
    return state.paneWindow == pane;
  });
  return 1;
}

const PaneEvents kTintsPaneEvents = PaneEvents{}
                                        .On<TM_DIALOG_INIT>([](ColorManagerState&, DialogWindow* pane, int32_t) {
                                          SetUpTintsItems(pane);
                                          return 1;
                                        })
                                        .On<TM_DIALOG_CHANGED>(&OnTintsChanged)
                                        .On<TM_DIALOG_ITEM_HIT>(&OnTintsHit)
                                        .On<TM_DIALOG_DRAW_ITEM>(&DrawTintsItem)
                                        .On<TM_DIALOG_MOUSE_DOWN>(&PressTintsItem);

}  // namespace

int32_t TintsPaneEvent(ColorManagerState& state, DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  return DispatchPaneEvent(kTintsPaneEvents, state, pane, item, code, extra);
}

}  // namespace lm::colors
