#include "text_block.h"

#include <algorithm>
#include <cmath>

#include "dim_geometry.h"
#include "dim_lines.h"
#include "dim_settings.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/matrix.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/procs/fonts_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::calipers {
namespace {

constexpr uint16_t kSymbolLeading = 2;
constexpr uint16_t kSymbolTrailing = 3;

HostContext& TextBlockContext() { return *ModuleHostGlobals->hostContext; }
const DimFormat& TextBlockFormat() { return Working().workingFormat; }
Fixed TextBlockHalf(Fixed value) { return Host().FixedDiv(value, 2 << 16); }
Fixed Whole(int32_t units) { return IntToFixed(units); }

// Sets the port's text size for a while and puts the drawing state's back.
class TextSizeScope {
 public:
  explicit TextSizeScope(int16_t points) : saved_(TextBlockContext().drawState->fontSize) {
    TextBlockContext().drawPort->SetTextSize(IntToFixed(points));
  }
  ~TextSizeScope() { TextBlockContext().drawPort->SetTextSize(saved_); }

 private:
  Fixed saved_;
};

int16_t SmallSize() {
  const DimToolState* state = GetDimToolState();
  return state != nullptr ? state->labelStyle.smallSize : int16_t(FixedTrunc(TextBlockContext().drawState->fontSize));
}

int16_t FontSize() {
  const DimToolState* state = GetDimToolState();
  return state != nullptr ? state->labelStyle.fontSize : int16_t(FixedTrunc(TextBlockContext().drawState->fontSize));
}

}  // namespace

TrackingText& Tracking() {
  static TrackingText tracking;
  return tracking;
}

int16_t TextWidth(const std::string& text) {
  if (text.empty()) return 0;
  const DrawState& state = *TextBlockContext().drawState;
  const TextRunStyle run{state.font, int16_t(state.textStyle), state.fontSize};
  ViewProcs& view = *TextBlockContext().viewProcs;
  view.BeginViewDrawing();
  const Fixed width = Host().MeasureTextRun(text.data(), int32_t(text.size()), &run);
  view.EndViewDrawing();
  return int16_t(FixedTrunc(width));
}

int16_t TextHeight(const std::string&) {
  ViewProcs& view = *TextBlockContext().viewProcs;
  view.BeginViewDrawing();
  FontMetrics metrics{};
  Host().GetFontMetrics(&metrics);
  view.EndViewDrawing();
  return int16_t(metrics.ascent + metrics.descent);
}

Rect16 MeasureDimTextBox(const DimTexts& texts) {
  int32_t upperWidth = 0, lowerWidth = 0;
  {
    TextSizeScope small(SmallSize());
    upperWidth = TextWidth(texts.upper);
    lowerWidth = TextWidth(texts.lower);
  }
  TextBlockContext().drawPort->SetTextSize(IntToFixed(FontSize()));
  const DimFormat& format = TextBlockFormat();
  int32_t width = 0, height = 0;
  if (format.rdSymbols != 1) width += TextWidth(texts.symbol);
  switch (format.toleranceMode) {
    case 1: height = TextHeight(texts.value), width += TextWidth(texts.value); break;
    case kToleranceOne: height = TextHeight(texts.value), width += TextWidth(texts.value) + upperWidth; break;
    case kToleranceTwo:
      height = 2 * TextHeight(texts.upper);
      width += TextWidth(texts.value) + std::max(upperWidth, lowerWidth);
      break;
    case kToleranceLimit: height = 2 * TextHeight(texts.upper), width += std::max(upperWidth, lowerWidth); break;
    default: break;
  }
  const int32_t gap = RoundCoordinate(2 * Working().workingStandard.textGap);
  width += gap;
  height += gap;
  if (width % 2 != 0) ++width;
  if (height % 2 != 0) ++height;
  return {0, 0, int16_t(height), int16_t(width)};
}

int16_t PrepareTrackingTexts(Fixed value, int16_t tool) {
  TrackingText& tracking = Tracking();
  tracking.texts = BuildDimTexts(value, tool);
  const Rect16 box = MeasureDimTextBox(tracking.texts);
  if (DimToolState* state = GetDimToolState()) {
    state->textBox = box;
    state->trackingBlock.box = box;
    state->textHalfHeight = Host().FixedRatio(box.bottom, 2);
    if (state->textAngle != 0) TurnTrackingTextBox();
  }
  return 0;
}

void TurnTrackingTextBox() {
  DimToolState* state = GetDimToolState();
  if (state == nullptr) return;
  FixedRect box = RectToFixedRect(state->textBox);
  RotatedRectBounds(box, state->textAngle);
  state->trackingBlock.box = FixedRectToRect({0, 0, box.bottom - box.top, box.right - box.left});
}

void ResetTrackingText() {
  DimToolState* state = GetDimToolState();
  if (state == nullptr) return;
  if (state->trackingBlock.block != nullptr) Host().FreeHeapBlock(state->trackingBlock.block);
  state->trackingBlock.block = nullptr;
  state->trackingBlock.word = 0;
  state->trackingBlock.box = Rect16{0, 0, 0, 0};
}

