#include "svg_gate.h"

#include <cstring>
#include <vector>

#include "exportkit/export_driver.h"
#include "exportkit/gate.h"
#include "shell/module_globals.h"

namespace vectorweb::SvgGate {
namespace {

namespace LmGate = lm::exportkit::LmGate;

struct HeldCall {
  int32_t curved = 0;
  int32_t flags = 0;
  std::vector<int32_t> counts;
  std::vector<lm::DoublePoint> points;
  uint8_t transformed = 0;
  lm::Matrix matrix{};
};

bool gEnabled = false;
bool gInShape = false;
HeldCall gHeld;

lm::DrawState& State() { return *lm::ModuleHostGlobals->hostContext->drawState; }

int32_t Draw(int32_t curved, int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t n) {
  return LmGate::filter != nullptr && LmGate::filter->DrawPath(curved, flags, points, counts, n) != 0 ? 0 : -1;
}

size_t PointTotal(const int32_t* counts, int16_t n) {
  size_t total = 0;
  for (int16_t i = 0; i < n; ++i) total += counts[i] > 0 ? static_cast<size_t>(counts[i]) : 0;
  return total;
}

template <typename Proc>
int32_t PassOnShape(Proc hook, int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t n) {
  FlushPending(0);
  gInShape = true;
  Proc host = LmGate::restoreList != nullptr ? LmGate::restoreList->Previous(hook) : nullptr;
  const int32_t r = host != nullptr ? host(flags, points, counts, n) : -1;
  gInShape = false;
  FlushPending(0);
  return r;
}

}  // namespace

void Enable(bool on) {
  DropHeldPath();
  gEnabled = on;
  gInShape = false;
}

bool HasHeldPath() { return gHeld.flags != 0 && !gHeld.counts.empty(); }

void DropHeldPath() { gHeld = HeldCall{}; }

int32_t FlushPending(int32_t flags) {
  if (!HasHeldPath()) return 0;
  if (flags == 0) flags = gHeld.flags;
  // The held path is drawn under the transformation it was held with.
  lm::DrawState& s = State();
  const uint8_t keptFlag = s.transformed;
  const lm::Matrix keptMatrix = s.objectMatrix;
  if (gHeld.transformed != 0 || keptFlag != 0) {
    s.transformed = gHeld.transformed;
    if (gHeld.transformed != 0) s.objectMatrix = gHeld.matrix;
  }
  HeldCall held = std::move(gHeld);
  DropHeldPath();
  const int32_t r =
      Draw(held.curved, flags, held.points.data(), held.counts.data(), static_cast<int16_t>(held.counts.size()));
  s.transformed = keptFlag;
  s.objectMatrix = keptMatrix;
  return r;
}

bool MatchesHeldPath(int32_t curved, int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t n) {
  if (!gInShape || flags != lm::kPathStroke || curved != gHeld.curved) return false;
  if (static_cast<size_t>(n) != gHeld.counts.size()) return false;
  if (std::memcmp(counts, gHeld.counts.data(), gHeld.counts.size() * sizeof(int32_t)) != 0) return false;
  // Only the stroke of the same outline joins the fill: same points, and the
  // same object transformation as when the fill was held.
  const lm::DrawState& s = State();
  if (s.transformed != gHeld.transformed) return false;
  if (s.transformed != 0 && std::memcmp(&s.objectMatrix, &gHeld.matrix, sizeof gHeld.matrix) != 0) return false;
  for (size_t i = 0; i < gHeld.points.size(); ++i)
    if (!(points[i] == gHeld.points[i])) return false;
  return true;
}

int32_t HoldOrMerge(int32_t curved, int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t n) {
  if (!gEnabled || !gInShape) return kNotTaken;
  if (HasHeldPath()) {
    if (MatchesHeldPath(curved, flags, points, counts, n)) {
      flags |= gHeld.flags;
      DropHeldPath();
      return Draw(curved, flags, points, counts, n);
    }
    const int32_t r = FlushPending(0);
    return r == 0 ? HoldOrMerge(curved, flags, points, counts, n) : r;
  }
  if ((flags == lm::kPathFill || flags == lm::kPathPenFill) && n > 0 && PointTotal(counts, n) > 0) {
    gHeld.curved = curved;
    gHeld.flags = flags;
    gHeld.counts.assign(counts, counts + n);
    gHeld.points.assign(points, points + PointTotal(counts, n));
    gHeld.transformed = State().transformed;
    gHeld.matrix = State().objectMatrix;
    return 0;
  }
  return kNotTaken;
}

int32_t PolyShapePassOn(int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t n) {
  return PassOnShape(&PolyShapePassOn, flags, points, counts, n);
}

int32_t CurveShapePassOn(int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t n) {
  return PassOnShape(&CurveShapePassOn, flags, points, counts, n);
}

int32_t PolyPath(int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t n) {
  const int32_t r = HoldOrMerge(0, flags, points, counts, n);
  return r != kNotTaken ? r : Draw(0, flags, points, counts, n);
}

int32_t CurvePath(int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t n) {
  const int32_t r = HoldOrMerge(1, flags, points, counts, n);
  return r != kNotTaken ? r : Draw(1, flags, points, counts, n);
}

int32_t SaveState() {
  FlushPending(0);
  return LmGate::SaveState();
}

int32_t ClipState() {
  FlushPending(0);
  return LmGate::ClipState();
}

int32_t RestoreState(int32_t state) {
  FlushPending(0);
  return LmGate::RestoreState(state);
}

int32_t IgnoreDrawCall(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

void InstallHooks(lm::exportkit::RestoreList& list) {
  lm::DrawPortProcs& port = LmGate::HostPort();
  lm::ViewProcs& view = LmGate::HostViewProcs();
  list.Set(&port.DrawPixmap, &LmGate::Pixmap);
  list.Set(&port.DrawTextLine, &LmGate::TextLine);
  list.Set(&port.DrawTextRun, &LmGate::TextRun);
  list.Set(&port.TextSetup, &LmGate::TextSetup);
  list.Set(&port.DrawCurveShape, &CurveShapePassOn);
  list.Set(&port.DrawPolyShape, &PolyShapePassOn);
  list.Set(&port.DrawCurvePath, &CurvePath);
  list.Set(&port.DrawPolyPath, &PolyPath);
  list.Set(&port.StateQuery, &LmGate::StateQuery);
  list.Set(&port.StrokeQuery, &LmGate::StrokeQuery);
  list.Set(&port.SavePortState, &SaveState);
  list.Set(&port.ClipPortState, &ClipState);
  list.Set(&port.RestorePortState, &RestoreState);
  list.Set(&port.DrawExtra, &IgnoreDrawCall);
  list.Set(&view.BeginObjectDraw, &LmGate::BeginObject);
  list.Set(&view.EndObjectDraw, &LmGate::EndObject);
}

}  // namespace vectorweb::SvgGate
