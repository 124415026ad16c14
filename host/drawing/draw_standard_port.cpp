// The host's standard port procedures. Primitives become shapes, shapes
// become one path call per paint (fill first, then stroke), and the path
// procedures paint into the current raster, if any. Every step calls through
// the live port, so a module that patched a later stage still receives what
// an earlier standard stage hands on.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "draw_arrowheads.h"
#include "draw_plugin_inks.h"
#include "host/draw_postscript.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/image_color.h"
#include "host/index_pixels.h"
#include "host/memory.h"
#include "host/memory_families.h"
#include "host/paint_records.h"
#include "host/render.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

DrawState& S() { return CurrentDrawing().state(); }
DrawPortProcs& P() { return CurrentDrawing().port(); }

DoublePoint ToDouble(const FixedPoint& p) { return {FixedToDouble(p.h), FixedToDouble(p.v)}; }

// Shape procedure flags for a primitive's verb.
int32_t VerbFlags(int32_t verb) { return verb & (kPathStroke | kPathFill | kPathPenFill | kPathClip); }

// --- port state

int32_t GetPortMode() { return S().mode; }
void SetPortMode(int32_t mode) { S().mode = mode; }
void GetPortScale(Fixed* x, Fixed* y) {
  RasterTarget* raster = CurrentDrawing().raster();
  if (x) *x = raster ? raster->scaleX : 0x10000;
  if (y) *y = raster ? raster->scaleY : 0x10000;
}
void SetPortScale(Fixed x, Fixed y) {
  if (RasterTarget* raster = CurrentDrawing().raster()) {
    raster->scaleX = x;
    raster->scaleY = y;
  }
}
void GetPortOrigin(FixedPoint* origin) {
  if (origin) *origin = CurrentDrawing().raster() ? CurrentDrawing().raster()->origin : FixedPoint{};
}
void SetPortOrigin(const FixedPoint* origin) {
  if (origin && CurrentDrawing().raster()) CurrentDrawing().raster()->origin = *origin;
}

