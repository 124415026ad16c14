// The bars pane: its fields, its web-safe fields, its bars and their thumbs.
#include "bars_pane.h"

#include <string>

#include "bar_values.h"
#include "color_bar.h"
#include "color_manager_dialog.h"
#include "color_spectrum.h"
#include "color_swatches.h"
#include "pane_events.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

constexpr int16_t kFirstLabelItem = 1140;
constexpr int16_t kFirstScaleItem = 1144;
constexpr int16_t kFirstUnitItem = 1148;
constexpr int16_t kWebSafeLabelItem = 1158;
constexpr int16_t kSpectrumItem = 1159;

int32_t BarCount(BarModel model) { return model == BarModel::kCmyk ? 4 : 3; }

// A field's value as the bars read it: at most ten characters, a number or 0.
int32_t FieldValue(DialogWindow* pane, int32_t bar, BarModel model) {
  return ReadBarField(FieldText(pane, int16_t(kFirstValueItem + bar)).c_str(), BarFieldMaximum(model, bar));
}

void ShowWebSafe(DialogWindow* pane, const RGBColor16& rgb) {
  const uint16_t values[3] = {rgb.red, rgb.green, rgb.blue};
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t level = RescaleValue(65535.0, values[i], 255);
    Host().SetDialogItemText(pane, int16_t(kFirstWebSafeItem + i), WebSafeText(level).c_str());
  }
}

// The label texts of a model: "C " ... in CMYK, "R " ... in RGB, "H " ... in HSL.
int32_t FirstLabelString(BarModel model) {
  return model == BarModel::kRgb ? 1536 : model == BarModel::kHsl ? 1539 : 1532;
}

void ShowLabels(DialogWindow* pane, BarModel model) {
  for (int32_t bar = 0; bar < 4; ++bar) {
    ToolString label;
    if (bar < BarCount(model)) label.FromResource(FirstLabelString(model) + bar);
    Host().SetDialogItemText(pane, int16_t(kFirstLabelItem + bar), label.Text());
    ToolString unit;
    if (model == BarModel::kCmyk || (model == BarModel::kHsl && bar > 0)) unit.FromResource(1531);
    if (model == BarModel::kHsl && bar == 0) unit.FromResource(1530);
    Host().SetDialogItemText(pane, int16_t(kFirstUnitItem + bar), unit.Text());
  }
}

void ShowRows(DialogWindow* pane, BarModel model) {
  HostProcs& host = Host();
  for (int16_t item : {int16_t(kFirstBarItem + 3), int16_t(kFirstValueItem + 3), int16_t(kFirstLabelItem + 3),
                       int16_t(kFirstScaleItem + 3), int16_t(kFirstUnitItem + 3)}) {
    model == BarModel::kCmyk ? host.ShowDialogItem(pane, item) : host.HideDialogItem(pane, item);
  }
  for (int16_t item = kFirstWebSafeItem; item <= kWebSafeLabelItem; ++item) {
    model == BarModel::kRgb ? host.ShowDialogItem(pane, item) : host.HideDialogItem(pane, item);
  }
}

// The components the fields stand for, as the pane's model holds them.
void ComponentsOf(const ColorRecord& color, BarModel model, uint16_t out[4]) {
  HostProcs& host = Host();
  if (model == BarModel::kCmyk) {
    CMYKColor16 cmyk{};
    host.GetColorCMYK(&color, &cmyk);
    out[0] = cmyk.cyan, out[1] = cmyk.magenta, out[2] = cmyk.yellow, out[3] = cmyk.black;
    return;
  }
  RGBColor16 rgb{};
  host.GetColorRGB(&color, &rgb);
  if (model == BarModel::kHsl) {
    HLSColor16 hls{};
    host.RGBToHLS(&rgb, &hls);
    out[0] = hls.hue, out[1] = hls.saturation, out[2] = hls.lightness, out[3] = 0;
    return;
  }
  out[0] = rgb.red, out[1] = rgb.green, out[2] = rgb.blue, out[3] = 0;
}

void InvalidateBars(DialogWindow* pane) {
  for (int16_t bar = kFirstBarItem; bar < kFirstBarItem + 4; ++bar) Host().InvalidateDialogItem(pane, bar);
}

