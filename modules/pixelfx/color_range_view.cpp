// Color Range's preview and tool strip: drawing them, the sampling presses
// and drags over the preview, the tool picked in the strip, and the
// sample, add and subtract cursors that the modifier keys choose.
#include "color_range_view.h"

#include "color_range_dialog.h"
#include "histogram_drag.h"
#include "platform/gdi.h"
#include "sdk/image_records.h"
#include "sdk/services/paint_session.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr uint32_t kColorRangeCopyRop = 0xCC0020;
constexpr int32_t kStripCellStep = 25;  // drawn cells; a press counts 26 a cell
constexpr int32_t kStripPressStep = 26;

// The host's masks of the sampling keys: 0x100 and 0x1000 subtract, 0x200
// adds; a played script holds Alt to subtract and Shift to add.
constexpr uint32_t kSubtractKeys = 0x100 | 0x1000 | kModifierAlt;
constexpr uint32_t kAddKeys = 0x200 | kModifierShift;

bool ColorRangeSamplingKey(uint32_t mask) {
  return mask == 0x100 || mask == 0x200 || mask == 0x1000 || mask == kModifierAlt || mask == kModifierShift;
}

struct PreviewPlace {
  Point16 origin;
  int32_t rows, columns;
  bool Inside(const Point16& p) const {
    return p.v > origin.v && p.v < origin.v + rows && p.h > origin.h && p.h < origin.h + columns;
  }
  bool Covers(const Point16& p) const {
    return p.v >= origin.v && p.v < origin.v + rows && p.h >= origin.h && p.h < origin.h + columns;
  }
};

PreviewPlace PlaceOf(const ColorRangeState& state, const Rect16& item) {
  return {PreviewOrigin(item, state.geometry), state.geometry.previewRows, state.geometry.previewCols};
}

void ShowToolCursor(int16_t tool) { SetItemCursor(kColorRangeSampleCursor + tool - 1); }

void SamplePreviewPixel(ColorRangeState& state, DialogWindow* window, int32_t row, int32_t column) {
  const int32_t at = row * state.geometry.previewCols + column;
  const uint8_t* buffer = state.previewBuffer;
  uint8_t sample[3] = {};
  switch (state.imageMode) {
    case kRangeModeGray:
    case kRangeModeDuotone: sample[0] = sample[1] = sample[2] = buffer[at]; break;
    case kRangeModeIndexed:
      if (state.palette == nullptr) return;
      for (int32_t k = 0; k < 3; ++k) sample[k] = state.palette[256 * k + buffer[at]];
      break;
    default:
      for (int32_t k = 0; k < 3; ++k) sample[k] = buffer[state.labOffset + 3 * at + k];
      break;
  }
  UpdateSampledRanges(state.ranges, sample, state.activeTool);
  ComputePreviewMask(state);
  if (state.showImage != 1) {
    Host().InvalidateDialogItem(window, kColorRangePreview);
    Host().UpdateDialogItem(window, kColorRangePreview);
  }
}

// A press samples only strictly inside the preview; the drag samples every
// new point on it, its edge included. The pass starts again after.
void TrackPreviewSampling(ColorRangeState& state, DialogWindow* window, const DialogMouseRecord& press) {
  const PreviewPlace place = PlaceOf(state, press.rect);
  Point16 last = press.point;
  if (place.Inside(press.point))
    SamplePreviewPixel(state, window, press.point.v - place.origin.v, press.point.h - place.origin.h);
  while (Host().IsMouseButtonDown()) {
    const Point16 p = PointerInItem(window, kColorRangePreview);
    if (!place.Covers(p) || (p.v == last.v && p.h == last.h)) continue;
    SamplePreviewPixel(state, window, p.v - place.origin.v, p.h - place.origin.h);
    last = p;
  }
  RestartMaskPass(state);
}

void PickSamplingTool(ColorRangeState& state, DialogWindow* window, const DialogMouseRecord& press) {
  const int16_t tool = StripToolAt(press.rect, press.point.v);
  if (state.samplingOff != 0 || tool == 0 || tool == state.chosenTool) return;
  state.activeTool = state.chosenTool = tool;
  Host().InvalidateDialogItem(window, kColorRangeStrip);
}

