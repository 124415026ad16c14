#include "neon_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "neon_offscreen.h"
#include "neon_record.h"
#include "neon_state.h"
#include "sdk/procs/drawing_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::neon {
namespace {

constexpr int32_t kMostPasses = 40;

DrawPortProcs& Port() { return *ModuleHostGlobals->hostContext->drawPort; }
DrawState& State() { return *ModuleHostGlobals->hostContext->drawState; }

void StrokePath(const DoublePoint* points, int32_t count, bool alternate) {
  const int32_t counts[1] = {count};
  if (alternate) {
    Port().DrawCurvePath(kPathStroke, points, counts, 1);
  } else {
    Port().DrawPolyPath(kPathStroke, points, counts, 1);
  }
}

void SetPen(const ColorRecord& color, const char* name) { Port().SetPortPen(1, &color, name); }

// A record that cannot be read is told once per stroke, not at every redraw.
void TellUnreadableNeonRecord(StrokeRef stroke) {
  if (!CurrentNeonState().refusedStrokes.insert(stroke).second) return;
  std::fprintf(stderr, "Neon: a neon stroke's record cannot be read; it is drawn with the plain pen\n");
}

bool IsSpot(const ColorRecord& color) { return (color.flags & kColorSpot) != 0; }

// A spot colour at `fraction` (16.16, 0 to 1.0) of its tint.
ColorRecord Tinted(ColorRecord color, Fixed fraction) {
  color.tint = uint16_t(std::lround(color.tint * std::clamp(FixedToDouble(fraction), 0.0, 1.0)));
  return color;
}

bool SameSpotColor(const NeonLayer& a, const NeonLayer& b) {
  return a.color.flags == b.color.flags && a.color.model == b.color.model &&
         std::equal(a.color.components, a.color.components + 3, b.color.components) &&
         std::strncmp(a.name, b.name, sizeof a.name) == 0;
}

// The pen of the pass at `f` of the blend on separated output. A spot end
// inks its own plate by its tint, fading as the blend leaves it: that pass
// is drawn first, and the process part of the blend then overprints it, so
// that it takes nothing off the spot plate.
void SetSeparatedPen(const NeonLayer& outer, const NeonLayer& core, Fixed f, const DoublePoint* points, int32_t count,
                     bool alternate) {
  const bool outerSpot = IsSpot(outer.color), coreSpot = IsSpot(core.color);
  if (!outerSpot && !coreSpot) {
    SetPen(BlendColors(outer.color, core.color, f), nullptr);
    return;
  }
  if (outerSpot && coreSpot && SameSpotColor(outer, core)) {
    const int32_t low = std::min(outer.color.tint, core.color.tint), high = std::max(outer.color.tint, core.color.tint);
    ColorRecord color = core.color;
    color.tint = uint16_t(low + std::lround((high - low) * std::clamp(FixedToDouble(f), 0.0, 1.0)));
    SetPen(color, core.name);
    return;
  }
  const ColorRecord& paper = ModuleHostGlobals->paperColor;
  if (outerSpot) {
    SetPen(Tinted(outer.color, 0x10000 - f), outer.name);
    StrokePath(points, count, alternate);
    if (coreSpot) {
      SetPen(Tinted(core.color, f), core.name);
    } else {
      SetPen(BlendColors(paper, core.color, f), nullptr);
    }
  } else {
    SetPen(Tinted(core.color, f), core.name);
    StrokePath(points, count, alternate);
    SetPen(BlendColors(outer.color, paper, f), nullptr);
  }
  State().outputFlags |= kOutputOverprint;
}

}  // namespace

int32_t NeonPassCount(int32_t pixels, bool previews, int32_t outputMode) {
  int32_t divisor = 2;
  if (!previews && (outputMode == kOutputScreen || outputMode == kOutputExport)) {
    if (pixels > 20) {
      divisor = 4;
    } else if (pixels > 10) {
      divisor = 3;
    }
  }
  const int32_t n = std::max(pixels, 0) / divisor;
  return n < 3 ? 2 : std::min(n, kMostPasses);
}