void RedrawBarsAndSwatches(ColorManagerState& state) {
  if (state.paneWindow != nullptr) InvalidateBars(state.paneWindow);
  CheckPrintability(state);
}

// The current colour from the fields, in the pane's model; `changed` is the bar typed into.
void ColorFromFields(ColorManagerState& state, DialogWindow* pane, BarModel model, int32_t changed) {
  HostProcs& host = Host();
  if (model == BarModel::kCmyk) {
    CMYKColor16 cmyk{};
    host.GetColorCMYK(&state.current, &cmyk);
    uint16_t* parts[4] = {&cmyk.cyan, &cmyk.magenta, &cmyk.yellow, &cmyk.black};
    *parts[changed] = BarFieldToComponent(model, changed, FieldValue(pane, changed, model));
    host.CmykToColorSpec(&cmyk, &state.current);
  } else if (model == BarModel::kRgb) {
    RGBColor16 rgb{};
    host.GetColorRGB(&state.current, &rgb);
    uint16_t* parts[3] = {&rgb.red, &rgb.green, &rgb.blue};
    *parts[changed] = BarFieldToComponent(model, changed, FieldValue(pane, changed, model));
    host.SetColorRGB(&rgb, &state.current);
    ShowWebSafe(pane, rgb);
  } else {
    const HLSColor16 hls{BarFieldToComponent(model, 0, FieldValue(pane, 0, model)),
                         BarFieldToComponent(model, 1, FieldValue(pane, 1, model)),
                         BarFieldToComponent(model, 2, FieldValue(pane, 2, model))};
    host.HLSToColor(&hls, &state.current);
  }
}

void OnValueField(ColorManagerState& state, DialogWindow* pane, int32_t bar) {
  const BarModel model = BarModelOfPane(state.pane);
  if (bar >= BarCount(model)) return;
  const std::string text = FieldText(pane, int16_t(kFirstValueItem + bar));
  if (text.empty()) return;  // an emptied field changes nothing until a number is typed
  ClearNameAndSpot(state, state.pane);
  const int32_t value = ReadBarField(text.c_str(), BarFieldMaximum(model, bar));
  if (text != std::to_string(value)) SetNumberField(pane, int16_t(kFirstValueItem + bar), value);
  ColorFromFields(state, pane, model, bar);
  RedrawBarsAndSwatches(state);
}

// A hexadecimal level typed into a web-safe field. A level past FF is no
// level of a colour: it is refused with a beep and the field shows the
// colour's own level again.
void OnWebSafeField(ColorManagerState& state, DialogWindow* pane, int32_t channel) {
  if (BarModelOfPane(state.pane) != BarModel::kRgb) return;
  const std::string text = FieldText(pane, int16_t(kFirstWebSafeItem + channel));
  if (text.empty()) return;
  const int64_t level = ReadWebSafeField(text.c_str());
  RGBColor16 rgb{};
  Host().GetColorRGB(&state.current, &rgb);
  if (level < 0 || level > 255) {
    Host().MessageBeep(0);
  } else {
    uint16_t* parts[3] = {&rgb.red, &rgb.green, &rgb.blue};
    *parts[channel] = uint16_t(level * 257);
    Host().SetColorRGB(&rgb, &state.current);
    SetNumberField(pane, int16_t(kFirstValueItem + channel), int32_t(level));
  }
  ShowWebSafe(pane, rgb);
  RedrawBarsAndSwatches(state);
}

void SetUpBarsItems(DialogWindow* pane) {
  HostProcs& host = Host();
  for (int32_t bar = 0; bar < 4; ++bar) {
    EditItemSetup field{};
    field.itemId = int16_t(kFirstValueItem + bar);
    field.kind = kEditKindNumber;
    field.step = 1 << 16;
    field.maximum = (bar == 0 ? 360 : 100) << 16;
    host.InitEditItem(pane, &field);
  }
  for (int16_t item = kFirstWebSafeItem; item < kFirstWebSafeItem + 3; ++item) {
    EditItemSetup field{};
    field.itemId = item;
    field.kind = kEditKindText;
    host.InitEditItem(pane, &field);
  }
  host.InitCheckBoxItem(pane, kSpotBoxItem);
}

