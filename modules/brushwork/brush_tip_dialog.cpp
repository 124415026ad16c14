#include "brush_tip_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "paint_helpers.h"
#include "platform/gdi.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "tool_dialogs.h"

namespace lm::brushwork {
namespace {

enum TipItem : int32_t {
  kDiameterSlider = 110,
  kDiameterField = 112,
  kHardnessSlider = 113,
  kHardnessField = 114,
  kSpacingBox = 115,
  kSpacingSlider = 116,
  kSpacingField = 117,
  kRoundnessField = 118,
  kAngleField = 119,
  kTipEditor = 120,
  kPreview = 121,
  kRatioText = 122,
  kAntiAliasBox = 123,
};
constexpr int32_t kEditTitle = 14301, kNewTitle = 14302;

int16_t Truncated(double value) { return int16_t(std::trunc(value)); }

void InitSlider(DialogWindow* window, int32_t item, double minimum) {
  SliderItemSetup slider{};
  slider.style22 = 4;
  slider.style24 = 5;
  slider.minimum = DoubleToFixed(minimum);
  slider.maximum = DoubleToFixed(1.0);
  Host().InitSliderItem(window, item, &slider);
}

void InitField(DialogWindow* window, int32_t item, int32_t minimum, int32_t maximum) {
  const EditItemSetup setup = WholeNumberField(item, minimum, maximum);
  Host().InitEditItem(window, &setup);
}

void EnableSpacing(DialogWindow* window, const BrushTipDialogState& state) {
  EnableItem(window, kSpacingField, state.spacingOn != 0);
  if (state.kind == 1) EnableItem(window, kSpacingSlider, state.spacingOn != 0);
}

void InitTipDialog(DialogWindow* window, const BrushTipDialogState& state) {
  if (state.kind == 0) {
    InitField(window, kSpacingField, 0, 100);
    Host().InitCheckBoxItem(window, kSpacingBox);
    Host().InitCheckBoxItem(window, kAntiAliasBox);
  } else {
    InitField(window, kDiameterField, 1, 999);
    for (const int32_t field : {kHardnessField, kSpacingField, kRoundnessField}) InitField(window, field, 0, 100);
    InitField(window, kAngleField, 0, 359);
    InitSlider(window, kHardnessSlider, 0.0);
    InitSlider(window, kDiameterSlider, 0.01);
    InitSlider(window, kSpacingSlider, 0.01);
    Host().InitCheckBoxItem(window, kSpacingBox);
  }
  Host().SetDialogItemValue(window, kSpacingBox, state.spacingOn);
  Host().SetDialogItemValue(window, kSpacingField, state.spacing);
  if (state.kind == 0) {
    Host().SetDialogItemValue(window, kAntiAliasBox, state.antiAlias);
  } else {
    Host().SetDialogItemRange(window, kDiameterField, 1, 999);
    Host().SetDialogItemValue(window, kDiameterField, state.diameter);
    Host().SetDialogItemValue(window, kDiameterSlider, DiameterToSliderPosition(state.diameter));
    Host().SetDialogItemRange(window, kHardnessField, 0, 100);
    Host().SetDialogItemValue(window, kHardnessField, state.hardness);
    Host().SetDialogItemValue(window, kHardnessSlider, state.hardness / 100.0);
    Host().SetDialogItemRange(window, kAngleField, -180, 180);
    Host().SetDialogItemValue(window, kAngleField, state.angle);
    Host().SetDialogItemRange(window, kRoundnessField, 0, 100);
    Host().SetDialogItemValue(window, kRoundnessField, state.roundness);
    Host().SetDialogItemValue(window, kSpacingSlider, DiameterToSliderPosition(state.spacing));
  }
  EnableSpacing(window, state);
  Host().SetDialogItemRange(window, kSpacingField, 1, 999);
}

void RedrawNow(DialogWindow* window, int32_t item) {
  Host().InvalidateDialogItem(window, item);
  Host().UpdateDialogItem(window, item);
}

void ShowRatio(DialogWindow* window, const BrushTipDialogState& state) {
  char text[32];
  std::snprintf(text, sizeof text, "1 : %d  ", int(state.previewRatio));
  Host().SetDialogItemText(window, kRatioText, text);
}

// The frame in the standard dark colour and the inside it leaves.
Rect16 FrameItem(platform::HDC dc, const Rect16& r) {
  const platform::RECT frame{r.left, r.top, r.right, r.bottom};
  platform::FrameRect(dc, &frame, platform::HBRUSH(platform::GetStockObject(platform::BLACK_BRUSH)));
  return Rect16{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.right - 1)};
}

void DrawPreview(BrushTipDialogState& state, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  const Rect16 inner = FrameItem(dc, draw.rect);
  const platform::RECT inside{inner.left, inner.top, inner.right, inner.bottom};
  platform::FillRect(dc, &inside, platform::HBRUSH(platform::GetStockObject(platform::WHITE_BRUSH)));
  state.previewRatio = PreviewRatio(inner.right - inner.left, inner.bottom - inner.top, state.diameter);
  BrushInfo info{};
  info.kind = 1;
  info.bounds[0] = inner.top;
  info.bounds[1] = inner.left;
  info.bounds[2] = inner.bottom;
  info.bounds[3] = inner.right;
  info.spacing = state.spacing;
  info.angle = state.angle;
  info.diameter = int16_t(std::max<int32_t>(1, state.diameter / state.previewRatio));
  info.hardness = state.hardness;
  info.roundness = state.roundness;
  HeldSuite<BrushSuite> suite(kBrushSuiteName, 1);
  if (suite) suite->DrawComputedBrush(draw.target, &info, &inner, 255);
}

// The tip editor: the brush's main axis with its arrow head and the cross
// line through the centre, with the outline of the tip and the two handles
// that set its roundness, all turned by the angle. Picture units run from
// -100 to 100 across the inside, points given vertical first.
class TipPicture {
 public:
  TipPicture(platform::HDC dc, const Rect16& inner, const BrushTipDialogState& state)
      : dc_(dc),
        cx_((inner.left + inner.right) / 2.0),
        cy_((inner.top + inner.bottom) / 2.0),
        sx_((inner.right - inner.left) / 200.0),
        sy_((inner.bottom - inner.top) / 200.0),
        cos_(std::cos(state.angle * kPi / 180)),
        sin_(std::sin(state.angle * kPi / 180)) {}
  platform::POINT At(double v, double h) const {
    const double x = h * cos_ + v * sin_, y = -h * sin_ + v * cos_;
    return platform::POINT{int(std::lround(cx_ + x * sx_)), int(std::lround(cy_ + y * sy_))};
  }
  void Line(double v0, double h0, double v1, double h1) const {
    const platform::POINT a = At(v0, h0), b = At(v1, h1);
    platform::MoveToEx(dc_, a.x, a.y, nullptr);
    platform::LineTo(dc_, b.x, b.y);
  }
  // The ellipse {top, left, bottom, right} outlined, or filled as a dot.
  void Oval(double top, double left, double bottom, double right, bool filled) const {
    platform::POINT points[48];
    const double cv = (top + bottom) / 2, ch = (left + right) / 2, rv = (bottom - top) / 2, rh = (right - left) / 2;
    for (int i = 0; i < 48; ++i) {
      const double t = i * 2 * kPi / 48;
      points[i] = At(cv + rv * std::sin(t), ch + rh * std::cos(t));
    }
    if (filled) {
      platform::Polygon(dc_, points, 48);
    } else {
      platform::Polyline(dc_, points, 48);
      platform::MoveToEx(dc_, points[47].x, points[47].y, nullptr);
      platform::LineTo(dc_, points[0].x, points[0].y);
    }
  }