ColorRecord BlendColors(const ColorRecord& from, const ColorRecord& to, Fixed fraction) {
  RGBColor16 a{}, b{};
  Host().GetColorRGB(&from, &a);
  Host().GetColorRGB(&to, &b);
  const double f = std::clamp(double(fraction) / 65536.0, 0.0, 1.0);
  const auto mix = [f](uint16_t x, uint16_t y) { return uint16_t(std::lround(x + (double(y) - x) * f)); };
  const RGBColor16 mixed{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)};
  ColorRecord out{};
  Host().SetColorRGB(&mixed, &out);
  return out;
}

int32_t DrawNeonPasses(const DoublePoint* points, int32_t count, void* record, bool alternate, bool maskRoute) {
  if (record == nullptr) return 0;
  SortNeonLayers(record);
  NeonHeader& h = *Header(record);
  NeonLayer outer = Layers(record)[0];
  NeonLayer core = Layers(record)[h.layerCount - 1];
  if (maskRoute) {
    // The colours fade to a transparent form of the opaque end: the mask
    // pass draws the fade of the opacity.
    if (IsTransparent(outer.color)) {
      if (IsTransparent(core.color)) return 1;
      outer.color = core.color;
      outer.color.flags |= kColorTransparent;
    } else if (IsTransparent(core.color)) {
      core.color = outer.color;
      core.color.flags |= kColorTransparent;
    }
  }
  const bool previews = CurrentNeonState().drawingPreviews;
  const int32_t mode = Host().GetOutputMode();
  const int32_t passes = NeonPassCount(Host().DocumentUnitsToPixels(h.width), previews, mode);
  const Fixed step = Fixed(65536 / (passes - 1));
  DrawState& state = State();
  state.penStyleSet = 1;
  Port().SetPenJoin(h.join);
  Port().SetPenCap(h.cap);
  state.miterLimit = h.miterAngle;

  // The nib's turn: its angle is kept in degrees, the port takes radians.
  const Fixed nibTurn = DoubleToFixed(FixedToDouble(h.nibAngle) * std::numbers::pi / 180);
  if (Host().IsSimpleOutput() != 0 && !previews) {
    Port().SetPenAngle(nibTurn);
    Port().SetPenSize(h.width, h.height);
    StrokePath(points, count, alternate);
    return 1;
  }
  if (mode == kOutputSeparations) {
    SetPen(outer.color, outer.name);
    StrokePath(points, count, alternate);
    SetPen(core.color, core.name);
    StrokePath(points, count, alternate);
    return 1;
  }
  Fixed offsetStep = 0;
  if (h.fullStroke == 0) {
    state.strokeOffset = 0;
    offsetStep = -(h.width / (2 * passes));
  }
  Port().SetPenAngle(nibTurn);
  const bool separated = mode != kOutputScreen && (state.outputFlags & kOutputSeparated) != 0;
  const uint32_t outputFlags = state.outputFlags;
  Fixed w = h.width, ht = h.height, f = 0;
  for (int32_t i = 0; i < passes; ++i) {
    Port().SetPenSize(w, ht);
    if (separated) {
      SetSeparatedPen(outer, core, f, points, count, alternate);
    } else {
      SetPen(BlendColors(outer.color, core.color, f), nullptr);
    }
    StrokePath(points, count, alternate);
    state.outputFlags = outputFlags;
    state.strokeOffset += offsetStep;
    f += step;
    w -= h.width / passes;
    ht -= h.height / passes;
  }
  return 1;
}