// The end colours of a bar's ramp, the other components held at their values.
RampEnds BarRampEnds(const ColorManagerState& state, DialogWindow* pane, int32_t bar) {
  const BarModel model = BarModelOfPane(state.pane);
  RampEnds ends;
  ends.form = model == BarModel::kCmyk ? RampForm::kCmyk : model == BarModel::kHsl ? RampForm::kHsl : RampForm::kRgb;
  ComponentsOf(state.current, model, ends.from);
  if (model == BarModel::kCmyk) {
    // The fields hold the values the user sees; the black bar takes C, M and
    // Y from them, the others take K.
    if (bar == 3) {
      for (int32_t c = 0; c < 3; ++c) ends.from[c] = BarFieldToComponent8(model, c, FieldValue(pane, c, model));
    } else {
      ends.from[3] = BarFieldToComponent8(model, 3, FieldValue(pane, 3, model));
    }
  } else if (model == BarModel::kHsl) {
    if (bar == 1 && ends.from[1] == 0) ends.from[0] = BarFieldToComponent8(model, 0, FieldValue(pane, 0, model));
    if (bar == 2 && ends.from[2] == 0) {
      ends.from[0] = BarFieldToComponent8(model, 0, FieldValue(pane, 0, model));
      ends.from[1] = BarFieldToComponent8(model, 1, FieldValue(pane, 1, model));
    }
  }
  for (int32_t c = 0; c < 4; ++c) ends.to[c] = ends.from[c];
  ends.from[bar] = 0;
  ends.to[bar] = 65535;
  return ends;
}

void PaintBar(const ColorManagerState& state, DialogWindow* pane, int32_t bar, const DialogDrawItemRecord& draw) {
  const BarModel model = BarModelOfPane(state.pane);
  DrawColorBar(static_cast<platform::HDC>(draw.target), draw.rect, BarRampEnds(state, pane, bar),
               BarThumbPercent(model, bar, FieldValue(pane, bar, model), false));
}

void PaintScale(DialogWindow*, const DialogDrawItemRecord& draw) {
  DrawBarScale(static_cast<platform::HDC>(draw.target), draw.rect);
}

// Each new place of the thumb is typed into the bar's field as the user would.
void DragThumb(ColorManagerState& state, DialogWindow* pane, int32_t bar, const DialogMouseRecord& press) {
  const BarModel model = BarModelOfPane(state.pane);
  FollowBarThumb(pane, kFirstBarItem + bar, press, [&](int32_t x, int32_t width) {
    SetNumberField(pane, int16_t(kFirstValueItem + bar), BarDragValue(model, bar, x, width, false));
    OnValueField(state, pane, bar);
    return state.paneWindow == pane;  // the pane went while the thumb was held
  });
}

// A colour picked in the spectrum strip, 0x00BBGGRR, becomes the current
// colour in the pane's model.
void TakeSpectrumColor(ColorManagerState& state, uint32_t picked) {
  HostProcs& host = Host();
  const RGBColor16 rgb{uint16_t((picked & 0xFF) * 256), uint16_t((picked >> 8 & 0xFF) * 256),
                       uint16_t((picked >> 16 & 0xFF) * 256)};
  if (state.pane == kPaneCmykBars) {
    CMYKColor16 cmyk{};
    host.RGBToCMYK(&rgb, &cmyk);
    host.CmykToColorSpec(&cmyk, &state.current);
  } else {
    host.SetColorRGB(&rgb, &state.current);
  }
  RefreshBarsPane(state);
  CheckPrintability(state);
}

// The strip picks where it is pressed and, while the button is held, where the pointer moves.
void PickInSpectrum(ColorManagerState& state, DialogWindow* pane, const DialogMouseRecord& press) {
  const Rect16 inside{int16_t(press.rect.top + 1), int16_t(press.rect.left + 1), int16_t(press.rect.bottom - 1),
                      int16_t(press.rect.right - 1)};
  FollowPointer(pane, kSpectrumItem, press, [&](Point16 at) {
    if (at.h < inside.left || at.h >= inside.right || at.v < inside.top || at.v >= inside.bottom) return true;
    TakeSpectrumColor(state, SpectrumColorRef(at.h - inside.left, at.v - inside.top, inside.right - inside.left,
                                              inside.bottom - inside.top));
    return state.paneWindow == pane;
  });
}

}  // namespace

