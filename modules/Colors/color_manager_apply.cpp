// How the edited colour leaves dialog 1000: Apply to the selection, OK and
// Cancel of the picker, and a drag of the current swatch to a document.
#include <cstring>
#include <string>

#include "color_manager_dialog.h"
#include "color_panes.h"
#include "color_swatches.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::colors {
namespace {

bool IsTintsPane(int32_t pane) { return pane == kPaneCmykTints || pane == kPaneRgbTints; }

bool SpotBoxOn(const ColorManagerState& state) {
  return state.paneWindow != nullptr && Host().GetDialogItemValue(state.paneWindow, kSpotBoxItem) != 0;
}

// The tint field holds percent; a colour's tint is 0..65535.
uint16_t TintFromField(const ColorManagerState& state) {
  double percent = state.paneWindow != nullptr ? Host().GetDialogItemValue(state.paneWindow, kTintFieldItem) : 100;
  percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  return uint16_t(percent * 655.35 + 0.5);
}

// The Spot Color box of the panes that have one decides the spot bit; the
// PANTONE panes of fixed libraries and the TOYO panes, which have no box,
// keep the colour's own.
void ApplySpotBox(const ColorManagerState& state, ColorRecord& color) {
  const int32_t pane = state.pane;
  if (pane == kPanePantoneCoated || pane == kPanePantoneUncoated || pane == kPanePantoneTextile) return;
  if (pane >= 20 && pane <= kLastPane) return;
  if (SpotBoxOn(state)) {
    Host().SetSpotColor(&color, 65535);
  } else {
    color.flags &= ~kSpotColorFlag;
  }
}

// The name field's text, at most the field's length; a blank or empty
// name is replaced by the host's description of `color`, shown in the field.
std::string NameFor(ColorManagerState& state, const ColorRecord& color, bool blankCounts) {
  char name[kColorNameLength + 1] = {};
  if (state.manager != nullptr) {
    Host().GetDialogItemText(state.manager, kNameItem, name, sizeof name);
  } else {
    std::memcpy(name, state.name, sizeof name);
  }
  if (name[0] == '\0' || (blankCounts && name[0] == ' ')) {
    std::strncpy(name, DescribeColor(color).c_str(), kColorNameLength);
    name[kColorNameLength] = '\0';
    if (state.manager != nullptr) Host().SetDialogItemText(state.manager, kNameItem, name);
  }
  std::memcpy(state.name, name, sizeof state.name);
  return name;
}

// The colour a drop or an Apply hands on, by pane.
ColorRecord OutgoingColor(const ColorManagerState& state) {
  if (IsTintsPane(state.pane)) {
    ColorRecord color = state.current;
    if (SpotBoxOn(state)) {
      Host().SetSpotColor(&color, TintFromField(state));
      return color;
    }
    color = state.tintBase;
    ApplySpotBox(state, color);
    return color;
  }
  if (state.pane == kPaneGrayscale) return GreyOf(state.tintBase);
  ColorRecord color = state.current;
  ApplySpotBox(state, color);
  return color;
}

}  // namespace

ColorRecord GreyOf(const ColorRecord& color) {
  ColorRecord grey{};
  Host().ConvertColorRecord(Host().GetColorGray(&color), &grey);
  return grey;
}

void ApplyCurrentColor(ColorManagerState& state) {
  HostProcs& host = Host();
  const std::string name = NameFor(state, state.pane == kPaneGrayscale ? GreyOf(state.tintBase) : state.current, true);
  ColorRecord applied{};
  if (IsTintsPane(state.pane)) {
    if (SpotBoxOn(state)) {
      state.tintBase = state.current;
      host.SetSpotColor(&state.tintBase, TintFromField(state));
    }
    applied = state.tintBase;
  } else if (state.pane == kPaneGrayscale) {
    applied = GreyOf(state.tintBase);
  } else {
    ApplySpotBox(state, state.current);
    applied = state.current;
  }
  state.applied = applied;
  host.ApplyInkToTarget(&applied, sizeof applied, kInkSolid, name.c_str(),
                        host.GetInkPaletteTarget(0) != 0 ? kInkTargetPen : kInkTargetFill);
  if (state.manager != nullptr) host.InvalidateDialogItem(state.manager, kStartingSwatchItem);
  CheckPrintability(state);
}

void FinishPicker(ColorManagerState& state, bool accept) {
  ColorPickerRequest* request = state.pickerRequest;
  if (request == nullptr) return;
  state.pickerFinished = true;
  if (!accept) {
    request->result = 1;
  } else {
    const std::string name = NameFor(state, state.current, false);
    ApplySpotBox(state, state.current);
    if (IsTintsPane(state.pane)) {
      state.starting = state.applied = state.current = state.tintBase;
    } else if (state.pane == kPaneGrayscale) {
      state.starting = state.applied = state.tintBase;
      state.current = GreyOf(state.tintBase);
    } else {
      state.starting = state.applied = state.current;
    }
    request->result = 0;
    request->color = state.current;
    std::memset(request->name, 0, sizeof request->name);
    std::strncpy(request->name, name.c_str(), kColorNameLength);
  }
  if (state.manager != nullptr) Host().CloseDialog(state.manager, accept ? 1 : 0);
}

bool DragColorToDocument(ColorManagerState& state, int32_t x, int32_t y) {
  if (Host().IsScreenPointOverDocument(x, y, 0x7FFFFFFF) == 0) return false;
  const ColorRecord color = OutgoingColor(state);
  return DropColorOnDocument(state, color, NameFor(state, color, true));
}

bool DropColorOnDocument(ColorManagerState& state, const ColorRecord& color, const std::string& name) {
  HostProcs& host = Host();
  auto* block = static_cast<ColorRecord*>(host.AllocMemBlock(sizeof(ColorRecord), 2));
  if (block == nullptr) return false;  // no drop without its colour
  *block = color;
  InkDropPayload payload{};
  payload.type = kInkSolid;
  payload.data = block;
  payload.size = sizeof(ColorRecord);
  std::strncpy(payload.name, name.c_str(), sizeof payload.name - 1);
  InkDropRecord drop{};
  drop.event = kInkDropEvent;
  drop.window = state.manager;
  drop.payload = &payload;
  const bool dropped = host.DropInkOnDocument(&drop) == 0;
  host.FreeMemBlock(block);
  return dropped;
}

}  // namespace lm::colors
