#include "text_capture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "apply_extrusion.h"
#include "eligibility.h"
#include "record_access.h"
#include "record_builders.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

// One capture runs at a time: the host calls the hooks while the text draws.
struct Capture {
  void* record = nullptr;
  FixedRect reference{};
  bool alive = false;
  bool skippedDoubleByte = false;
  decltype(DrawPortProcs::DrawTextRun) textRun = nullptr;
};
Capture gCapture;

// Whole points, truncated, as the parts keep them.
FixedPoint Truncated(const DoublePoint& p) { return {IntToFixed(int32_t(p.v)), IntToFixed(int32_t(p.h))}; }

int32_t CaptureRealPolygons(int32_t, const DoublePoint* points, const int32_t* counts, int16_t contours) {
  if (!gCapture.alive || points == nullptr || counts == nullptr || contours <= 0) return 0;
  std::vector<FixedPoint> fixed;
  std::vector<int32_t> kept;
  size_t at = 0;
  for (int16_t c = 0; c < contours; ++c) {
    for (int32_t i = 0; i < counts[c]; ++i) fixed.push_back(Truncated(points[at + size_t(i)]));
    at += size_t(std::max(counts[c], 0));
    kept.push_back(counts[c]);
  }
  gCapture.alive = AddCapturedPart(&gCapture.record, fixed.data(), kept.data(), contours, &gCapture.reference);
  return 0;
}

void CollectPoint(Fixed h, Fixed v, void* data) {
  // The callback's data is the collector this file passed in.
  auto& out = *static_cast<std::vector<FixedPoint>*>(data);
  const FixedPoint p{v, h};
  if (out.empty() || out.back().h != p.h || out.back().v != p.v) out.push_back(p);
}

// Curves arrive four points a segment; each is flattened to the port's flatness.
int32_t CaptureCurvePaths(int32_t, const DoublePoint* points, const int32_t* counts, int16_t contours) {
  if (!gCapture.alive || points == nullptr || counts == nullptr || contours <= 0) return 0;
  const DrawState& state = *ModuleHostGlobals->hostContext->drawState;
  const Fixed tolerance = state.flatness > 0 ? state.flatness : IntToFixed(1);
  std::vector<FixedPoint> flat;
  std::vector<int32_t> flatCounts;
  size_t at = 0;
  for (int16_t c = 0; c < contours; ++c) {
    const size_t before = flat.size();
    std::vector<FixedPoint> contour;
    for (int32_t s = 0; s + 3 < counts[c]; s += 4) {
      FixedPoint segment[4];
      for (int k = 0; k < 4; ++k) {
        const DoublePoint& p = points[at + size_t(s + k)];
        segment[k] = {DoubleToFixed(p.v), DoubleToFixed(p.h)};
      }
      CollectPoint(segment[0].h, segment[0].v, &contour);
      Host().FlattenCubicSegment(segment, tolerance, &CollectPoint, &contour);
    }
    at += size_t(std::max(counts[c], 0));
    for (FixedPoint& p : contour) p = {IntToFixed(FixedTrunc(p.v)), IntToFixed(FixedTrunc(p.h))};
    flat.insert(flat.end(), contour.begin(), contour.end());
    if (flat.size() > before) flatCounts.push_back(int32_t(flat.size() - before));
  }
  if (!flatCounts.empty()) {
    gCapture.alive = AddCapturedPart(&gCapture.record, flat.data(), flatCounts.data(), int32_t(flatCounts.size()),
                                     &gCapture.reference);
  }
  return 0;
}

// The host is asked to draw every figure itself, as outlines.
int32_t AnswerCurveQuery(int32_t, int32_t) { return 1; }

// A run that starts with a double-byte character has no outlines the
// capture can take; it is left out, and the user hears of it once.
int32_t FilterTextRun(void* context, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance,
                      int32_t word, int32_t flags) {
  if (!gCapture.alive) return 0;
  if (text != nullptr && length > 0 && Host().GetCharByteType(text, 0) >= 1) {
    gCapture.skippedDoubleByte = true;
    return 0;
  }
  return gCapture.textRun(context, h, v, text, length, advance, word, flags);
}

}  // namespace

void ApplyCaptureSize(void* record, const FixedRect& rect) {
  const double w = FixedToDouble(rect.right - rect.left), h = FixedToDouble(rect.bottom - rect.top);
  const Record r{static_cast<uint8_t*>(record), Host().GetBlockSize(record)};
  ExtrusionHeader header = r.Header();
  header.view.size = {w, h, 0.3 * std::min(w, h)};
  header.view.referenceSize = header.view.currentSize = {w, h};
  r.Store(header);
}

int16_t ExtrudeText(ObjectRef text, ObjectRef* result) {
  if (Host().GetObjectKind(text) != kObjectText) return -1;
  FreeBlock(gCapture.record);
  if (NewExtrusionRecord(&gCapture.record) != 0) return -108;
  FixedRect bounds{};
  Host().GetObjectBounds(text, &bounds);
  ApplyCaptureSize(gCapture.record, bounds);
  Host().GetObjectBoundsRect(&gCapture.reference, text);
  const FixedRect whole{IntToFixed(FixedTrunc(gCapture.reference.top)), IntToFixed(FixedTrunc(gCapture.reference.left)),
                        IntToFixed(FixedTrunc(gCapture.reference.bottom)),
                        IntToFixed(FixedTrunc(gCapture.reference.right))};
  int16_t error = 0;
  HostContext& context = *ModuleHostGlobals->hostContext;
  const bool drawable = context.viewProcs == nullptr || context.viewProcs->IsObjectDrawable == nullptr ||
                        context.viewProcs->IsObjectDrawable(text) != 0;
  DrawPortProcs* port = drawable ? Host().BeginPortHooks() : nullptr;
  if (port != nullptr) {
    port->DrawBezierPaths = &CaptureCurvePaths;
    port->DrawPolygonPaths = &CaptureRealPolygons;
    port->QueryDrawing = &AnswerCurveQuery;
    gCapture.textRun = port->DrawTextRun;
    port->DrawTextRun = &FilterTextRun;
    gCapture.alive = true;
    gCapture.skippedDoubleByte = false;
    Host().DrawObjectInRect(text, &whole);
    error = gCapture.alive ? 0 : -1;
    gCapture.alive = false;
    Host().RestoreDrawProcs();
    if (gCapture.skippedDoubleByte) ShowAlertText(ToolString().FromResource(kStrDoubleByteSkipped).Text());
  }
  if (error == 0) error = MakeObjectFromRecord(result, &gCapture.reference, gCapture.record);
  FreeBlock(gCapture.record);
  return error;
}

}  // namespace lm::extrude