// Pushed object matrices: the new one applies inside the current one.
std::vector<std::pair<uint8_t, Matrix>>& MatrixStack() {
  static std::vector<std::pair<uint8_t, Matrix>> stack;
  return stack;
}
int32_t PushPortMatrix(const Matrix* matrix) {
  DrawState& s = S();
  MatrixStack().emplace_back(s.transformed, s.objectMatrix);
  if (matrix == nullptr) return 0;
  if (s.transformed) {
    Matrix out;
    const double* a = matrix->m;
    const double* b = s.objectMatrix.m;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        out.m[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
    s.objectMatrix = out;
  } else {
    s.objectMatrix = *matrix;
  }
  s.transformed = 1;
  return 0;
}
int32_t PopPortMatrix() {
  if (MatrixStack().empty()) return -1;
  S().transformed = MatrixStack().back().first;
  S().objectMatrix = MatrixStack().back().second;
  MatrixStack().pop_back();
  return 0;
}
int32_t GetPortResolution() { return CurrentDrawing().context().resolution; }

// --- pen and inks

void ResetPen() {
  DrawState& s = S();
  s.penWidth = s.penHeight = 0x10000;
  s.penMode = kPenCopy;
  s.dashOn = 0;
  s.penJoin = 2;
  s.penCap = 2;
  s.miterLimit = 10 << 16;
  s.penAngle = 0;
}
void SetPenMode(int32_t mode) { S().penMode = mode; }
void SetPenSize(Fixed width, Fixed height) {
  S().penWidth = width;
  S().penHeight = height;
}
void SetPenAngle(Fixed radians) { S().penAngle = radians; }
void SetPenJoin(int32_t join) { S().penJoin = join; }
void SetPenCap(int32_t cap) { S().penCap = cap; }
void SetPenDash(const DashRecord* dash) {
  S().dashOn = dash != nullptr && dash->count > 0;
  if (dash) S().dash = *dash;
}
int32_t SetPortInk(uint32_t type, const void* data, int16_t& on, int32_t& kind, ColorRecord& color) {
  on = data != nullptr || type != kInkSolid ? 1 : 0;
  kind = static_cast<int32_t>(type);
  if (type == kInkSolid && data != nullptr) color = *static_cast<const ColorRecord*>(data);
  return 0;
}
// A pattern ink's data is a PatternInk; the port keeps a copy to paint with.
void KeepPattern(uint32_t type, const void* data, std::optional<PatternInk>& kept) {
  kept.reset();
  if (type != kInkPattern || data == nullptr) return;
  const BlockHeader* block = CurrentHost().memory().blocks().Find(data, MemKind::Block);
  if (block != nullptr && block->size < sizeof(PatternInk)) return;
  kept = ReadPatternInk(data, sizeof(PatternInk));
}
// The ink's name is kept beside it (a spot colour's plate is named after it)
// and, while the page's inks are gathered, the colour is noted.
void KeepInkName(uint32_t type, const void* data, const char* name, std::string& kept) {
  kept = name != nullptr ? name : "";
  if (type == kInkSolid && data != nullptr) NoteSeparationInk(*static_cast<const ColorRecord*>(data), kept);
}
int32_t SetPortPen(uint32_t type, const void* data, const char* name) {
  KeepPattern(type, data, CurrentDrawing().patterns().pen);
  KeepInkName(type, data, name, CurrentDrawing().patterns().penName);
  return SetPortInk(type, data, S().penInkOn, S().penInkKind, S().penColor);
}
int32_t SetPortFill(uint32_t type, const void* data, const char* name) {
  KeepPattern(type, data, CurrentDrawing().patterns().fill);
  KeepInkName(type, data, name, CurrentDrawing().patterns().fillName);
  return SetPortInk(type, data, S().fillInkOn, S().fillInkKind, S().fillColor);
}
// A colour set without a name is no named ink's.
void SetForeColor(const ColorRecord* color) {
  if (color == nullptr) return;
  S().penColor = *color;
  CurrentDrawing().patterns().penName.clear();
}
void SetBackColor(const ColorRecord* color, int32_t) {
  if (color == nullptr) return;
  S().fillColor = *color;
  CurrentDrawing().patterns().fillName.clear();
}
void GetPenLocation(FixedPoint* location) {
  if (location) *location = S().penLocation;
}
void SetPenLocation(Fixed h, Fixed v) { S().penLocation = {v, h}; }

// --- text settings

void SetTextFont(int16_t font) { S().font = font; }
void SetTextSize(Fixed size) { S().fontSize = size; }
void SetTextStyle(int32_t style) { S().textStyle = style; }
Fixed MeasureText(const char* text, int32_t length) {
  if (!CurrentDrawing().glyphOutlineSource() || text == nullptr || length <= 0) return 0;
  TextRun run{S().penLocation, std::string(text, static_cast<size_t>(length)), S().font, S().fontSize, S().textStyle};
  GlyphOutlines outlines;
  return CurrentDrawing().glyphOutlineSource()(run, outlines) ? outlines.advance : 0;
}

// --- primitives

// A line gets the drawing state's arrowheads, when it has any: the line is
// cut back under them and they are drawn at its ends.
int32_t DrawLine(const FixedPoint* from, const FixedPoint* to) {
  if (from == nullptr || to == nullptr) return -1;
  NoteXorLine(S().penMode, *from, *to);
  std::vector<DoublePoint> points = {ToDouble(*from), ToDouble(*to)};
  const StrokeArrowheads heads = ReadArrowheadBlocks(S().startArrowhead, S().endArrowhead);
  const std::optional<PathEnds> ends = heads.any() ? EndsOfPath(points, false) : std::nullopt;
  if (ends) TrimForArrowheads(heads, points, false);
  const int32_t count = 2;
  const int32_t result = P().DrawPolygonPaths(kPathStroke, points.data(), &count, 1);
  if (ends) DrawArrowheads(P(), heads, ends->start, ends->startAngle, ends->end, ends->endAngle);
  if (ends && heads.start) NoteXorArrowhead(S().penMode, *from);
  if (ends && heads.end) NoteXorArrowhead(S().penMode, *to);
  return result;
}
int32_t LineTo(const FixedPoint* to) {
  if (to == nullptr) return -1;
  const FixedPoint from = S().penLocation;
  S().penLocation = *to;
  return P().DrawLine(&from, to);
}
int32_t DrawRect(int32_t verb, const FixedRect* r) {
  if (r == nullptr) return -1;
  const double t = FixedToDouble(r->top), l = FixedToDouble(r->left), b = FixedToDouble(r->bottom),
               rt = FixedToDouble(r->right);
  const DoublePoint points[5] = {{l, t}, {rt, t}, {rt, b}, {l, b}, {l, t}};
  const int32_t count = 5;
  const FixedPoint corners[5] = {
      {r->top, r->left}, {r->top, r->right}, {r->bottom, r->right}, {r->bottom, r->left}, {r->top, r->left}};
  NoteXorPolyline(S().penMode, verb, corners, count);
  return P().DrawPolygonPaths(VerbFlags(verb), points, &count, 1);
}
using DoublePath = std::vector<DoublePoint>;

// The points of one polygon as the port draws it: one buffer kept for the
// next, so that a module drawing thousands of small polygons (the facets
// of a solid) allocates nothing per polygon. Empty on return; a polygon
// drawn while another is being drawn (a module's ink painting it) gets a
// buffer of its own.
class PathBufferLease {
 public:
  PathBufferLease() : path_(depth_++ == 0 ? &kept_ : &own_) { path_->clear(); }
  ~PathBufferLease() { --depth_; }
  DoublePath& path() { return *path_; }

 private:
  static inline thread_local DoublePath kept_;
  static inline thread_local int depth_ = 0;
  DoublePath own_;
  DoublePath* path_;
};

int32_t DrawPolygon(int32_t verb, const FixedPoint* points, int32_t count) {
  if (points == nullptr || count <= 0) return -1;
  NoteXorPolyline(S().penMode, verb, points, count);
  PathBufferLease lease;
  DoublePath& path = lease.path();
  for (int32_t i = 0; i < count; ++i) path.push_back(ToDouble(points[i]));
  return P().DrawPolygonPaths(VerbFlags(verb), path.data(), &count, 1);
}
int32_t DrawPolyPolygon(int32_t verb, const FixedPoint* points, const int32_t* counts, int32_t contours) {
  if (points == nullptr || counts == nullptr || contours <= 0 || contours > 32767) return -1;
  PathBufferLease lease;
  DoublePath& path = lease.path();
  for (int32_t c = 0; c < contours; ++c) {
    if (counts[c] < 0) return -1;
    for (int32_t i = 0; i < counts[c]; ++i) path.push_back(ToDouble(points[path.size()]));
  }
  return P().DrawPolygonPaths(VerbFlags(verb), path.data(), counts, static_cast<int16_t>(contours));
}

// Cubic segments of an elliptic arc from `start` to `start + sweep` radians
// (y down), four points a segment, appended to `out`.
void AppendArc(std::vector<DoublePoint>& out, double cx, double cy, double rx, double ry, double start, double sweep) {
  const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
  const double step = sweep / segments;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < segments; ++i) {
    const double a0 = start + i * step, a1 = a0 + step;
    const double x0 = std::cos(a0), y0 = std::sin(a0), x1 = std::cos(a1), y1 = std::sin(a1);
    out.push_back({cx + rx * x0, cy + ry * y0});
    out.push_back({cx + rx * (x0 - k * y0), cy + ry * (y0 + k * x0)});
    out.push_back({cx + rx * (x1 + k * y1), cy + ry * (y1 - k * x1)});
    out.push_back({cx + rx * x1, cy + ry * y1});
  }
}
void AppendLine(std::vector<DoublePoint>& out, DoublePoint a, DoublePoint b) {
  out.insert(
      out.end(),
      {a, {a.h + (b.h - a.h) / 3, a.v + (b.v - a.v) / 3}, {a.h + 2 * (b.h - a.h) / 3, a.v + 2 * (b.v - a.v) / 3}, b});
}