void PlaceRectAtAnchor(FixedRect& rect, const FixedPoint& anchor, int16_t alignment) {
  const Fixed width = rect.right - rect.left, height = rect.bottom - rect.top;
  rect.top = anchor.v - TextBlockHalf(height);
  rect.bottom = rect.top + height;
  rect.left = alignment == 1 ? anchor.h - TextBlockHalf(width) : alignment == 0 ? anchor.h : anchor.h - width;
  rect.right = rect.left + width;
}

void DrawTrackingTexts() {
  TrackingText& tracking = Tracking();
  const DimTexts& texts = tracking.texts;
  const DimFormat& format = TextBlockFormat();
  int32_t width = TextWidth(texts.value), height = TextHeight(texts.value);
  if (format.rdSymbols == kSymbolLeading || format.rdSymbols == kSymbolTrailing) width += TextWidth(texts.symbol);
  if (format.toleranceMode == kToleranceOne || format.toleranceMode == kToleranceTwo) width += TextWidth(texts.upper);
  if (format.toleranceMode == kToleranceLimit) width = TextWidth(texts.upper), height = TextHeight(texts.upper);
  const FixedRect& box = tracking.box;
  const Fixed top = box.top + TextBlockHalf(box.bottom - box.top - Whole(height));
  const Fixed left = box.left + TextBlockHalf(box.right - box.left - Whole(width));
  tracking.centre = RectCentre(box);
  DrawTextLine(texts, top, left);
}

void DrawTextLine(const DimTexts& texts, Fixed top, Fixed left) {
  const void* start = TakeStartArrowhead();
  const void* end = TakeEndArrowhead();
  const DimFormat& format = TextBlockFormat();
  const Fixed middle = TextBlockHalf(Whole(TextHeight(texts.value)));
  Fixed x = left;
  int32_t upperWidth = 0, lowerWidth = 0;
  {
    TextSizeScope small(SmallSize());
    upperWidth = TextWidth(texts.upper);
    lowerWidth = TextWidth(texts.lower);
  }
  if (format.rdSymbols == kSymbolLeading) {
    DrawDimText({top, x}, texts.symbol);
    x += Whole(TextWidth(texts.symbol));
  }
  if (format.toleranceMode != kToleranceLimit) {
    DrawDimText({top, x}, texts.value);
    x += Whole(TextWidth(texts.value));
  }
  if (format.toleranceMode == kToleranceOne) {
    TextSizeScope small(SmallSize());
    DrawDimText({top + middle - TextBlockHalf(Whole(TextHeight(texts.upper))), x}, texts.upper);
    x += Whole(upperWidth);
  } else if (format.toleranceMode == kToleranceTwo) {
    TextSizeScope small(SmallSize());
    DrawDimText({top + middle - Whole(TextHeight(texts.upper)), x}, texts.upper);
    DrawDimText({top + middle, x}, texts.lower);
    x += Whole(std::max(upperWidth, lowerWidth));
  } else if (format.toleranceMode == kToleranceLimit) {
    const Fixed halfHeight = TextBlockHalf(Whole(TextHeight(texts.upper)));
    DrawDimText({top - halfHeight, x}, texts.upper);
    DrawDimText({top + halfHeight, x}, texts.lower);
    x += Whole(std::max(TextWidth(texts.upper), TextWidth(texts.lower)));
  }
  if (format.rdSymbols == kSymbolTrailing) DrawDimText({top, x}, texts.symbol);
  PutStartArrowhead(start);
  PutEndArrowhead(end);
}

int16_t DrawDimText(const FixedPoint& corner, const std::string& text) {
  if (text.empty()) return 1;
  HostContext& context = TextBlockContext();
  DrawPortProcs& port = *context.drawPort;
  const DimToolState* state = GetDimToolState();
  const Fixed angle = state != nullptr ? state->textAngle : 0;
  // Turned texts turn about the box's centre, clockwise on the page as the box does.
  const bool turned = angle != 0;
  if (turned) {
    const double radians = FixedToDouble(angle) * M_PI / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    const double ch = FixedToDouble(Tracking().centre.h), cv = FixedToDouble(Tracking().centre.v);
    Matrix turn = kIdentityMatrix;
    turn.m[0] = c, turn.m[1] = s, turn.m[3] = -s, turn.m[4] = c;
    turn.m[6] = ch - c * ch + s * cv;
    turn.m[7] = cv - s * ch - c * cv;
    port.PushPortMatrix(&turn);
  }
  FontMetrics metrics{};
  Host().GetFontMetrics(&metrics);
  port.SetPenLocation(corner.h, corner.v + IntToFixed(metrics.ascent));
  port.DrawTextRun(context.drawState, 0, 0, text.data(), int32_t(text.size()), 0, 0, kPathFill);
  if (turned) port.PopPortMatrix();
  return 1;
}

}  // namespace lm::calipers
