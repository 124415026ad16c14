#include "export/drawing_hooks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "export/export_walk.h"
#include "export/record_inks.h"
#include "objects/arrowheads.h"
#include "sdk/byte_order.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {
namespace {

struct HookState {
  ExportWalk* walk = nullptr;
  DrawPortProcs* live = nullptr;
  std::unique_ptr<DrawPortProcs> saved;
  int32_t written = 0;
  // While a recorded line is handed on: the paths it is drawn as are not recorded again.
  bool quiet = false;
};
HookState& Hooks() {
  static HookState state;
  return state;
}

DrawState& State() { return *ModuleHostGlobals->hostContext->drawState; }

// What a simple record can hold: no transformation, nothing handed back.
bool Simple() {
  const DrawState& s = State();
  return s.transformed == 0 && s.passThrough == 0 && s.mode <= 25;
}

int16_t WholeOf(Fixed v) { return int16_t(std::clamp<int32_t>(v >> 16, -32768, 32767)); }

// What the port paints with: its own colour when solid; a pattern is the
// one of the object being drawn (the port keeps only its kind).
InkLook PortLook(int32_t kind, const ColorRecord& color, InkRef objectInk) {
  if (uint32_t(kind) == kInkSolid) {
    RGBColor16 rgb{};
    Host().GetColorRGB(&color, &rgb);
    return PlainLook(rgb);
  }
  if (uint32_t(kind) == kInkPattern && objectInk != kNoInk && Host().GetInkType(objectInk) == kInkPattern)
    return LookOfInk(objectInk);
  return {InkLook::kOther};
}

// A record of the shape's bounds with the port's pen, colours and the verb's paint.
ObjectRecord DrawnRecord(const FixedRect& box, uint8_t kind, int32_t verb) {
  const int16_t rect[4] = {WholeOf(box.top), WholeOf(box.left), WholeOf(box.bottom), WholeOf(box.right)};
  ObjectRecord r = NewExportRecord(rect, kind, Hooks().walk->layerNumber());
  const Fixed sides[4] = {box.left, box.top, box.right, box.bottom};
  for (int i = 0; i < 4; ++i) r.boundsFrac[i] = uint16_t(sides[i] & 0xFFFF);
  const DrawState& s = State();
  const InkLook pen = verb & kPathStroke ? PortLook(s.penInkKind, s.penColor, s.penInk) : InkLook{};
  const InkLook fill = verb & (kPathFill | kPathPenFill) ? PortLook(s.fillInkKind, s.fillColor, s.fillInk) : InkLook{};
  ApplyInkLooks(pen, fill, r);
  const auto split = [](Fixed v, uint8_t& whole, uint8_t& frac) {
    whole = uint8_t(std::clamp<int32_t>(v >> 16, 0, 255));
    frac = uint8_t((v >> 8) & 0xFF);
  };
  split(s.penWidth, r.penWidth, r.penWidthFrac);
  split(s.penHeight, r.penHeight, r.penHeightFrac);
  return r;
}

// The gradient or hatch ink an outline filled now is filled with: the fill
// the host set for the object being drawn (each member of a composite sets
// its own), when the port fills with that kind of ink; else none.
InkRef RecordedFill(int32_t verb) {
  const DrawState& s = State();
  if (!(verb & (kPathFill | kPathPenFill)) || s.fillInkOn == 0 || s.fillInk == kNoInk) return kNoInk;
  const uint32_t kind = uint32_t(s.fillInkKind);
  if ((kind != kInkObjectFill && kind != kInkHatch) || Host().GetInkType(s.fillInk) != kind) return kNoInk;
  return s.fillInk;
}

void Store(ObjectRecord& r, const std::vector<uint8_t>& data, int32_t verb) {
  const DrawState& s = State();
  if (r.kind != kStoredLine && s.dashOn && s.dash.count > 0) {
    r.dashNumber = Hooks().walk->AddDash(s.dash.count, s.dash.lengths);
    if (r.dashNumber != 0) r.flags |= kStoredDashed;
  }
  ExportWalk& walk = *Hooks().walk;
  const int32_t number = walk.recordCount();
  if (!walk.AppendObjectRecord(r, data.empty() ? nullptr : data.data(), uint32_t(data.size()))) return;
  ++Hooks().written;
  // The record's own fill, captured with it.
  walk.ExportFillInk(RecordedFill(verb), number);
}

std::vector<FixedPoint> Converted(const DoublePoint* points, int32_t count) {
  std::vector<FixedPoint> out(size_t(std::max(count, 0)));
  const DrawState& s = State();
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = {Fixed(points[i].v * 65536), Fixed(points[i].h * 65536)};
    // A transformed drawing arrives in the object's own coordinates, which
    // the port maps through the matrix: the record keeps where it lands.
    if (s.transformed) Host().TransformFixedPoint(&out[i], &s.objectMatrix);
  }
  return out;
}

