// The pixel renderer of gradient fills, its editor previews and ramp strip.
//
// A render works in the view's pixels over the rendered rectangle: the
// area's pixels cut to the port's target area (the viewed page), so that a
// large object at a high zoom costs what the view shows, never more than
// kMaxRenderPixels. The gradient's frame keeps its place: rasterizers work
// from the frame's offset into the rendered rectangle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "drawing_context.h"
#include "gradient_raster.h"
#include "gradient_state.h"
#include "ink_data.h"
#include "outline_clip.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "view_mapping.h"

namespace lm::gradient {
namespace {

PixelRect ViewRectOf(const FixedRect& document) {
  Rect16 view{};
  Host().DocRectToViewRect(&document, &view);
  return {view.left, view.top, view.right, view.bottom};
}

// Mirrors the points for a mirroring view, and orders those of box kinds.
void PreparePoints(GradientInkHeader& h, int32_t kind) {
  const ModuleState& state = State();
  if (state.flipHorizontal) h.startPoint.h = kFixedOne - h.startPoint.h, h.endPoint.h = kFixedOne - h.endPoint.h;
  if (state.flipVertical) h.startPoint.v = kFixedOne - h.startPoint.v, h.endPoint.v = kFixedOne - h.endPoint.v;
  if (kind > kGradientDirectional && kind != kGradientSpiral) {
    if (h.startPoint.h > h.endPoint.h) std::swap(h.startPoint.h, h.endPoint.h);
    if (h.startPoint.v > h.endPoint.v) std::swap(h.startPoint.v, h.endPoint.v);
  }
}

PixelMapRecord MapRecord(const PixelRect& r, int32_t mode, const uint8_t* bytes) {
  const int32_t width = r.right - r.left, height = r.bottom - r.top;
  const int32_t step = mode == kModeRGB ? 3 : 1;
  const int32_t plane = mode == kModeRGB ? 1 : mode == kModeGray ? width * height : 1;
  return {1, r.top, r.left, r.bottom, r.right, mode, width * step, step, plane, bytes, {}};
}

int32_t DrawMap(const PixelRect& r, const PixelMapRecord& map, const uint8_t* table, const PixelMapRecord* mask) {
  return DrawPixelMapAt(r, map.mode, map.baseAddr, table, mask ? mask->baseAddr : nullptr);
}

// The rectangle's top left on the page, in points, where the port lays a map.
std::pair<int32_t, int32_t> PagePointOf(const PixelRect& r) {
  const ViewMapping view = CurrentViewMapping();
  return {int32_t(std::lround(view.ToPointV(r.top))), int32_t(std::lround(view.ToPointH(r.left)))};
}

// `row` (one byte a pixel) laid on every row of the rectangle by a port
// that has DrawPixmapRows.
int32_t DrawRepeatedRow(const PixelRect& r, int32_t mode, const uint8_t* row, const uint8_t* table) {
  const auto [v, h] = PagePointOf(r);
  const PixelMapRecord map = MapRecord(r, mode, row);
  return CurrentPort()->DrawPixmapRows(&map, v, h, table, int16_t(mode));
}

// A 5-pixel (or `square`) checkerboard of white and mid grey behind
// transparent stops, drawn through entries 255 and 0 of the table.
void DrawCheckerboard(const PixelRect& r, int32_t square, const uint8_t* table) {
  const int32_t width = r.right - r.left, height = r.bottom - r.top;
  std::vector<uint8_t> board(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      board[size_t(y) * size_t(width) + size_t(x)] = ((x / square) % 2) == ((y / square) % 2) ? 255 : 0;
    }
  }
  DrawMap(r, MapRecord(r, kModeIndexed, board.data()), table, nullptr);
}

// Entries 0 and 255 show the checkerboard; the gradient's own ends move to 1 and 254.
void MakeRoomForCheckerboard(std::span<uint8_t> indices, uint8_t* table) {
  for (uint8_t& b : indices) b = b == 0 ? 1 : b == 255 ? 254 : b;
  for (int plane = 0; plane < 3; ++plane) table[plane * 256] = 255, table[plane * 256 + 255] = 127;
}

bool WritesEveryPixel(int32_t kind) {
  return kind == kGradientRadial || kind == kGradientDirectional || kind == kGradientSpiral;
}

struct PixelRenderRequest {
  const GradientInk& ink;
  FixedRect area;
  FixedRect frame;
  const DrawFillRecord* fill;
  const GradientSteps& steps;
  int32_t kind;
  bool checkerboard;  // previews show transparency over a checkerboard
};

int32_t Render(const PixelRenderRequest& request) {
  GradientInk ink = request.ink;  // the drawing's copy: the caller's points stay as they are
  PreparePoints(ink.header, request.kind);
  ResetPixelOrigin();
  PixelRect view{};
  if (const int32_t cut = RenderedRect(request.area, view)) return cut > 0 ? 0 : cut;
  const FixedRect frameDoc{request.frame.top + request.area.top, request.frame.left + request.area.left,
                           request.frame.bottom + request.area.top, request.frame.right + request.area.left};
  const PixelRect frame = ViewRectOf(frameDoc);
  const int64_t width = view.right - view.left, height = view.bottom - view.top;
  const bool transparent = HasTransparentStops(ink);
  RenderContext context{&ink,         request.area,           view, frame, {nullptr, int32_t(width), int32_t(height)},
                        request.fill, request.steps.stepCount};
  // Rows that are all alike are stored once where the port draws a row
  // repeated: a wide ramp then costs the port's pixels, not an index map.
  const DrawPortProcs* port = CurrentPort();
  const bool oneRow = request.kind == kGradientDirectional && !transparent && port != nullptr &&
                      port->DrawPixmapRows != nullptr && DirectionalRowsRepeat(context);
  const size_t count = size_t(width * (oneRow ? 1 : height));
  // The rules that give every pixel its step need no cleared buffer.
  const std::unique_ptr<uint8_t[]> indexBytes(new uint8_t[count]);
  const std::span<uint8_t> indices(indexBytes.get(), count);
  if (!WritesEveryPixel(request.kind)) std::memset(indices.data(), 0, count);
  context.buffer.pixels = indices.data();
  if (oneRow) context.buffer.height = 1;
  std::vector<uint8_t> opacity;
  const Rasterizer rasterize = RasterizerOf(request.kind);
  if (rasterize != nullptr) {
    if (const int32_t error = rasterize(context)) return error;
    if (transparent) {
      const GradientInk opacityInk = MakeOpacityGradient(ink, false, true);
      opacity.assign(count, 0);
      RenderContext pass = context;
      pass.ink = &opacityInk;
      pass.buffer.pixels = opacity.data();
      if (const int32_t error = rasterize(pass)) return error;
      ApplyOpacityMap(opacityInk, opacity.data(), int64_t(count));
    }
  }
  if (RedrawInterrupted()) return 0;
  const OutlineClip clip(CurrentPort(), request.fill);
  const GradientSteps& steps = request.steps;
  if ((ink.header.flags & kGradientGreyTable) != 0) {
    std::vector<uint8_t> grey = steps.greyTable;
    if (grey.size() < kGradientGreyTableSize) {
      grey.assign(kGradientGreyTableSize, 0);
      FillGreyTable(steps, grey.data());
    }
    for (uint8_t& b : indices) b = grey[b];
    if (oneRow) return DrawRepeatedRow(view, kModeGray, indices.data(), nullptr);
    return DrawMap(view, MapRecord(view, kModeGray, indices.data()), nullptr, nullptr);
  }
  // The step table's own table is never changed: the render works on a copy.
  std::vector<uint8_t> table = steps.rgbTable;
  if (table.size() < kGradientColorTableSize) {
    table.assign(kGradientColorTableSize, 0);
    FillRgbTable(steps, table.data());
  }
  if (oneRow) return DrawRepeatedRow(view, kModeIndexed, indices.data(), table.data());
  const PixelMapRecord map = MapRecord(view, kModeIndexed, indices.data());
  if (!transparent) return DrawMap(view, map, table.data(), nullptr);
  if (request.checkerboard) {
    MakeRoomForCheckerboard(indices, table.data());
    DrawCheckerboard(view, 5, table.data());
  }
  const PixelMapRecord mask = MapRecord(view, kModeGray, opacity.data());
  return DrawMap(view, map, table.data(), &mask);
}

// The port's target area in the pixels the render works in: the area's own
// coordinates, which the port takes through the drawing's matrices. Under a
// matrix that is the box of the target's corners taken back through it.
Rect16 TargetInAreaPixels() {
  Rect16 target{};
  Host().GetViewRect(&target);
  const DrawState* state = CurrentDrawState();
  if (state == nullptr || (!state->transformed && !state->viewTransformed)) return target;
  // The port applies the object's matrix, then the view's: back in the
  // opposite order.
  Matrix inverseView = kIdentityMatrix, inverseObject = kIdentityMatrix;
  if ((state->viewTransformed && !InvertAffineMatrix(state->viewMatrix, inverseView)) ||
      (state->transformed && !InvertAffineMatrix(state->objectMatrix, inverseObject)))
    return {};  // a flat matrix: no cut, the pixel cap still bounds the render
  auto apply = [](const Matrix& matrix, double& h, double& v) {
    const double* m = matrix.m;
    const double x = h * m[0] + v * m[3] + m[6], y = h * m[1] + v * m[4] + m[7];
    h = x, v = y;
  };
  FixedRect document{};
  Host().ViewRectToDocRect(&target, &document);
  const double top = FixedToDouble(document.top), left = FixedToDouble(document.left);
  const double bottom = FixedToDouble(document.bottom), right = FixedToDouble(document.right);
  double minH = 1e300, minV = 1e300, maxH = -1e300, maxV = -1e300;
  for (auto [h, v] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}}) {
    apply(inverseView, h, v), apply(inverseObject, h, v);
    minH = std::min(minH, h), maxH = std::max(maxH, h), minV = std::min(minV, v), maxV = std::max(maxV, v);
  }
  const FixedRect back{DoubleToFixed(minV), DoubleToFixed(minH), DoubleToFixed(maxV), DoubleToFixed(maxH)};
  Rect16 pixels{};
  Host().DocRectToViewRect(&back, &pixels);
  return pixels;
}

}  // namespace