 private:
  static constexpr double kPi = 3.14159265358979323846;
  platform::HDC dc_;
  double cx_, cy_, sx_, sy_, cos_, sin_;
};

void DrawTipEditor(const BrushTipDialogState& state, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  const Rect16 inner = FrameItem(dc, draw.rect);
  const platform::RECT inside{inner.left, inner.top, inner.right, inner.bottom};
  platform::FillRect(dc, &inside, platform::HBRUSH(platform::GetStockObject(platform::WHITE_BRUSH)));
  const TipPicture tip(dc, inner, state);
  const double r = state.roundness / 100.0;
  platform::HPEN first = platform::CreatePen(0, 1, platform::RGB(0, 0, 0));
  platform::HGDIOBJ before = platform::SelectObject(dc, first);
  tip.Line(0, -90, 0, 90);
  tip.Line(0, 90, 10, 75);
  tip.Line(0, 90, -10, 75);
  tip.Line(70 * r + 20, 0, -70 * r - 20, 0);
  platform::HPEN second = platform::CreatePen(0, 1, platform::RGB(0, 0, 255));
  platform::HBRUSH dots = platform::CreateSolidBrush(platform::RGB(0, 0, 255));
  platform::SelectObject(dc, second);
  platform::HGDIOBJ brushBefore = platform::SelectObject(dc, dots);
  tip.Oval(-70 * r, -70, 70 * r, 70, false);
  tip.Oval(70 * r - 5, -5, 70 * r + 5, 5, true);
  tip.Oval(-70 * r - 5, -5, -70 * r + 5, 5, true);
  platform::SelectObject(dc, brushBefore);
  platform::SelectObject(dc, before);
  platform::DeleteObject(first);
  platform::DeleteObject(second);
  platform::DeleteObject(dots);
}

// The pointer's angle about the centre in whole degrees, up counted positive.
int32_t PointerAngle(const Point16& p, int32_t cx, int32_t cy) {
  return int32_t(std::atan2(-(p.v - cy), double(p.h - cx)) * 180 / 3.14159265358979323846 + 0.5);
}

// Turning the angle or dragging the roundness while the button is held: the
// field and the tip follow at once, the preview a quarter second after the
// last change and when the button is released.
void EditTip(DialogWindow* window, BrushTipDialogState& state, const DialogMouseRecord& press) {
  const Rect16 inner{int16_t(press.rect.top + 1), int16_t(press.rect.left + 1), int16_t(press.rect.bottom - 1),
                     int16_t(press.rect.right - 1)};
  const double cx = (inner.left + inner.right) / 2.0, cy = (inner.top + inner.bottom) / 2.0;
  const double a = -state.angle * 3.14159265358979323846 / 180;
  const double u = (press.point.h - cx) * std::cos(a) + (press.point.v - cy) * std::sin(a) + cx;
  const bool roundness = cx - 5 < u && u < cx + 5;
  const auto wholeX = int32_t(cx), wholeY = int32_t(cy);
  const int16_t startAngle = state.angle;
  const int32_t a0 = PointerAngle(press.point, wholeX, wholeY);
  const double halfHeight = (inner.bottom - inner.top) / 2;
  Point16 last = press.point;
  bool pending = false;
  double changedAt = 0;
  while (Host().IsMouseButtonDown() != 0) {
    Point16 p{};
    Host().GetMousePoint(&p);
    Host().GlobalToItemPoint(window, kTipEditor, &p);
    if (p.h != last.h || p.v != last.v) {
      last = p;
      int32_t value = 0;
      if (roundness) {
        const double v = cy - (p.h - cx) * std::sin(a) + (p.v - cy) * std::cos(a) + 0.5;
        value = DraggedRoundness(v - cy, halfHeight);
      } else {
        value = TurnedAngle(startAngle, a0, PointerAngle(p, wholeX, wholeY));
      }
      int16_t& field = roundness ? state.roundness : state.angle;
      if (value != field) {
        field = int16_t(value);
        Host().SetDialogItemValue(window, roundness ? kRoundnessField : kAngleField, value);
        RedrawNow(window, roundness ? kRoundnessField : kAngleField);
        RedrawNow(window, kTipEditor);
        pending = true;
        changedAt = Host().GetTimeSeconds();
      }
    }
    if (pending && Host().GetTimeSeconds() - changedAt >= 0.25) {
      RedrawNow(window, kPreview);
      pending = false;
    }
  }
  if (pending) RedrawNow(window, kPreview);
}

// A diameter or spacing slider moved: its field shows the size, and back.
int32_t SizeFromSlider(DialogWindow* window, int32_t field, double position, int16_t& size) {
  size = SliderPositionToDiameter(position);
  Host().SetDialogItemValue(window, field, size);
  return 1;
}
int32_t SizeFromField(DialogWindow* window, int32_t slider, double value, int16_t& size) {
  size = Truncated(value);
  Host().SetDialogItemValue(window, slider, DiameterToSliderPosition(size));
  return 1;
}

int32_t OnChanged(DialogWindow* window, int32_t item, BrushTipDialogState& state) {
  const double value = Host().GetDialogItemValue(window, item);
  switch (item) {
    case kDiameterSlider: return SizeFromSlider(window, kDiameterField, value, state.diameter);
    case kDiameterField: return SizeFromField(window, kDiameterSlider, value, state.diameter);
    case kHardnessSlider:
      state.hardness = Truncated(value * 100);
      Host().SetDialogItemValue(window, kHardnessField, state.hardness);
      return 1;
    case kHardnessField:
      state.hardness = Truncated(value);
      Host().SetDialogItemValue(window, kHardnessSlider, state.hardness / 100.0);
      return 1;
    case kSpacingSlider: return SizeFromSlider(window, kSpacingField, value, state.spacing);
    case kSpacingField:
      // The sampled brush's dialog has no spacing slider.
      if (state.kind == 1) return SizeFromField(window, kSpacingSlider, value, state.spacing);
      state.spacing = Truncated(value);
      return 1;
    case kRoundnessField: state.roundness = Truncated(value); return 1;
    case kAngleField: state.angle = Truncated(value); return 1;
    default: return 0;
  }
}

int32_t OnHit(DialogWindow* window, int32_t item, BrushTipDialogState& state) {
  switch (item) {
    case kDiameterSlider:
    case kDiameterField:
      RedrawNow(window, kPreview);
      ShowRatio(window, state);
      return 1;
    case kHardnessSlider:
    case kHardnessField: RedrawNow(window, kPreview); return 1;
    case kSpacingBox:
      state.spacingOn = Host().GetDialogItemValue(window, kSpacingBox) != 0.0 ? 1 : 0;
      EnableSpacing(window, state);
      return 1;
    case kRoundnessField:
    case kAngleField:
      Host().InvalidateDialogItem(window, kTipEditor);
      Host().InvalidateDialogItem(window, kPreview);
      return 1;
    case kAntiAliasBox: state.antiAlias = Host().GetDialogItemValue(window, kAntiAliasBox) != 0.0 ? 1 : 0; return 1;
    default: return 0;
  }
}

int32_t DrawTipItem(BrushTipDialogState& state, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
  if (state.kind != 1) return 0;
  if (item == kPreview) {
    DrawPreview(state, draw);
    return 1;
  }
  if (item == kTipEditor) {
    DrawTipEditor(state, draw);
    return 1;
  }
  return 0;
}

int32_t PressTipItem(BrushTipDialogState& state, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
  if (item != kTipEditor || state.kind != 1) return 0;
  EditTip(window, state, press);
  return 1;
}

const DialogTable<BrushTipDialogState> kTipDialogEvents =
    DialogTable<BrushTipDialogState>{}
        .On<TM_DIALOG_INIT>([](BrushTipDialogState& state, DialogWindow* window, int32_t) {
          InitTipDialog(window, state);
          return 1;
        })
        .On<TM_DIALOG_CHANGED>([](BrushTipDialogState& state, DialogWindow* window, int32_t item) {
          // A field or slider moved: its partner follows, and the pictures with it.
          const int32_t handled = OnChanged(window, item, state);
          if (handled != 0) OnHit(window, item, state);
          return handled;
        })
        .On<TM_DIALOG_ITEM_HIT>(
            [](BrushTipDialogState& state, DialogWindow* window, int32_t item) { return OnHit(window, item, state); })
        .On<TM_DIALOG_DRAW_ITEM>(&DrawTipItem)
        .On<TM_DIALOG_MOUSE_DOWN>(&PressTipItem);

int32_t BrushTipDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kTipDialogEvents.Dispatch(window, item, code, extra);
}

