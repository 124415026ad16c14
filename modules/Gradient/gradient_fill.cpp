// Gradient fill drawing.
#include "gradient_fill.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "drawing_context.h"
#include "gradient_state.h"
#include "gradient_steps.h"
#include "ink_data.h"
#include "sdk/sdk.h"
#include "sdk/services/render_service.h"
#include "sdk/services/status_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "transform_kind.h"

namespace lm::gradient {
namespace {

constexpr int32_t kDrawModeWhole = -999;
constexpr int32_t kStrGeneratingGradient = 19205;
constexpr int32_t kStrGeneratingTransparency = 19206;

bool IsBoxKind(int32_t kind) {
  return kind == kGradientShape || kind == kGradientRectangular || kind == kGradientElliptical;
}

ColorRecord CmykColor(uint16_t c, uint16_t m, uint16_t y, uint16_t k) {
  const CMYKColor16 cmyk{c, m, y, k};
  ColorRecord color{};
  Host().CmykToColorSpec(&cmyk, &color);
  return color;
}

// No gradient: a white box with a registration-black frame and diagonals.
void DrawPlaceholder(const FixedRect& area) {
  const DrawPortProcs* port = CurrentPort();
  if (port == nullptr) return;
  const ColorRecord white = CmykColor(0, 0, 0, 0), black = CmykColor(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
  port->SetPortFill(kInkSolid, &white, nullptr);
  port->SetPortPen(kInkSolid, &black, nullptr);
  port->DrawRect(kVerbFillFrame, &area);
  const FixedPoint topLeft{area.top, area.left}, bottomRight{area.bottom, area.right};
  const FixedPoint topRight{area.top, area.right}, bottomLeft{area.bottom, area.left};
  port->DrawLine(&topLeft, &bottomRight);
  port->DrawLine(&topRight, &bottomLeft);
}

// For the ink-only outputs: one small square per spot colour and one in the
// combined process inks, so that the plates the gradient needs are known.
void MarkGradientInks(const GradientInk& ink, const FixedPoint& at) {
  const DrawPortProcs* port = CurrentPort();
  if (port == nullptr) return;
  const FixedRect square{at.v, at.h, at.v + 0x10000, at.h + 0x10000};
  CMYKColor16 combined{};
  for (const GradientStop& stop : ink.stops) {
    if (stop.color.flags & kStopSpotColor) {
      char name[33]{};
      std::copy(std::begin(stop.name), std::end(stop.name), name);
      port->SetPortFill(kInkSolid, &stop.color, name);
      port->DrawRect(kVerbFill, &square);
      continue;
    }
    CMYKColor16 cmyk{};
    Host().GetColorCMYK(&stop.color, &cmyk);
    if (ink.header.flags & kGradientRainbow) {
      combined.cyan = combined.magenta = combined.yellow = 65535;
    } else {
      combined.cyan |= cmyk.cyan, combined.magenta |= cmyk.magenta, combined.yellow |= cmyk.yellow;
    }
    combined.black |= cmyk.black;
  }
  if (combined.cyan || combined.magenta || combined.yellow || combined.black) {
    ColorRecord color{};
    Host().CmykToColorSpec(&combined, &color);
    port->SetPortFill(kInkSolid, &color, nullptr);
    port->DrawRect(kVerbFill, &square);
  }
}

struct Placement {
  FixedRect frame;
  bool mapped = false;
};

// Where the gradient lies, relative to the area's top left.
Placement PlaceFrame(const GradientInk& ink, const DrawFillRecord& fill, const DrawState* state) {
  const FixedRect& area = fill.area;
  Placement place{{0, 0, area.bottom - area.top, area.right - area.left}};
  const int32_t drawMode = state ? state->mode : 1;
  FillGeometry geometry = fill.geometry;
  bool fromState = false;
  if (state != nullptr && state->geometrySelector != 0 && drawMode != kDrawModeWhole) {
    const int which = (state->geometrySelector == 2 || state->geometrySelector == 4) ? 1 : 0;
    if (state->storedGeometries[which] != nullptr) {
      geometry = *state->storedGeometries[which];
    } else {
      Host().DefaultFillGeometry(&area, &geometry);
    }
    fromState = true;
  }
  if (ink.header.kind == kGradientShape || drawMode == kDrawModeWhole) return place;
  Fixed* g = geometry.g;
  if (ink.header.kind != kGradientRadial) {
    g[0] = g[6], g[1] = g[7], g[4] = g[8], g[5] = g[9];
  }
  const FixedRect& rect = state ? state->gradientRect : FixedRect{};
  if (fromState && rect.bottom > rect.top && rect.right > rect.left) {
    Matrix matrix = kIdentityMatrix;
    if (state->viewTransformed) matrix = state->viewMatrix;
    if (state->gradientObject != -1 && state->transformed) {
      Matrix combined = state->objectMatrix;
      Host().ConcatMatrix(&combined, &matrix);
      matrix = combined;
    }
    FixedRect mapped = rect;
    Host().TransformRect(&mapped, &matrix);
    const Fixed dv = mapped.top - area.top, dh = mapped.left - area.left;
    g[0] += dv, g[1] += dh, g[6] += dv, g[7] += dh;
    const Fixed sy = Host().FixedDiv(mapped.bottom - mapped.top + 0x10000, g[2]);
    const Fixed sx = Host().FixedDiv(mapped.right - mapped.left + 0x10000, g[3]);
    place.frame = {g[0], g[1], g[0] + Host().FixedMul(g[4], sy), g[1] + Host().FixedMul(g[5], sx)};
    place.mapped = true;
  } else if (g[5] != 0) {
    const Fixed sx = Host().FixedDiv(area.right - area.left, g[3]);
    const Fixed sy = Host().FixedDiv(area.bottom - area.top, g[2]);
    const Fixed top = Host().FixedMul(g[0], sy), left = Host().FixedMul(g[1], sx);
    place.frame = {top, left, top + Host().FixedMul(g[4], sy), left + Host().FixedMul(g[5], sx)};
  }
  return place;
}

// Shows "Generating Gradient" while a printed gradient is drawn.
class ProgressText {
 public:
  explicit ProgressText(bool show) {
    StatusService* status = ModuleHostGlobals ? Services().status : nullptr;
    if (!show || status == nullptr) return;
    ToolString text;
    text.FromResource(SuiteDrawRequestActive() ? kStrGeneratingTransparency : kStrGeneratingGradient);
    shown_ = status->BeginProgressText(text.Text()) == 0;
  }
  ~ProgressText() {
    if (shown_) Services().status->EndProgress();
  }
  ProgressText(const ProgressText&) = delete;
  ProgressText& operator=(const ProgressText&) = delete;

 private:
  bool shown_ = false;
};

// The drawing state's matrix flag and matrix come back as they were.
class MatrixSave {
 public:
  explicit MatrixSave(DrawState* state) : state_(state) {
    if (state_) flag_ = state_->viewTransformed, matrix_ = state_->viewMatrix;
  }
  ~MatrixSave() {
    if (state_) state_->viewTransformed = flag_, state_->viewMatrix = matrix_;
  }
  MatrixSave(const MatrixSave&) = delete;
  MatrixSave& operator=(const MatrixSave&) = delete;

 private:
  DrawState* state_;
  uint8_t flag_ = 0;
  Matrix matrix_{};
};

int32_t RenderMode(const DrawState* state) {
  RenderService* render = ModuleHostGlobals ? Services().render : nullptr;
  if (state == nullptr || state->renderSession == nullptr || render == nullptr) return 0;
  return render->GetRenderMode(state->renderSession);
}

}  // namespace

void ValidateGradientForDrawing(GradientInk& ink) {
  GradientInkHeader& h = ink.header;
  if (IsBoxKind(h.kind)) {
    if (h.startPoint.h > h.endPoint.h) std::swap(h.startPoint.h, h.endPoint.h);
    if (h.startPoint.v > h.endPoint.v) std::swap(h.startPoint.v, h.endPoint.v);
  }
  if (h.kind < kGradientNone || h.kind > kGradientElliptical || ink.stops.size() > 100) h.kind = kGradientNone;
}

int32_t ChooseStepCount(const StepCountInput& in) {
  if (in.outputMode != 0 || in.drawMode == kDrawModeWhole || in.suiteRequest) return 256;
  int32_t base;
  if (in.hostVersionOk >= 2 && in.highQuality) {
    base = 256;
  } else {
    base = std::clamp(int32_t(int64_t(in.stepPercent) * 40 / 100), 25, 80);
  }
  if (in.drawMode == 1 || in.frameMapped) return base;
  const int32_t factor = IsBoxKind(in.kind) ? 2 : 1;
  const int32_t m = std::max(in.viewHeight * factor, in.viewWidth * factor);
  const int32_t count = std::min(base, m) <= 10 ? 10 : std::min(base, m);
  return std::min(count * 2, 256);
}

DrawingChoice ChooseDrawing(const DrawingInput& in) {
  DrawingChoice c;
  c.kind = in.kind;
  c.stepCount = in.stepCount;
  c.bands = (in.flags & kGradientBands) != 0;
  bool forced = false;
  const bool printing =
      in.outputMode == kOutputPrint || in.outputMode == kOutputExport || in.outputMode == kOutputComposite;
  if ((!in.suiteRequest && (in.renderMode == 4 || in.drawMode == 3)) || printing) {
    c.bands = c.direct = forced = true;
  } else if (in.drawMode == kDrawModeWhole) {
    c.bands = false;
    c.resetFrame = true;
    if (c.kind == kGradientShape) c.kind = kGradientRectangular;
  } else if (in.matrix != nullptr) {
    const TransformKind transform = ClassifyTransform(*in.matrix, in.suiteRequest);
    if (transform.rotating || (transform.mirrors && !in.suiteRequest)) {
      c.bands = in.kind != kGradientShape;
      c.direct = false;
    }
    c.flipHorizontal = transform.flipHorizontal;
    c.flipVertical = transform.flipVertical;
  }
  if (in.suiteRequest && c.bands) {
    c.abort = true;
    return c;
  }
  if (in.kind == kGradientShape && !forced) c.bands = false;
  if (in.transparent) {
    c.clearTableFlag = true;
    c.direct = false;
  }
  if (!c.bands) c.stepCount = 256;
  if (c.bands) c.clearTableFlag = true;
  c.useStoredTable = !c.bands && !in.transparent;
  if (in.drawMode == 3) c.bands = (in.stateFlags & kDrawExporting) == 0;
  c.drawer = !c.bands ? DrawerKind::Pixels : c.direct ? DrawerKind::BandsDirect : DrawerKind::BandsOffscreen;
  return c;
}

int32_t DrawGradientFill(const GradientInk& source, const DrawFillRecord& fill) {
  DrawState* state = CurrentDrawState();
  MatrixSave keep(state);
  const int32_t drawMode = state ? state->mode : 1;
  if (Host().IsDraftDrawing() != 0 || drawMode == 7 || drawMode == 8) return 0;
  ModuleState& module = State();
  module.flipHorizontal = module.flipVertical = false;
  // The document's ink stays as stored: everything below works on a copy.
  GradientInk ink = source;
  ValidateGradientForDrawing(ink);
  if (ink.header.kind == kGradientNone) {
    DrawPlaceholder(fill.area);
    return 0;
  }
  const int32_t outputMode = Host().GetOutputMode();
  if (outputMode == 3 || outputMode == kOutputSeparations) {
    MarkGradientInks(ink, {fill.area.top, fill.area.left});
    return 0;
  }
  Placement place = PlaceFrame(ink, fill, state);
  NormalizeGradientStops(ink);

  StepCountInput count;
  count.outputMode = outputMode;
  count.drawMode = drawMode;
  count.suiteRequest = SuiteDrawRequestActive();
  count.hostVersionOk = ModuleHostGlobals ? ModuleHostGlobals->hostVersionOk : 0;
  count.highQuality = Host().IsHighQualityDrawing() != 0;
  count.stepPercent = fill.stepPercent;
  count.frameMapped = place.mapped;
  count.kind = ink.header.kind;
  if (outputMode == 0 && drawMode != 1 && !place.mapped) {
    Rect16 view{};
    Host().DocRectToViewRect(&fill.area, &view);
    count.viewHeight = view.bottom - view.top;
    count.viewWidth = view.right - view.left;
  }
  module.stepCount = ChooseStepCount(count);

  DrawingInput input;
  input.flags = ink.header.flags;
  input.kind = ink.header.kind;
  input.suiteRequest = count.suiteRequest;
  input.renderMode = RenderMode(state);
  input.drawMode = drawMode;
  input.outputMode = outputMode;
  input.matrix = state && state->viewTransformed ? &state->viewMatrix : nullptr;
  input.transparent = HasTransparentStops(ink);
  input.stateFlags = state ? state->flags : 0;
  input.stepCount = module.stepCount;
  const DrawingChoice choice = ChooseDrawing(input);
  if (choice.abort) return kResultRefused;
  module.flipHorizontal = choice.flipHorizontal;
  module.flipVertical = choice.flipVertical;
  module.stepCount = choice.stepCount;
  ink.header.kind = choice.kind;
  if (choice.resetFrame) place.frame = {0, 0, fill.area.bottom - fill.area.top, fill.area.right - fill.area.left};
  if (choice.clearTableFlag) ink.header.flags &= ~uint32_t(kGradientTableValid);

  GradientSteps steps;
  if (const int32_t error = BuildGradientSteps(ink, choice.stepCount, steps, choice.useStoredTable)) return error;
  ProgressText progress(outputMode == kOutputPrint);
  const DrawerArguments arguments{ink, fill, place.frame, steps, choice.stepCount, choice.useStoredTable};
  GradientDrawers& drawers = Drawers();
  switch (choice.drawer) {
    case DrawerKind::Pixels: {
      const int32_t error = drawers.RenderGradientPixels(arguments);
      return error == 0 ? 0 : drawers.DrawGradientBands(arguments);
    }
    case DrawerKind::BandsDirect: return drawers.DrawGradientBands(arguments);
    case DrawerKind::BandsOffscreen: {
      const int32_t error = drawers.RenderBandsOffscreen(arguments);
      if (error == 0 || count.suiteRequest) return error;
      return drawers.DrawGradientBands(arguments);
    }
  }
  return 0;
}

int32_t HandleDrawFill(const DrawFillRecord& fill) {
  DrawState* state = CurrentDrawState();
  RenderService* render = ModuleHostGlobals ? Services().render : nullptr;
  RenderSession* session = state && render ? state->renderSession : nullptr;
  int32_t option = 0;
  int16_t value = 0;
  if (session != nullptr) {
    render->GetRenderOption(session, &option, &value);
    render->SetRenderOption(session, 0, 0);
  }
  std::fill(std::begin(State().suiteDrawRequest), std::end(State().suiteDrawRequest), 0);
  int32_t result = 0;
  const void* data = Host().LockInk(fill.ink);
  const size_t size = Host().GetInkDataSize(fill.ink);
  if (data != nullptr) {
    if (GradientDataFirstWord(data, size) == kGradientInkVersion) {
      // Data that does not hold what its header says is kept but not drawn.
      if (const auto ink = ReadGradientInk(data, size)) result = DrawGradientFill(*ink, fill);
    } else if (auto ink = OldToCurrentInk(data, size)) {
      StoreGradientColorTable(*ink);
      result = DrawGradientFill(*ink, fill);
    } else {
      result = kResultRefused;
    }
  }
  Host().UnlockInk(fill.ink);
  if (session != nullptr) render->SetRenderOption(session, option, value);
  return result;
}

}  // namespace lm::gradient