void DrawColorRangePreview(const ColorRangeState& state, const DialogDrawItemRecord& draw) {
  const PreviewPlace place = PlaceOf(state, draw.rect);
  if (place.rows <= 0 || place.columns <= 0 || state.previewBuffer == nullptr) return;
  const Rect16 frame{int16_t(place.origin.v - 1), int16_t(place.origin.h - 1), int16_t(place.origin.v + place.rows + 1),
                     int16_t(place.origin.h + place.columns + 1)};
  Host().FrameRectWithColor(draw.target, &frame, nullptr, kStandardBlack);
  PixelMap map{};
  map.version = 1;
  map.bounds = {0, 0, place.rows, place.columns};
  map.imageMode = kModeGray;
  map.rowBytes = place.columns;
  map.colBytes = 1;
  map.planeBytes = 1;
  map.baseAddr = state.previewBuffer;
  const uint8_t* colours = nullptr;
  if (state.showImage != 1) {
    map.baseAddr = state.previewBuffer + state.maskOffset;
  } else if (state.imageMode == kRangeModeIndexed) {
    map.imageMode = kModeIndexed;
    colours = state.palette;
  } else if (state.imageMode == kRangeModeRGB || state.imageMode == kRangeModeCMYK) {
    // The host draws RGB and CMYK maps as they are: their own part of the
    // preview serves in place of its Lab copy.
    const int32_t step = PreviewColourStep(state.imageMode);
    map.imageMode = state.imageMode;
    map.rowBytes = place.columns * step;
    map.colBytes = step;
  } else if (state.imageMode == kRangeModeLab) {
    // The host draws no Lab maps: the lightness is shown.
    map.rowBytes = place.columns * 3;
    map.colBytes = 3;
  }
  state.paintUtils->DrawPixelMap(draw.target, &map, &place.origin, colours);
}

void DrawToolStrip(const ColorRangeState& state, const DialogDrawItemRecord& draw) {
  const Rect16& r = draw.rect;
  const bool on = state.samplingOff == 0;
  Host().DrawBitmapResourceAt(draw.target, r.left, r.top, ModuleInstance,
                              on ? kColorRangeToolsBitmap : kColorRangeToolsOffBitmap, kColorRangeCopyRop);
  if (!on) return;
  const int32_t top = r.top + 3 + (state.activeTool - 1) * kStripCellStep;
  const platform::RECT cell{r.left + 3, top, r.left + 24, top + kStripCellStep};
  platform::InvertRect(static_cast<platform::HDC>(draw.target), &cell);
}

}  // namespace

Point16 PreviewOrigin(const Rect16& item, const ColorRangeGeometry& geometry) {
  return {int16_t((item.top + item.bottom) / 2 - geometry.previewRows / 2),
          int16_t((item.left + item.right) / 2 - geometry.previewCols / 2)};
}

int16_t StripToolAt(const Rect16& strip, int32_t v) {
  const int32_t below = v - strip.top;
  if (below < 1) return 0;
  const int32_t tool = (below - 1) / kStripPressStep + 1;
  return tool <= 3 ? int16_t(tool) : int16_t(0);
}

int16_t ToolForModifiers(int16_t chosenTool, uint32_t modifiers) {
  if (chosenTool != 1) return chosenTool;
  if ((modifiers & kSubtractKeys) != 0) return 3;
  if ((modifiers & kAddKeys) != 0) return 2;
  return chosenTool;
}

bool DrawColorRangeItem(ColorRangeState& state, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
  if (item == kColorRangePreview) DrawColorRangePreview(state, draw);
  if (item == kColorRangeStrip) DrawToolStrip(state, draw);
  return item == kColorRangePreview || item == kColorRangeStrip;
}

bool ColorRangeMouseDown(ColorRangeState& state, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
  if (item == kColorRangePreview) TrackPreviewSampling(state, window, press);
  if (item == kColorRangeStrip) PickSamplingTool(state, window, press);
  return item == kColorRangePreview || item == kColorRangeStrip;
}

bool AdjustColorRangeCursor(ColorRangeState& state, DialogWindow*, int32_t item, const DialogMouseRecord& pointer) {
  if (item != kColorRangePreview) return false;
  if (state.samplingOff != 0) return true;
  if (!PlaceOf(state, pointer.rect).Inside(pointer.point)) {
    SetItemCursor(0);
    return true;
  }
  state.activeTool = ToolForModifiers(state.chosenTool, Host().GetModifierKeys());
  ShowToolCursor(state.activeTool);
  return true;
}

bool ColorRangeModifierKey(ColorRangeState& state, DialogWindow* window, const DialogKeyRecord& key, bool down) {
  if (state.samplingOff != 0 || (down && !ColorRangeSamplingKey(key.modifiers))) return false;
  Rect16 item{};
  Host().GetDialogItemRect(window, kColorRangePreview, &item);
  if (!PlaceOf(state, item).Inside(PointerInItem(window, kColorRangePreview))) return false;
  state.activeTool = ToolForModifiers(state.chosenTool, key.modifiers);
  ShowToolCursor(state.activeTool);
  return true;
}

}  // namespace lm::pixelfx