bool RunTipDialog(BrushTipDialogState& state, int32_t title) {
  const int16_t id = state.kind == 0 ? kSampledBrushDialog : kComputedBrushDialog;
  DialogRecord record =
      ToolOptionsDialog(id, Guarded<&BrushTipDialogProc>, &state, ToolString().FromResource(title).Text());
  return Host().RunModalDialog(&record) == 1;
}

int16_t MakeComputedBrush(const BrushTipDialogState& state, const BrushInfo& before, Brush** out) {
  HeldSuite<BrushSuite> suite(kBrushSuiteName, 1);
  if (!suite) return int16_t(kResultOutOfMemory);
  const BrushInfo info = TipInfoOf(state, before);
  return suite->NewComputedBrush(out, &info);
}

}  // namespace

double DiameterToSliderPosition(int16_t diameter) {
  if (diameter < 80) return diameter / 100.0;
  if (diameter < 200) return (diameter - 80) / 1700.0 + 0.8;
  return (diameter - 200) / 8000.0 + 0.9;
}

int16_t SliderPositionToDiameter(double position) {
  double value = 0;
  if (position <= 0.8)
    value = position * 100;
  else if (position <= 0.9)
    value = (position - 0.8) * 1000 + 80;
  else
    value = (position - 0.9) * 8000 + 200;
  const int16_t diameter = Truncated(value);
  return diameter == 0 ? int16_t(1) : diameter;
}