int32_t RenderedRect(const FixedRect& area, PixelRect& view) {
  view = ViewRectOf(area);
  const Rect16 target = TargetInAreaPixels();
  if (target.right > target.left && target.bottom > target.top) {
    view.left = std::max<int32_t>(view.left, target.left), view.top = std::max<int32_t>(view.top, target.top);
    view.right = std::min<int32_t>(view.right, target.right),
    view.bottom = std::min<int32_t>(view.bottom, target.bottom);
  }
  const int64_t width = int64_t(view.right) - view.left, height = int64_t(view.bottom) - view.top;
  if (width < 1 || height < 1) return 1;
  return width * height > kMaxRenderPixels ? kRenderTooLarge : 0;
}

int32_t DrawPixelMapAt(const PixelRect& r, int32_t mode, const uint8_t* bytes, const uint8_t* table,
                       const uint8_t* mask) {
  const DrawPortProcs* port = CurrentPort();
  if (port == nullptr) return 0;
  const auto [v, h] = PagePointOf(r);
  const PixelMapRecord map = MapRecord(r, mode, bytes);
  const PixelMapRecord maskMap = MapRecord(r, kModeGray, mask);
  return port->DrawPixmap(&map, 0, v, h, table, mask ? &maskMap : nullptr, int16_t(mode));
}

