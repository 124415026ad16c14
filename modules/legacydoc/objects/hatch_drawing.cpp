#include "objects/hatch_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {
namespace {

constexpr double kHalfTurnDegrees = 180;
// More lines than this across one fill are not drawn: a spacing that small
// would fill the area solid anyway.
constexpr double kMostLines = 20000;

// The dashed pieces of the line from `a` along `dir` for `length`.
void AddDashed(const HatchInkEntry& hatch, double av, double ah, double dv, double dh, double length,
               std::vector<HatchSegment>& out) {
  double total = 0;
  for (int32_t i = 0; i < hatch.dashCount; ++i) total += std::max(FixedToDouble(hatch.dashes[i]), 0.0);
  if (hatch.dashCount < 2 || total <= 0.01) {
    out.push_back({av, ah, av + dv * length, ah + dh * length});
    return;
  }
  double at = 0;
  for (int32_t i = 0; at < length; i = (i + 1) % hatch.dashCount) {
    const double piece = std::max(FixedToDouble(hatch.dashes[i]), 0.0);
    const double end = std::min(at + piece, length);
    if (i % 2 == 0 && end > at) out.push_back({av + dv * at, ah + dh * at, av + dv * end, ah + dh * end});
    at += piece;
  }
}

}  // namespace

std::vector<HatchSegment> HatchSegments(const HatchInkEntry& hatch, const double box[4]) {
  std::vector<HatchSegment> out;
  const double spacing = std::abs(FixedToDouble(hatch.lines.spacing));
  if (spacing < 0.01) return out;
  const double angle = FixedToDouble(hatch.lines.angle) * std::numbers::pi / kHalfTurnDegrees;
  // Along the lines, and across them; vertical runs down the page.
  const double dv = -std::sin(angle), dh = std::cos(angle);
  const double nv = dh, nh = -dv;
  const double top = box[0], left = box[1], bottom = box[2], right = box[3];
  const double offset = FixedToDouble(hatch.lines.offset);
  // Where the box's corners lie across the lines, from its top-left corner.
  double low = 0, high = 0, reach = 0;
  for (const double v : {top, bottom})
    for (const double h : {left, right}) {
      const double across = (v - top) * nv + (h - left) * nh, along = (v - top) * dv + (h - left) * dh;
      low = std::min(low, across), high = std::max(high, across);
      reach = std::max(reach, std::abs(along));
    }
  const double first = std::ceil((low - offset) / spacing), last = std::floor((high - offset) / spacing);
  if (last - first > kMostLines) return out;
  for (double k = first; k <= last; ++k) {
    const double across = offset + k * spacing;
    const double cv = top + nv * across, ch = left + nh * across;
    AddDashed(hatch, cv - dv * reach, ch - dh * reach, dv, dh, 2 * reach, out);
  }
  return out;
}

int32_t DrawHatchFill(const DrawFillRecord& fill) {
  if (fill.points == nullptr || fill.counts == nullptr || fill.subpaths <= 0) return 0;
  const uint32_t size = Host().GetInkDataSize(fill.ink);
  const auto* data = static_cast<const uint8_t*>(Host().LockInk(fill.ink));
  const HatchInk hatch = DecodeHatchInk(data, size);
  Host().UnlockInk(fill.ink);
  HostContext& context = *ModuleHostGlobals->hostContext;
  DrawPortProcs& port = *context.drawPort;
  DrawState& state = *context.drawState;
  // The lines are plain solid pens without the object's dash or arrowheads.
  const uint8_t dashOn = state.dashOn;
  const void *start = state.startArrowhead, *end = state.endArrowhead;
  state.dashOn = 0;
  state.startArrowhead = state.endArrowhead = nullptr;
  state.penInkOn = 1;
  state.penInkKind = kInkSolid;
  state.fillInkOn = 1;
  state.fillInkKind = kInkSolid;
  const int32_t saved = port.SavePortState();
  port.DrawPolyPath(kPathClip, fill.points, fill.counts, fill.subpaths);
  port.ClipPortState();
  if (hatch.hasBackground) {
    port.SetBackColor(&hatch.background, 0);
    port.DrawPolyPath(kPathFill, fill.points, fill.counts, fill.subpaths);
  }
  const double box[4] = {FixedToDouble(fill.area.top), FixedToDouble(fill.area.left), FixedToDouble(fill.area.bottom),
                         FixedToDouble(fill.area.right)};
  for (const HatchInkEntry& entry : hatch.entries) {
    port.SetForeColor(&entry.color);
    const Fixed width = std::max<Fixed>(entry.width, 1 << 12);
    port.SetPenSize(width, width);
    for (const HatchSegment& s : HatchSegments(entry, box)) {
      const FixedPoint from{DoubleToFixed(s.fromV), DoubleToFixed(s.fromH)};
      const FixedPoint to{DoubleToFixed(s.toV), DoubleToFixed(s.toH)};
      port.DrawLine(&from, &to);
    }
  }
  port.RestorePortState(saved);
  state.dashOn = dashOn;
  state.startArrowhead = start, state.endArrowhead = end;
  return 1;
}

}  // namespace lm::legacydoc