int32_t DrawOval(int32_t verb, const FixedRect* r) {
  if (r == nullptr) return -1;
  const double t = FixedToDouble(r->top), l = FixedToDouble(r->left), b = FixedToDouble(r->bottom),
               rt = FixedToDouble(r->right);
  std::vector<DoublePoint> path;
  AppendArc(path, (l + rt) / 2, (t + b) / 2, (rt - l) / 2, (b - t) / 2, 0, 2 * M_PI);
  const int32_t count = static_cast<int32_t>(path.size());
  return P().DrawBezierPaths(VerbFlags(verb), path.data(), &count, 1);
}
int32_t DrawRoundRect(int32_t verb, const FixedRect* r, Fixed cornerWidth, Fixed cornerHeight) {
  if (r == nullptr) return -1;
  const double t = FixedToDouble(r->top), l = FixedToDouble(r->left), b = FixedToDouble(r->bottom),
               rt = FixedToDouble(r->right);
  const double rx = std::min(std::fabs(FixedToDouble(cornerWidth)) / 2, (rt - l) / 2);
  const double ry = std::min(std::fabs(FixedToDouble(cornerHeight)) / 2, (b - t) / 2);
  std::vector<DoublePoint> path;
  AppendLine(path, {l + rx, t}, {rt - rx, t});
  AppendArc(path, rt - rx, t + ry, rx, ry, -M_PI / 2, M_PI / 2);
  AppendLine(path, {rt, t + ry}, {rt, b - ry});
  AppendArc(path, rt - rx, b - ry, rx, ry, 0, M_PI / 2);
  AppendLine(path, {rt - rx, b}, {l + rx, b});
  AppendArc(path, l + rx, b - ry, rx, ry, M_PI / 2, M_PI / 2);
  AppendLine(path, {l, b - ry}, {l, t + ry});
  AppendArc(path, l + rx, t + ry, rx, ry, M_PI, M_PI / 2);
  const int32_t count = static_cast<int32_t>(path.size());
  return P().DrawBezierPaths(VerbFlags(verb), path.data(), &count, 1);
}
// The fill is the pie (the centre included); the frame is the open arc.
int32_t DrawArc(int32_t verb, const FixedRect* r, Fixed startAngle, Fixed arcAngle) {
  if (r == nullptr) return -1;
  const double t = FixedToDouble(r->top), l = FixedToDouble(r->left), b = FixedToDouble(r->bottom),
               rt = FixedToDouble(r->right);
  const double cx = (l + rt) / 2, cy = (t + b) / 2;
  // Clockwise from 12 o'clock, with y growing downwards.
  const double start = (FixedToDouble(startAngle) - 90) * M_PI / 180, sweep = FixedToDouble(arcAngle) * M_PI / 180;
  std::vector<DoublePoint> arc;
  AppendArc(arc, cx, cy, (rt - l) / 2, (b - t) / 2, start, sweep);
  int32_t result = 0;
  if (verb & (kPathFill | kPathPenFill | kPathClip)) {
    std::vector<DoublePoint> pie;
    AppendLine(pie, {cx, cy}, arc.front());
    pie.insert(pie.end(), arc.begin(), arc.end());
    AppendLine(pie, arc.back(), {cx, cy});
    const int32_t count = static_cast<int32_t>(pie.size());
    result = P().DrawBezierPaths(verb & (kPathFill | kPathPenFill | kPathClip), pie.data(), &count, 1);
  }
  if (verb & kVerbFrame) {
    const int32_t count = static_cast<int32_t>(arc.size());
    const int32_t r2 = P().DrawBezierPaths(kPathStroke, arc.data(), &count, 1);
    if (result == 0) result = r2;
    // An arc a module draws gets the drawing state's arrowheads, as a line does.
    DrawArcEndArrowheads(P(), ReadArrowheadBlocks(S().startArrowhead, S().endArrowhead), *r, startAngle, arcAngle);
  }
  return result;
}

