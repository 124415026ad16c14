// Which pane a colour opens, and the colour conversions of the panes.
#include "color_panes.h"

#include <cstring>

#include "color_library.h"
#include "color_manager_dialog.h"
#include "color_swatches.h"
#include "sdk/fourcc.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

constexpr uint32_t kPanesSpotFlag = kSpotColorFlag;

bool IsSpotWithTint(const ColorRecord& color) { return (color.flags & kPanesSpotFlag) != 0 && color.tint != 65535; }

bool PanesOneOf(int32_t pane, std::initializer_list<int32_t> panes) {
  for (int32_t p : panes) {
    if (p == pane) return true;
  }
  return false;
}

void MakeCmyk(ColorRecord& color) {
  CMYKColor16 cmyk{};
  Host().GetColorCMYK(&color, &cmyk);
  Host().CmykToColorSpec(&cmyk, &color);
}

void MakeRgb(ColorRecord& color) {
  RGBColor16 rgb{};
  Host().GetColorRGB(&color, &rgb);
  Host().SetColorRGB(&rgb, &color);
}

// The current colour made fit for the pane it enters; library panes take it as it is.
void ConvertForPane(ColorManagerState& state, int32_t from, int32_t to) {
  ColorRecord& current = state.current;
  if (PanesOneOf(to, {kPaneCmykBars, kPaneCmykSwatch, kPaneCmykTints})) {
    if (from == kPaneGrayscale) current = state.tintBase;
    if (current.model != FourCC("cmyk")) MakeCmyk(current);
  } else if (PanesOneOf(to, {kPaneRgbBars, kPaneRgbTints, kPaneHslBars, kPaneHslWheel, kPaneGrayscale})) {
    if (from == kPaneGrayscale) current = state.tintBase;
    if (to == kPaneGrayscale && PanesOneOf(from, {kPaneCmykBars, kPaneCmykSwatch, kPaneCmykTints})) {
      Host().ConvertColorRecord(Host().GetColorGray(&current), &current);
    } else if (current.model != FourCC("rgb ")) {
      MakeRgb(current);
    }
  }
}

}  // namespace

uint32_t PaneModel(int32_t pane) {
  switch (pane) {
    case kPaneCmykBars:
    case kPaneCmykSwatch:
    case kPaneCmykTints: return FourCC("cmyk");
    case kPaneRgbBars:
    case kPaneRgbTints: return FourCC("rgb ");
    case kPaneHslBars:
    case kPaneHslWheel: return FourCC("hsl ");
    case kPaneGrayscale: return FourCC("gray");
    case kPaneTrumatch: return FourCC("trum");
    default:
      if (pane >= kPanePantoneCoated && pane <= kPanePantoneTextile) return FourCC("pton");
      if (pane >= 20 && pane <= kLastPane) return FourCC("toyo");
      return 0;
  }
}

bool IsPane(int32_t pane) { return PaneModel(pane) != 0; }

int32_t ChoosePaneForColor(const ColorRecord& color, int32_t currentPane) {
  switch (color.model) {
    case FourCC("cmyk"):
      if (IsSpotWithTint(color)) return kPaneCmykTints;
      return PanesOneOf(currentPane, {kPaneCmykSwatch, kPaneCmykTints}) ? currentPane : kPaneCmykBars;
    case FourCC("rgb "):
      if (IsSpotWithTint(color)) return kPaneRgbTints;
      return PanesOneOf(currentPane, {kPaneRgbTints, kPaneHslBars, kPaneHslWheel}) ? currentPane : kPaneRgbBars;
    case FourCC("hsl "):
      return PanesOneOf(currentPane, {kPaneRgbBars, kPaneRgbTints, kPaneHslWheel}) ? currentPane : kPaneHslBars;
    case FourCC("gray"): return kPaneGrayscale;
    case FourCC("pton"):
      switch (GetColorLibraryId(color)) {
        case kPantoneCoated: return kPanePantoneCoated;
        case kPantoneUncoated: return kPanePantoneUncoated;
        case kPantoneProSim: return kPanePantoneProSim;
        case kPantoneProcess: return kPanePantoneProcess;
        case kPantoneTextile: return kPanePantoneTextile;
        default: return currentPane;
      }
    case FourCC("trum"): return kPaneTrumatch;
    case FourCC("toyo"): return kPaneToyo;
    default: return currentPane;
  }
}

int32_t ShownPaneFor(int32_t pane) { return pane == kPaneTrumatch ? kPaneCmykBars : pane; }

bool SelectPane(ColorManagerState& state, int32_t pane) {
  pane = ShownPaneFor(pane);
  if (!IsPane(pane)) {
    Host().MessageBeep(0);
    return false;
  }
  ConvertForPane(state, state.pane, pane);
  state.starting = state.current;
  state.pane = pane;
  return true;
}

void ShowColor(ColorManagerState& state, const ColorRecord& color, const std::string& name) {
  state.current = state.starting = state.tintBase = color;
  const uint32_t spot = color.flags & kPanesSpotFlag;
  SwitchPane(state, ChoosePaneForColor(color, state.pane));
  state.current.flags = (state.current.flags & ~kPanesSpotFlag) | spot;
  std::strncpy(state.name, name.c_str(), kColorNameLength);
  state.name[kColorNameLength] = '\0';
  ShowNameAndSpot(state);
  CheckPrintability(state);
}

void ConvertToPaneModel(const ColorManagerState& state, ColorRecord& color) {
  const uint32_t model = PaneModel(state.pane);
  if (model == 0 || color.model == model) return;
  RGBColor16 rgb{};
  Host().GetColorRGB(&color, &rgb);
  switch (model) {
    case FourCC("rgb "): Host().SetColorRGB(&rgb, &color); break;
    case FourCC("hsl "): {
      HLSColor16 hls{};
      Host().RGBToHLS(&rgb, &hls);
      color = ColorRecord{0, {}, 65535, {hls.hue, hls.saturation, hls.lightness, 0}, FourCC("hsl ")};
      break;
    }
    case FourCC("gray"): Host().ConvertColorRecord(Host().GetColorGray(&color), &color); break;
    default: {
      CMYKColor16 cmyk{};
      Host().RGBToCMYK(&rgb, &cmyk);
      Host().CmykToColorSpec(&cmyk, &color);
      color.model = model;
      break;
    }
  }
}

std::string DescribeColor(const ColorRecord& color) {
  char name[256] = {};
  Host().GetColorName(&color, name, sizeof name);
  return name;
}

}  // namespace lm::colors