FixedRect BoundsOfPoints(const std::vector<FixedPoint>& points) {
  FixedRect box{points[0].v, points[0].h, points[0].v, points[0].h};
  for (const FixedPoint& p : points) {
    box.top = std::min(box.top, p.v), box.left = std::min(box.left, p.h);
    box.bottom = std::max(box.bottom, p.v), box.right = std::max(box.right, p.h);
  }
  return box;
}

void WritePointRecord(uint8_t kind, int32_t verb, const std::vector<FixedPoint>& points) {
  if (points.empty()) return;
  ObjectRecord r = DrawnRecord(BoundsOfPoints(points), kind, verb);
  // A filled outline is a closed one (an open path is only stroked when read
  // back), as is one that comes back to its start.
  const bool returns = points.front().h == points.back().h && points.front().v == points.back().v;
  if ((verb & (kPathFill | kPathPenFill)) || (points.size() > 2 && returns)) r.flags |= kStoredClosed;
  std::vector<uint8_t> data(8 + 8 * points.size(), 0);
  StoreLE32(data.data() + 4, uint32_t(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    StoreLE32(data.data() + 8 + 8 * i, uint32_t(points[i].h));
    StoreLE32(data.data() + 12 + 8 * i, uint32_t(points[i].v));
  }
  Store(r, data, verb);
}

// Hands a drawing on to the host's port, its paths not recorded again when
// `quietly` (a recorded line; a gradient or hatch its owner draws inside a
// recorded outline, which the record's fill keeps).
template <typename Draw>
int32_t HandOn(bool quietly, Draw draw) {
  HookState& h = Hooks();
  const bool quiet = h.quiet;
  h.quiet = quiet || quietly;
  const int32_t result = draw();
  h.quiet = quiet;
  return result;
}

int32_t HookRect(int32_t verb, const FixedRect* rect) {
  if (Hooks().quiet || !Simple() || (verb & kVerbClip) || rect == nullptr) return Hooks().saved->DrawRect(verb, rect);
  ObjectRecord r = DrawnRecord(*rect, kStoredRect, verb);
  Store(r, {}, verb);
  return 0;
}

int32_t HookOval(int32_t verb, const FixedRect* rect) {
  if (Hooks().quiet || !Simple() || (verb & kVerbClip) || rect == nullptr) return Hooks().saved->DrawOval(verb, rect);
  ObjectRecord r = DrawnRecord(*rect, kStoredOval, verb);
  Store(r, {}, verb);
  return 0;
}

int32_t HookRoundRect(int32_t verb, const FixedRect* rect, Fixed width, Fixed height) {
  if (Hooks().quiet || !Simple() || (verb & kVerbClip) || rect == nullptr)
    return Hooks().saved->DrawRoundRect(verb, rect, width, height);
  ObjectRecord r = DrawnRecord(*rect, kStoredRoundRect, verb);
  r.param1 = WholeOf(width);
  r.param2 = WholeOf(height);
  Store(r, {}, verb);
  return 0;
}

int32_t HookArc(int32_t verb, const FixedRect* rect, Fixed start, Fixed arc) {
  if (Hooks().quiet || !Simple() || (verb & kVerbClip) || rect == nullptr)
    return Hooks().saved->DrawArc(verb, rect, start, arc);
  ObjectRecord r = DrawnRecord(*rect, kStoredArc, verb);
  r.param1 = Host().RoundFixedToShort((90 << 16) - start);
  r.param2 = Host().RoundFixedToShort(-arc);
  std::vector<uint8_t> data(48, 0);
  EncodeArrowhead(ArrowheadParams{}, data.data());
  const Fixed sides[4] = {rect->left, rect->top, rect->right, rect->bottom};
  for (int i = 0; i < 4; ++i) {
    StoreLE16(data.data() + 32 + 2 * i, uint16_t(WholeOf(sides[i])));
    StoreLE16(data.data() + 40 + 2 * i, uint16_t(sides[i] & 0xFFFF));
  }
  Store(r, data, verb);
  return 0;
}

int32_t HookLine(const FixedPoint* from, const FixedPoint* to) {
  if (!Hooks().quiet && from != nullptr && to != nullptr) {
    const FixedRect box{std::min(from->v, to->v), std::min(from->h, to->h), std::max(from->v, to->v),
                        std::max(from->h, to->h)};
    ObjectRecord r = DrawnRecord(box, kStoredLine, kPathStroke);
    // Which way the line runs: 1 upwards, 2 leftwards.
    r.param1 = int16_t((from->v > to->v ? 1 : 0) | (from->h > to->h ? 2 : 0));
    std::vector<uint8_t> data(46, 0);
    const Fixed ends[4] = {from->h, from->v, to->h, to->v};
    const Fixed sides[4] = {box.left, box.top, box.right, box.bottom};
    for (int i = 0; i < 4; ++i) {
      StoreLE16(data.data() + 2 * i, uint16_t(WholeOf(ends[i])));
      StoreLE16(data.data() + 8 + 2 * i, uint16_t(sides[i] & 0xFFFF));
    }
    EncodeArrowhead(ArrowheadParams{}, data.data() + 16);
    const DrawState& s = State();
    if (s.dashOn && s.dash.count > 0) {
      // A line keeps its dash with it.
      r.param2 = int16_t(r.param2 | kStoredLineDashed);
      const int32_t count = std::min(s.dash.count, 14);
      data.resize(46 + 2 + 4 * size_t(count));
      StoreLE16(data.data() + 46, uint16_t(count));
      for (int32_t i = 0; i < count; ++i) StoreLE32(data.data() + 48 + 4 * size_t(i), uint32_t(s.dash.lengths[i]));
    }
    Store(r, data, kPathStroke);
  }
  return HandOn(true, [&] { return Hooks().saved->DrawLine(from, to); });
}

// The stroke of a drawing handed back to the host is the host's to draw.
int32_t RecordedFlags(int32_t flags) { return State().mode > 25 ? flags & ~kPathStroke : flags; }

int32_t HookPolygonPaths(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  const int32_t recorded = RecordedFlags(flags);
  if (!Hooks().quiet && !(flags & kPathClip) && points != nullptr && counts != nullptr &&
      (recorded & (kPathStroke | kPathFill))) {
    size_t at = 0;
    for (int16_t s = 0; s < subpaths; ++s) {
      WritePointRecord(kStoredPolygon, recorded, Converted(points + at, counts[s]));
      at += size_t(std::max(counts[s], 0));
    }
  }
  return HandOn(RecordedFill(recorded) != kNoInk,
                [&] { return Hooks().saved->DrawPolygonPaths(flags, points, counts, subpaths); });
}

void AppendFlattened(const std::vector<FixedPoint>& curve, std::vector<FixedPoint>& out) {
  if (curve.empty()) return;
  out.push_back(curve[0]);
  for (size_t at = 0; at + 4 <= curve.size(); at += 4) {
    Host().FlattenCurveSegment(
        curve.data() + at, 1 << 16,
        [](Fixed h, Fixed v, void* data) {
          // The flattening callback's data is the list above.
          static_cast<std::vector<FixedPoint>*>(data)->push_back({v, h});
        },
        &out);
  }
}

void RecordBezierPaths(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  // Several filled subpaths of the even-odd rule are one polygon that goes
  // back to its first point between them; their outlines follow apart.
  const bool combine = (flags & (kPathFill | kPathPenFill)) && State().fillRule == 0 && subpaths > 1;
  std::vector<FixedPoint> combined;
  size_t at = 0;
  for (int16_t s = 0; s < subpaths; ++s) {
    const std::vector<FixedPoint> curve = Converted(points + at, counts[s]);
    at += size_t(std::max(counts[s], 0));
    if (!combine) {
      WritePointRecord(kStoredCurve, flags, curve);
      continue;
    }
    AppendFlattened(curve, combined);
    if (!combined.empty()) combined.push_back(combined.front());
  }
  if (!combine) return;
  WritePointRecord(kStoredPolygon, flags & (kPathFill | kPathPenFill), combined);
  if (flags & kPathStroke) RecordBezierPaths(kPathStroke, points, counts, subpaths);
}

int32_t HookBezierPaths(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  const int32_t recorded = RecordedFlags(flags);
  if (!Hooks().quiet && !(flags & kPathClip) && points != nullptr && counts != nullptr &&
      (recorded & (kPathStroke | kPathFill)))
    RecordBezierPaths(recorded, points, counts, subpaths);
  return HandOn(RecordedFill(recorded) != kNoInk,
                [&] { return Hooks().saved->DrawBezierPaths(flags, points, counts, subpaths); });
}

int32_t HookQuery(int32_t a, int32_t b) {
  if (State().answerByte != 0) return 1;
  return Hooks().saved->QueryDrawing != nullptr && Hooks().saved->QueryDrawing(a, b) != 0 ? 1 : 0;
}

int32_t HookPortQuery(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

}  // namespace

namespace {

void PutHooks(DrawPortProcs* port) {
  port->DrawPolygonPaths = &HookPolygonPaths;
  port->DrawBezierPaths = &HookBezierPaths;
  port->PortQuery = &HookPortQuery;
  port->DrawRect = &HookRect;
  port->DrawOval = &HookOval;
  port->DrawRoundRect = &HookRoundRect;
  port->DrawLine = &HookLine;
  port->DrawArc = &HookArc;
  port->QueryDrawing = &HookQuery;
}

}  // namespace

HooksPaused::HooksPaused() {
  HookState& h = Hooks();
  if (h.live == nullptr) return;
  paused_ = true;
  DrawPortProcs& port = *h.live;
  const DrawPortProcs& saved = *h.saved;
  port.DrawPolygonPaths = saved.DrawPolygonPaths;
  port.DrawBezierPaths = saved.DrawBezierPaths;
  port.PortQuery = saved.PortQuery;
  port.DrawRect = saved.DrawRect;
  port.DrawOval = saved.DrawOval;
  port.DrawRoundRect = saved.DrawRoundRect;
  port.DrawLine = saved.DrawLine;
  port.DrawArc = saved.DrawArc;
  port.QueryDrawing = saved.QueryDrawing;
}

HooksPaused::~HooksPaused() {
  if (paused_ && Hooks().live != nullptr) PutHooks(Hooks().live);
}

bool InstallExportHooks(ExportWalk& walk) {
  HookState& h = Hooks();
  if (h.live != nullptr) return true;
  DrawPortProcs* port = Host().BeginPortHooks();
  if (port == nullptr) return false;
  h.walk = &walk;
  h.live = port;
  h.saved = std::make_unique<DrawPortProcs>(*port);
  PutHooks(port);
  // The painting procedures are the host's own, whatever was in the port.
  if (const DrawPortProcs* standard = ModuleHostGlobals->standardDrawPort) {
    port->DrawPolyPath = standard->DrawPolyPath;
    port->DrawCurvePath = standard->DrawCurvePath;
  }
  return true;
}

void RemoveExportHooks() {
  HookState& h = Hooks();
  if (h.live == nullptr) return;
  Host().RestoreDrawProcs();
  h.live = nullptr;
  h.saved.reset();
  h.walk = nullptr;
}

int32_t DrawThroughHooks(ObjectRef object) {
  HookState& h = Hooks();
  if (h.live == nullptr) return 0;
  h.written = 0;
  Host().DrawObjectInPort(3, object);
  return h.written;
}

}  // namespace lm::legacydoc