namespace {

// A transparent layer on a screen-like output takes the mask route; the
// palette's previews, simple output, exports (whose writers receive the
// port's calls, not off-screen buffers) and drawings through a matrix do not.
bool TakesMaskRoute(const void* record) {
  if (Host().IsSimpleOutput() != 0 || CurrentNeonState().drawingPreviews) return false;
  const DrawState& state = State();
  if ((state.flags & kDrawExporting) || state.transformed || state.viewTransformed) return false;
  return HasTransparentLayer(record);
}

// The points' bounds grown by the pen on every side.
FixedRect NeonStrokeBounds(const DoublePoint* points, int32_t count, const NeonHeader& h) {
  double top = points[0].v, left = points[0].h, bottom = top, right = left;
  for (int32_t i = 1; i < count; ++i) {
    top = std::min(top, points[i].v), bottom = std::max(bottom, points[i].v);
    left = std::min(left, points[i].h), right = std::max(right, points[i].h);
  }
  const double pen = FixedToDouble(std::max(h.width, h.height));
  return {DoubleToFixed(std::floor(top) - pen), DoubleToFixed(std::floor(left) - pen),
          DoubleToFixed(std::ceil(bottom) + pen), DoubleToFixed(std::ceil(right) + pen)};
}

int32_t DrawNeonRoute(const DoublePoint* points, int32_t count, void* record, bool alternate) {
  NeonOffscreen offscreen;
  bool maskRoute = TakesMaskRoute(record);
  SortNeonLayers(record);
  const int32_t last = Header(record)->layerCount - 1;
  // Both ends transparent: nothing to draw, and no buffers to make for it.
  if (maskRoute && IsTransparent(Layers(record)[0].color) && IsTransparent(Layers(record)[last].color)) return 1;
  if (maskRoute) {
    const int32_t begun = BeginNeonOffscreen(offscreen, NeonStrokeBounds(points, count, *Header(record)));
    if (begun == 1) return 1;  // nothing of the stroke is in view
    // Past the buffer limit, or without a session: the passes go straight to the port.
    maskRoute = begun == 0;
  }
  int32_t drawn = DrawNeonPasses(points, count, record, alternate, maskRoute);
  if (maskRoute && drawn == 1 && offscreen.status == 0 && SwitchToMaskPass(offscreen) == 0) {
    void* mask = MaskNeonRecord(record);
    if (mask == nullptr) {
      drawn = 0;
    } else {
      DrawNeonPasses(points, count, mask, alternate, false);
      Host().FreeMemBlock(mask);
      EndNeonOffscreen(offscreen);
    }
  }
  DisposeNeonOffscreen(offscreen);
  return drawn;
}

}  // namespace

int32_t DrawNeonRecord(const DoublePoint* points, int32_t count, const void* data, uint32_t size, bool alternate) {
  if (points == nullptr || count <= 0) return 0;
  int32_t status = 0;
  // The passes sort the layers: they work on a copy, never on the caller's record.
  MemBlock record = ConvertToNeon2015(data, size, &status);
  if (record == nullptr) return -1;
  // What the passes set of the state is the drawing's again afterwards.
  DrawState& state = State();
  const Fixed miterLimit = state.miterLimit, offset = state.strokeOffset, angle = state.penAngle;
  const uint8_t styleSet = state.penStyleSet;
  const int32_t drawn = DrawNeonRoute(points, count, record, alternate);
  state.miterLimit = miterLimit, state.strokeOffset = offset, state.penStyleSet = styleSet, state.penAngle = angle;
  Host().FreeMemBlock(record);
  return drawn;
}

int32_t DrawNeonStroke(const StrokeEffectRecord& request, bool alternate) {
  if (request.points == nullptr || request.count <= 0) return 0;
  const int32_t drawn = DrawNeonRecord(request.points, request.count, Host().GetStrokeData(request.stroke),
                                       Host().GetStrokeDataSize(request.stroke), alternate);
  if (drawn >= 0) return drawn;
  TellUnreadableNeonRecord(request.stroke);
  return 0;
}

}  // namespace lm::neon