ViewMapping CurrentViewMapping() {
  const Rect16 probe{0, 0, 1000, 1000};
  FixedRect document{};
  Host().ViewRectToDocRect(&probe, &document);
  ViewMapping mapping;
  mapping.originV = FixedToDouble(document.top), mapping.originH = FixedToDouble(document.left);
  const double span = FixedToDouble(document.right - document.left);
  mapping.scale = span > 0 ? 1000.0 / span : 1.0;
  return mapping;
}

void ApplyOpacityMap(const GradientInk& opacityInk, uint8_t* bytes, int64_t count) {
  int32_t map[257]{};
  const std::vector<GradientStop>& stops = opacityInk.stops;
  auto level = [](const GradientStop& s) { return (s.color.flags & kStopTransparent) ? 0 : 255; };
  int32_t previous = 0;
  for (size_t k = 1; k < stops.size(); ++k) {
    const int32_t j = std::clamp(stops[k].position * 256 / 100, 0, 256);
    const int32_t a = level(stops[k - 1]), b = level(stops[k]);
    for (int32_t e = previous; e <= j; ++e) {
      if (a == b) {
        if (e < j) map[e] = a;
        continue;
      }
      const float t = j > previous ? float(e - previous) / float(j - previous) : 1.0f;
      map[e] = std::clamp(LerpByFraction(a * 256, b * 256, t) >> 8, 0, 255);
    }
    previous = j;
  }
  for (int64_t i = 0; i < count; ++i) bytes[i] = uint8_t(map[bytes[i]]);
}