// --- shapes and paths

int32_t SplitShape(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t n,
                   int32_t (*DrawPortProcs::*path)(int32_t, const DoublePoint*, const int32_t*, int16_t)) {
  if (points == nullptr || counts == nullptr || n <= 0) return 0;
  int32_t result = 0;
  auto call = [&](int32_t f) {
    const int32_t r = (P().*path)(f, points, counts, n);
    if (result == 0) result = r;
  };
  if (flags & kPathClip) call(flags & (kPathClip | kPathStroke | kPathFill | kPathPenFill));
  if (!(flags & kPathClip) && (flags & (kPathFill | kPathPenFill))) call(flags & (kPathFill | kPathPenFill));
  if (!(flags & kPathClip) && (flags & kPathStroke) &&
      !DrawStrokeAsOutline(points, counts, n, path == &DrawPortProcs::DrawCurvePath))
    call(kPathStroke);
  return result;
}
int32_t DrawPolygonPaths(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t n) {
  return SplitShape(flags, points, counts, n, &DrawPortProcs::DrawPolyPath);
}
int32_t DrawBezierPaths(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t n) {
  return SplitShape(flags, points, counts, n, &DrawPortProcs::DrawCurvePath);
}
// Fills in inks and strokes that modules own go to their owners first.
int32_t DrawPolyPath(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t n) {
  flags = DrawOwnedPaint(flags, points, counts, n, false);
  if (RasterTarget* raster = CurrentDrawing().raster(); raster && flags)
    raster->PaintPath(S(), points, counts, n, false, flags, &CurrentDrawing().patterns());
  return 0;
}
int32_t DrawCurvePath(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t n) {
  flags = DrawOwnedPaint(flags, points, counts, n, true);
  if (RasterTarget* raster = CurrentDrawing().raster(); raster && flags)
    raster->PaintPath(S(), points, counts, n, true, flags, &CurrentDrawing().patterns());
  return 0;
}