int32_t PreviewRatio(int32_t width, int32_t height, int32_t diameter) {
  const int32_t largest = std::max(width, height) - 1;
  const auto limit = int32_t(largest * 0.75 + 0.5);
  if (limit <= 0 || diameter <= limit) return 1;
  return (diameter + limit - 1) / limit;
}

int32_t TurnedAngle(int32_t start, int32_t from, int32_t to) {
  int32_t angle = start + (to - from);
  if (angle >= 181) angle -= 360;
  if (angle < -180) angle += 360;
  return angle;
}

int32_t DraggedRoundness(double offset, double halfHeight) {
  if (halfHeight <= 0) return 100;
  return std::min(100, std::abs(int32_t(offset / halfHeight * 143 + 0.5)));
}

BrushTipDialogState TipStateOf(const BrushInfo& info) {
  BrushTipDialogState state;
  state.kind = info.kind == 0 ? 0 : 1;
  state.spacingOn = info.spacing != 0 ? 1 : 0;
  state.spacing = info.spacing != 0 ? info.spacing : 25;
  state.antiAlias = info.antiAlias;
  if (state.kind == 1) {
    state.diameter = info.diameter;
    state.hardness = info.hardness;
    state.angle = info.angle;
    state.roundness = info.roundness;
  }
  return state;
}