bool IsBarsPane(int32_t pane) { return pane == kPaneCmykBars || pane == kPaneRgbBars || pane == kPaneHslBars; }

void RefreshBarsPane(ColorManagerState& state) {
  DialogWindow* pane = state.paneWindow;
  if (pane == nullptr || !IsBarsPane(state.pane)) return;
  const BarModel model = BarModelOfPane(state.pane);
  const bool spot = (state.current.flags & kSpotColorFlag) != 0;
  for (int32_t bar = 0; bar < 3; ++bar)
    Host().SetDialogItemMaxValue(pane, kFirstValueItem + bar, BarFieldMaximum(model, bar));
  uint16_t components[4] = {};
  ComponentsOf(state.current, model, components);
  for (int32_t bar = 0; bar < BarCount(model); ++bar) {
    SetNumberField(pane, int16_t(kFirstValueItem + bar), BarComponentToField(model, bar, components[bar]));
  }
  ShowRows(pane, model);
  ShowLabels(pane, model);
  if (model == BarModel::kRgb) {
    RGBColor16 rgb{};
    Host().GetColorRGB(&state.current, &rgb);
    ShowWebSafe(pane, rgb);
  }
  if (spot) Host().SetSpotColor(&state.current, 65535);
  InvalidateBars(pane);
}

namespace {

int32_t OnBarsChanged(ColorManagerState& state, DialogWindow* pane, int32_t item) {
  if (state.paneWindow != pane) return 0;
  if (item >= kFirstValueItem && item < kFirstValueItem + 4) {
    OnValueField(state, pane, item - kFirstValueItem);
    return 1;
  }
  if (item >= kFirstWebSafeItem && item < kFirstWebSafeItem + 3) {
    OnWebSafeField(state, pane, item - kFirstWebSafeItem);
    return 1;
  }
  return 0;
}

int32_t DrawBarsItem(ColorManagerState& state, DialogWindow* pane, int32_t item, const DialogDrawItemRecord& draw) {
  if (item >= kFirstBarItem && item < kFirstBarItem + 4) {
    PaintBar(state, pane, item - kFirstBarItem, draw);
    return 1;
  }
  if (item >= kFirstScaleItem && item < kFirstScaleItem + 4) {
    PaintScale(pane, draw);
    return 1;
  }
  if (item == kSpectrumItem) {
    DrawSpectrumStrip(static_cast<platform::HDC>(draw.target),
                      platform::RECT{draw.rect.left, draw.rect.top, draw.rect.right, draw.rect.bottom});
    return 1;
  }
  return 0;
}

int32_t PressBarsItem(ColorManagerState& state, DialogWindow* pane, int32_t item, const DialogMouseRecord& press) {
  if (state.paneWindow != pane) return 0;
  if (item == kSpectrumItem) {
    PickInSpectrum(state, pane, press);
    return 1;
  }
  if (item < kFirstBarItem || item >= kFirstBarItem + 4) return 0;
  DragThumb(state, pane, item - kFirstBarItem, press);
  return 1;
}

const PaneEvents kBarsPaneEvents = PaneEvents{}
                                       .On<TM_DIALOG_INIT>([](ColorManagerState&, DialogWindow* pane, int32_t) {
                                         SetUpBarsItems(pane);
                                         return 1;
                                       })
                                       .On<TM_DIALOG_CHANGED>(&OnBarsChanged)
                                       .On<TM_DIALOG_DRAW_ITEM>(&DrawBarsItem)
                                       .On<TM_DIALOG_MOUSE_DOWN>(&PressBarsItem);

}  // namespace

int32_t BarsPaneEvent(ColorManagerState& state, DialogWindow* pane, int32_t item, uint32_t code, void* extra) {
  return DispatchPaneEvent(kBarsPaneEvents, state, pane, item, code, extra);
}

}  // namespace lm::colors