// --- clips

int32_t SavePortState() { return CurrentDrawing().raster() ? CurrentDrawing().raster()->Save() : 0; }
int32_t ClipPortState() {
  if (CurrentDrawing().raster()) CurrentDrawing().raster()->EndClip();
  return 0;
}
int32_t RestorePortState(int32_t state) {
  if (CurrentDrawing().raster()) CurrentDrawing().raster()->Restore(state);
  return 0;
}
int32_t DrawExtra(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

// --- text

int32_t BeginTextObject() { return 0; }
int32_t EndTextObject() { return 0; }
int32_t SetTextRunStyle(const void*, const void*) { return 0; }
int32_t TextSetup(int32_t font, int16_t size, uint8_t style, int32_t resolution) {
  S().font = static_cast<int16_t>(font);
  S().fontSize = static_cast<Fixed>(size) << 16;
  S().textStyle = style;
  if (resolution > 0) CurrentDrawing().context().resolution = resolution;
  return 0;
}
// A plain fill of a run on a raster that fits glyphs to its device, through
// the standard path procedures (no module patched them), is drawn as glyph
// bitmaps; false leaves the run to its outlines.
bool PaintFittedRun(int32_t paint, GlyphOutlines& outlines, double ph, double pv) {
  RasterTarget* raster = CurrentDrawing().raster();
  if (raster == nullptr || !raster->deviceFitting() || paint != kPathFill || outlines.face == nullptr ||
      P().DrawBezierPaths != &DrawBezierPaths || P().DrawCurvePath != &DrawCurvePath || FillOwnedByModule(S()))
    return false;
  for (PlacedGlyph& g : outlines.glyphs) g.pen = {g.pen.h + ph, g.pen.v + pv};
  return raster->PaintFittedGlyphs(S(), outlines.face, outlines.size, outlines.glyphs,
                                   CurrentDrawing().patterns().fillName);
}
// Re-enterable: the glyphs go back through the live port's shape procedure,
// so a module that patched it receives the outlines.
int32_t DrawTextRun(void*, int16_t h, int16_t v, const char* text, int32_t length, Fixed advance, int32_t,
                    int32_t flags) {
  if (text == nullptr || length <= 0 || flags == 0) return 0;
  DrawState& s = S();
  if (h != 0 || v != 0) s.penLocation = {static_cast<Fixed>(v) << 16, static_cast<Fixed>(h) << 16};
  NoteXorText(s.penMode, text, length, s.penLocation, s.fontSize);
  TextRun run = CurrentDrawing().currentRun() ? *CurrentDrawing().currentRun() : TextRun{};
  run.pen = s.penLocation;
  run.text.assign(text, static_cast<size_t>(length));
  run.font = s.font;
  run.size = s.fontSize;
  run.style = s.textStyle;
  GlyphOutlines outlines;
  if (CurrentDrawing().glyphOutlineSource() && P().QueryDrawing(0, 0) != 0 &&
      CurrentDrawing().glyphOutlineSource()(run, outlines) && !outlines.counts.empty()) {
    const double ph = FixedToDouble(run.pen.h), pv = FixedToDouble(run.pen.v);
    const int32_t paint = flags & (kPathFill | kPathPenFill | kPathStroke | kPathClip);
    if (PaintFittedRun(paint, outlines, ph, pv)) {
      if (advance == 0) advance = outlines.advance;
      s.penLocation.h += advance;
      return 0;
    }
    for (DoublePoint& p : outlines.points) p = {p.h + ph, p.v + pv};
    // The subpath count is 16-bit: a very long run goes out in parts.
    size_t point = 0;
    for (size_t first = 0; first < outlines.counts.size(); first += 32767) {
      const size_t n = std::min<size_t>(32767, outlines.counts.size() - first);
      P().DrawBezierPaths(paint, outlines.points.data() + point, outlines.counts.data() + first,
                          static_cast<int16_t>(n));
      for (size_t i = first; i < first + n; ++i) point += static_cast<size_t>(outlines.counts[i]);
    }
    if (advance == 0) advance = outlines.advance;
  }
  s.penLocation.h += advance;
  return 0;
}
int32_t DrawTextLine(int16_t, int32_t, int32_t, const TextLineRecord*, int32_t) { return 0; }
int32_t ApplyTextColors(const ColorRecord* pen, const ColorRecord* fill) {
  if (pen) S().penColor = *pen;
  if (fill) S().fillColor = *fill;
  return 0;
}

// Inks that are not solid colours need nothing here: the path procedures
// hand plug-in fills to their owners.
int32_t ApplyFillInk(InkRef) { return 0; }
int32_t ApplyPenInk(InkRef) { return 0; }

// --- queries: the host draws every figure itself (the raster needs paths)

// Every picture is played and measured.
int16_t PictureHook() { return 1; }
int32_t QueryDrawing(int32_t, int32_t) { return 1; }
int32_t StrokeQuery(int32_t) { return 0; }
int32_t StateQuery() { return S().flatness != 0 ? 1 : 0; }
int32_t PortQuery(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t ModeQuery(int32_t) { return 0; }
// The raster draws the transparency through a mask picture of its own.
int32_t TransparencyStep(int32_t) { return 0; }
int32_t SetCaptureKind(int32_t kind) {
  const int32_t previous = CurrentDrawing().captureKind();
  CurrentDrawing().SetCaptureKind(kind);
  return previous;
}
int32_t GetCaptureKind() { return CurrentDrawing().captureKind(); }

// --- images

int32_t DrawPixmap(const PixelMapRecord* image, int32_t, int32_t v, int32_t h, const uint8_t* table,
                   const PixelMapRecord* mask, int16_t) {
  RasterTarget* raster = CurrentDrawing().raster();
  if (image == nullptr || image->baseAddr == nullptr) return -1;
  if (raster == nullptr) return 0;
  const int32_t rows = image->bottom - image->top, columns = image->right - image->left;
  if (rows <= 0 || columns <= 0) return -1;
  // PostScript output carries the image's own samples where it can.
  PostScriptPage* postScript = CurrentDrawing().postScript();
  if (postScript != nullptr &&
      postScript->Image(*image, static_cast<Fixed>(v) << 16, static_cast<Fixed>(h) << 16, mask))
    return 0;
  const std::vector<uint8_t> rgba = PixelMapToRgba(*image, table, mask);
  raster->PaintImage(S(), rgba, columns, rows, static_cast<Fixed>(v) << 16, static_cast<Fixed>(h) << 16, 1.0);
  return 0;
}

// The one row drawn over the image's height. A hook on DrawPixmap (a
// capture, a module's mask copy) and PostScript output take the whole map,
// as they would have been handed it; the raster takes the row's pixels
// once, made into the image's rows as it lays them.
int32_t DrawPixmapRows(const PixelMapRecord* image, int32_t v, int32_t h, const uint8_t* table, int16_t mode) {
  if (image == nullptr || image->baseAddr == nullptr) return -1;
  const int32_t rows = image->bottom - image->top;
  if (rows <= 0 || image->right <= image->left || image->rowBytes <= 0) return -1;
  const auto drawPixmap = CurrentDrawing().port().DrawPixmap;
  if (drawPixmap != &DrawPixmap || CurrentDrawing().postScript() != nullptr) {
    const size_t rowBytes = size_t(image->rowBytes);
    std::vector<uint8_t> whole(rowBytes * size_t(rows));
    for (int32_t y = 0; y < rows; ++y) std::memcpy(whole.data() + size_t(y) * rowBytes, image->baseAddr, rowBytes);
    PixelMapRecord map = *image;
    map.baseAddr = whole.data();
    return drawPixmap(&map, 0, v, h, table, nullptr, mode);
  }
  RasterTarget* raster = CurrentDrawing().raster();
  if (raster == nullptr) return 0;
  PixelMapRecord row = *image;
  row.bottom = row.top + 1;
  raster->PaintRepeatedRow(S(), PixelMapToRgba(row, table, nullptr), image->right - image->left, rows,
                           static_cast<Fixed>(v) << 16, static_cast<Fixed>(h) << 16);
  return 0;
}

}  // namespace

std::vector<uint8_t> PixelMapToRgba(const PixelMapRecord& image, const uint8_t* table, const PixelMapRecord* mask) {
  const int32_t rows = image.bottom - image.top, columns = image.right - image.left;
  if (rows <= 0 || columns <= 0 || image.baseAddr == nullptr) return {};
  std::vector<uint8_t> rgba(static_cast<size_t>(rows) * columns * 4, 255);
  if (image.mode == kModeIndexed && image.pixelStep == 1) {
    // Through a table of words, a row at a time; the mask's alpha after.
    uint32_t words[256];
    IndexTableRgbaWords(table, 255, words);
    IndexRowsToWords(image.baseAddr, image.rowBytes, columns, rows, words, rgba.data(), ptrdiff_t(columns) * 4);
    if (mask != nullptr && mask->baseAddr != nullptr) {
      for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* alpha = mask->baseAddr + static_cast<ptrdiff_t>(y) * mask->rowBytes;
        uint8_t* out = &rgba[static_cast<size_t>(y) * columns * 4 + 3];
        for (int32_t x = 0; x < columns; ++x) out[size_t(x) * 4] = alpha[static_cast<ptrdiff_t>(x) * mask->pixelStep];
      }
    }
    return rgba;
  }
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      const uint8_t* p =
          image.baseAddr + static_cast<ptrdiff_t>(y) * image.rowBytes + static_cast<ptrdiff_t>(x) * image.pixelStep;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * columns + x) * 4];
      switch (image.mode) {
        case kModeRGB:
          out[0] = p[0];
          out[1] = p[image.planeStep];
          out[2] = p[2 * image.planeStep];
          break;
        case kModeCMYK: {  // the host's one conversion of inks to colours
          const uint8_t inks[4] = {p[0], p[image.planeStep], p[2 * image.planeStep], p[3 * image.planeStep]};
          CmykToRgb(inks, out);
          break;
        }
        case kModeLab: {
          const uint8_t lab[3] = {p[0], p[image.planeStep], p[2 * image.planeStep]};
          LabToRgb(lab, out);
          break;
        }
        case kModeIndexed:
          for (int c = 0; c < 3; ++c) out[c] = table ? table[c * 256 + p[0]] : p[0];
          break;
        case kModeBitmap: {
          const uint8_t* row = image.baseAddr + static_cast<ptrdiff_t>(y) * image.rowBytes;
          const bool black = (row[x / 8] >> (7 - x % 8)) & 1;
          out[0] = out[1] = out[2] = black ? 0 : 255;
          break;
        }
        default: out[0] = out[1] = out[2] = p[0]; break;
      }
      if (mask != nullptr && mask->baseAddr != nullptr) {
        out[3] =
            mask->baseAddr[static_cast<ptrdiff_t>(y) * mask->rowBytes + static_cast<ptrdiff_t>(x) * mask->pixelStep];
      }
    }
  }
  return rgba;
}

void FillStandardDrawPort(DrawPortProcs& port) {
#define LM_FILL(name, offset, result, args) port.name = &name;
#define LM_FILL_ALIAS(name, alias, offset, result, args) port.name = &name;
  LM_DRAW_PORT_PROCS(LM_FILL, LM_FILL_ALIAS)
#undef LM_FILL
#undef LM_FILL_ALIAS
}

}  // namespace lm::host