BrushInfo TipInfoOf(const BrushTipDialogState& state, const BrushInfo& before) {
  BrushInfo info = before;
  info.spacing = state.spacingOn != 0 ? state.spacing : 0;
  if (state.kind == 0) {
    info.antiAlias = state.antiAlias;
    return info;
  }
  info.kind = 1;
  info.angle = state.angle;
  info.diameter = state.diameter;
  info.hardness = state.hardness;
  info.roundness = state.roundness;
  return info;
}

int16_t EditBrushOptions(Brush** brush) {
  if (brush == nullptr || *brush == nullptr) return kBrushBadArgument;
  HeldSuite<BrushSuite> suite(kBrushSuiteName, 1);
  if (!suite) return int16_t(kResultOutOfMemory);
  BrushInfo before{};
  suite->GetBrushInfo(*brush, &before);
  BrushTipDialogState state = TipStateOf(before);
  if (!RunTipDialog(state, kEditTitle)) return int16_t(kResultCancelled);
  if (state.kind == 0) {
    suite->SetBrushInfo(*brush, TipInfoOf(state, before));
    return 0;
  }
  Brush* made = nullptr;
  if (const int16_t error = MakeComputedBrush(state, before, &made); error != 0) return error;
  suite->DisposeBrush(*brush);
  *brush = made;
  return 0;
}

int16_t NewComputedBrushDialog(Brush** out) {
  if (out == nullptr) return kBrushBadArgument;
  BrushTipDialogState state;
  if (!RunTipDialog(state, kNewTitle)) return int16_t(kResultCancelled);
  return MakeComputedBrush(state, BrushInfo{}, out);
}

}  // namespace lm::brushwork