int32_t RenderGradientPixels(const DrawerArguments& a) {
  const DrawState* state = CurrentDrawState();
  const bool whole = state != nullptr && state->mode == -999;
  const int32_t result = Render({a.ink, a.fill.area, a.frame, &a.fill, a.steps, a.ink.header.kind, whole});
  ResetPixelOrigin();
  return result;
}

int32_t RenderGradientPreview(const Rect16& viewRect, const GradientInk& ink, const GradientSteps& steps) {
  FixedRect area{};
  Host().ViewRectToDocRect(&viewRect, &area);
  GradientInk copy = ink;
  copy.header.flags &= ~uint32_t(kGradientEditorPoints);
  const int32_t kind = ink.header.kind == kGradientShape ? kGradientRectangular : ink.header.kind;
  const FixedRect frame{0, 0, area.bottom - area.top, area.right - area.left};
  const int32_t result = Render({copy, area, frame, nullptr, steps, kind, true});
  ResetPixelOrigin();
  return result;
}

int32_t DrawRampStrip(const Rect16& rect, const GradientInk& ink, const uint8_t* source) {
  const int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width < 1 || height < 1) return 0;
  // The caller's table (often the step table's own) stays as it is.
  std::vector<uint8_t> table(source, source + kGradientColorTableSize);
  std::vector<uint8_t> ramp(size_t(width) * size_t(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) ramp[size_t(y) * size_t(width) + size_t(x)] = uint8_t(x * 256 / width);
  }
  const PixelRect r{rect.left, rect.top, rect.right, rect.bottom};
  const PixelMapRecord map = MapRecord(r, kModeIndexed, ramp.data());
  if (!HasTransparentStops(ink)) return DrawMap(r, map, table.data(), nullptr);
  MakeRoomForCheckerboard(ramp, table.data());
  DrawCheckerboard(r, 3, table.data());
  std::vector<uint8_t> row(size_t(width), 0);
  for (size_t k = 1; k < ink.stops.size(); ++k) {
    const int32_t from = std::clamp(ink.stops[k - 1].position * width / 100, 0, width);
    const int32_t to = std::clamp(ink.stops[k].position * width / 100, 0, width);
    const int32_t a = (ink.stops[k - 1].color.flags & kStopTransparent) ? 0 : 255;
    const int32_t b = (ink.stops[k].color.flags & kStopTransparent) ? 0 : 255;
    for (int32_t x = from; x < to; ++x) row[size_t(x)] = uint8_t(a + (b - a) * (x - from) / std::max(to - from, 1));
  }
  std::vector<uint8_t> opacity(ramp.size());
  for (int32_t y = 0; y < height; ++y) std::copy(row.begin(), row.end(), opacity.begin() + ptrdiff_t(y) * width);
  const PixelMapRecord mask = MapRecord(r, kModeGray, opacity.data());
  return DrawMap(r, map, table.data(), &mask);
}

}  // namespace lm::gradient
