// The raster of the standard port: paths and images painted with cairo onto
// an ARGB surface that starts transparent, so the alpha is the coverage mask
// and the picture is that surface over white paper.
#include "host/draw_raster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "draw_offset_path.h"
#include "draw_patterns.h"
#include "host/blend_pixels.h"
#include "host/host.h"
#include "host/images.h"
#include "host/solid_polygon_fill.h"
#include "host/stroke_adjust.h"
#include "platform/staged_file.h"
#include "raster_image_fit.h"
#include "sdk/color_rgb.h"
#include "sdk/fixed.h"
#include "sdk/services/paint_suites.h"

namespace lm::host {
namespace {

// The longest side cairo makes an image surface with.
constexpr int32_t kLargestSide = 32767;

void SetSource(cairo_t* cr, const ColorRecord& color) {
  const RgbPixel p = ColorRecordToRgb(color);
  cairo_set_source_rgb(cr, p.r / 255.0, p.g / 255.0, p.b / 255.0);
}

void AppendPath(cairo_t* cr, const DrawState& state, const DoublePoint* points, const int32_t* counts, int16_t subpaths,
                bool curves) {
  size_t q = 0;
  for (int16_t s = 0; s < subpaths; ++s) {
    const int32_t count = std::max(counts[s], 0);
    if (count == 0) continue;
    const DoublePoint first = TransformByState(state, points[q]);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, first.h, first.v);
    if (curves) {
      // Four points a segment; each segment's start repeats the last end.
      for (int32_t k = 1; k + 2 < count; k += 4) {
        const DoublePoint a = TransformByState(state, points[q + k]);
        const DoublePoint b = TransformByState(state, points[q + k + 1]);
        const DoublePoint c = TransformByState(state, points[q + k + 2]);
        cairo_curve_to(cr, a.h, a.v, b.h, b.v, c.h, c.v);
      }
    } else {
      for (int32_t k = 1; k < count; ++k) {
        const DoublePoint p = TransformByState(state, points[q + k]);
        cairo_line_to(cr, p.h, p.v);
      }
    }
    q += static_cast<size_t>(count);
  }
}

}  // namespace

RgbPixel ColorRecordToRgb(const ColorRecord& color) {
  const uint32_t rgb = PackedRgbOf(color);
  return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
}

DoublePoint TransformByState(const DrawState& state, DoublePoint p) {
  auto apply = [](const Matrix& m, DoublePoint q) {
    return DoublePoint{q.h * m.m[0] + q.v * m.m[3] + m.m[6], q.h * m.m[1] + q.v * m.m[4] + m.m[7]};
  };
  if (state.transformed) p = apply(state.objectMatrix, p);
  if (state.viewTransformed) p = apply(state.viewMatrix, p);
  return p;
}

PixelSize PictureSize(const FixedRect& area, double dpi) {
  // The sides in doubles: a difference of far-apart places overflows a Fixed.
  const double scale = dpi / 72.0;
  auto side = [scale](Fixed from, Fixed to) {
    const double pixels = (FixedToDouble(to) - FixedToDouble(from)) * scale;
    return static_cast<int32_t>(std::clamp(std::round(pixels), 1.0, double(std::numeric_limits<int32_t>::max())));
  };
  return {side(area.left, area.right), side(area.top, area.bottom)};
}

RasterTarget::RasterTarget(const FixedRect& area, double dpi)
    : RasterTarget(area, dpi, 0, PictureSize(area, dpi).height) {}

RasterTarget::RasterTarget(const FixedRect& area, double dpi, int32_t firstRow, int32_t rows)
    : area_(area), dpi_(dpi), firstRow_(firstRow) {
  width_ = PictureSize(area, dpi).width;
  height_ = std::max(1, rows);
  Make();
}

RasterTarget::RasterTarget(const FixedRect& area, double dpi, DeferTag) : area_(area), dpi_(dpi) {
  const PixelSize size = PictureSize(area, dpi);
  width_ = size.width;
  height_ = size.height;
  // A side cairo refuses whatever the memory is refused now, as it is when
  // the surface is made at once.
  if (width_ > kLargestSide || height_ > kLargestSide) throw std::bad_alloc();
}

std::unique_ptr<RasterTarget> RasterTarget::Deferred(const FixedRect& area, double dpi) {
  return std::unique_ptr<RasterTarget>(new RasterTarget(area, dpi, DeferTag{}));
}

void RasterTarget::Make() const {
  if (cr_ != nullptr) return;
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    throw std::bad_alloc();
  }
  cr_ = cairo_create(surface_);
  if (!antialias_) cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  SetDeviceMatrix();
}

RasterTarget::RasterTarget(const FixedRect& area, cairo_surface_t* vector)
    : area_(area), dpi_(72), surface_(vector), vector_(true) {
  width_ = PictureSize(area, dpi_).width;
  height_ = PictureSize(area, dpi_).height;
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    throw std::bad_alloc();
  }
  cr_ = cairo_create(surface_);
  SetDeviceMatrix();
}

uint8_t PlateGrey(RgbPixel colour, int32_t plate) {
  if (plate == 4) return 255;  // a custom colour's plate: no process colour reaches it
  const int32_t c = 255 - colour.r, m = 255 - colour.g, y = 255 - colour.b;
  const int32_t k = std::min({c, m, y});
  if (plate == 0) return uint8_t(255 - k);
  const int32_t ink = plate == 1 ? y : plate == 2 ? m : c;
  return uint8_t(255 - (ink - k));
}

void RasterTarget::SetAntialias(bool on) {
  antialias_ = on;
  if (cr_ != nullptr) cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

RasterTarget::~RasterTarget() {
  if (cr_ == nullptr) return;  // a deferred picture never painted
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void RasterTarget::DeviceScaleAndShift(double* sx, double* sy, double* tx, double* ty) const {
  const double s = dpi_ / 72.0;
  *sx = s * FixedToDouble(scaleX), *sy = s * FixedToDouble(scaleY);
  *tx = -FixedToDouble(area_.left) - FixedToDouble(origin.h);
  *ty = -FixedToDouble(area_.top) - FixedToDouble(origin.v);
}

void RasterTarget::SetDeviceMatrix() const {
  // The band's first row up, the port's scale, the area's corner and the
  // port's origin to the surface's top left, in one matrix: it is set for
  // every path a port draws. A band's first row is the surface's top (whole
  // device pixels, so that a band holds exactly the pixels of the whole
  // picture).
  double sx, sy, tx, ty;
  DeviceScaleAndShift(&sx, &sy, &tx, &ty);
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, sx, 0, 0, sy, tx * sx, ty * sy - firstRow_);
  cairo_set_matrix(cr_, &matrix);
}

bool RasterTarget::PlateGreyOf(const ColorRecord& color, const std::string& name, bool overprint, double* grey) const {
  constexpr uint32_t kSpotColor = 0x1000;
  uint8_t level = 255;
  if (spotPlates_ && (color.flags & kSpotColor) != 0 && !name.empty()) {
    // Plate names are kept to 31 characters.
    if (plate_ == 4 && name.compare(0, 31, plateName_) == 0) level = uint8_t(255 - (color.tint * 255 + 32767) / 65535);
  } else {
    level = PlateGrey(ColorRecordToRgb(color), plate_);
  }
  *grey = level / 255.0;
  return !(overprint && level == 255);
}

bool RasterTarget::SetPaintSource(const DrawState& state, int32_t inkKind, const ColorRecord& color,
                                  const std::string& name, const std::optional<PatternInk>& pattern,
                                  const DoublePoint& origin) {
  if (static_cast<uint32_t>(inkKind) == kInkPattern && pattern) {
    if (cairo_pattern_t* source = MakePatternSource(*pattern, origin)) {
      cairo_set_source(cr_, source);
      cairo_pattern_destroy(source);
      return true;
    }
  }
  if (plate_ >= 0) {
    double grey = 1;
    if (!PlateGreyOf(color, name, (state.outputFlags & kOutputOverprint) != 0, &grey)) return false;
    cairo_set_source_rgb(cr_, grey, grey, grey);
    return true;
  }
  SetSource(cr_, color);
  return true;
}

namespace {

// A limit below 1.0 is the smallest angle still mitred, in radians.
double MiterLimitOf(const DrawState& state) {
  const double limit = FixedToDouble(state.miterLimit);
  return limit >= 1 ? limit : limit > 0 ? 1 / std::sin(limit / 2) : 10.0;
}

}  // namespace

void RasterTarget::PaintPath(const DrawState& state, const DoublePoint* points, const int32_t* counts, int16_t subpaths,
                             bool curves, int32_t flags, const PortPatterns* patterns) {
  Make();
  static const PortPatterns kNone;
  if (patterns == nullptr) patterns = &kNone;
  if (subpaths <= 0 || points == nullptr || counts == nullptr) return;
  const bool fills = (flags & (kPathFill | kPathPenFill)) != 0;
  const bool strokes = (flags & kPathStroke) != 0 && (state.penMode == kPenXor || !PenTooThinToPaint(state));
  if (!(flags & kPathClip) && !fills && !strokes) return;
  SetDeviceMatrix();
  if (flags & kPathClip) {
    AppendPath(cr_, state, points, counts, subpaths, curves);
    cairo_set_fill_rule(cr_, state.fillRule == 0 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (depth_ > 0) {
      clipPending_ = true;  // EndClip applies the collected clip
    } else {
      cairo_clip(cr_);
      clipDepth_ = 0;
    }
    return;
  }
  if (clipPending_) return;  // a clip is being collected: nothing paints meanwhile
  if (state.penMode == kPenXor) {
    cairo_new_path(cr_);
    AppendPath(cr_, state, points, counts, subpaths, curves);
    PaintInverted(state, flags);
    return;
  }
  const Path path{points, counts, subpaths, curves};
  // Fitted to the device grid, smooth edges along the pixel grid are moved
  // onto it (stroke_adjust.h).
  std::optional<PixelRectangle> box;
  std::optional<std::vector<PixelRectangle>> band;
  if (deviceFitting_ && !vector_ && !curves && cairo_get_antialias(cr_) != CAIRO_ANTIALIAS_NONE) {
    const std::vector<DoublePoint> device = DevicePath(state, path);
    if (fills && subpaths == 1) box = SnappedRectangle(device.data(), counts[0]);
    if (strokes) band = SnappedStroke(device.data(), counts, subpaths, StrokeEndsOf(state));
  }
  if (fills) FillPath(state, path, flags, *patterns, box);
  if (strokes) StrokePath(state, path, *patterns, band);
}

std::vector<DoublePoint> RasterTarget::DevicePath(const DrawState& state, const Path& path) const {
  size_t total = 0;
  for (int16_t s = 0; s < path.subpaths; ++s) total += static_cast<size_t>(std::max(path.counts[s], 0));
  std::vector<DoublePoint> device(total);
  for (size_t i = 0; i < total; ++i) device[i] = ToDevice(state, path.points[i]);
  return device;
}

DoublePoint RasterTarget::ToDevice(const DrawState& state, DoublePoint p) const {
  // The device matrix of SetDeviceMatrix, applied here.
  double sx, sy, tx, ty;
  DeviceScaleAndShift(&sx, &sy, &tx, &ty);
  p = TransformByState(state, p);
  return {(p.h + tx) * sx, (p.v + ty) * sy - firstRow_};
}

StrokeEnds RasterTarget::StrokeEndsOf(const DrawState& state) const {
  StrokeEnds ends;
  const double penH = FixedToDouble(state.penWidth), penV = FixedToDouble(state.penHeight);
  double sx, sy, tx, ty;
  DeviceScaleAndShift(&sx, &sy, &tx, &ty);
  // Only a round pen of one width in both directions, solid and on its path.
  if ((penH > 0 && penV > 0 && penH != penV) || std::fabs(sx) != std::fabs(sy) || state.strokeOffset != 0 ||
      (state.dashOn && state.dash.count > 0))
    return ends;
  // The band of a pen thinner than a pixel snaps to the one pixel it lies
  // most on; a hairline is one pixel wide.
  const double width = std::max(penH, penV) * std::fabs(sx);
  ends.width = width > 0 ? width : 1.0;
  static constexpr StrokeEnds::Cap kCaps[] = {StrokeEnds::Cap::kRound, StrokeEnds::Cap::kSquare,
                                              StrokeEnds::Cap::kButt};
  ends.cap = kCaps[std::clamp(state.penCap, 0, 2)];
  ends.mitred = std::clamp(state.penJoin, 0, 2) == 2 && MiterLimitOf(state) >= std::sqrt(2.0) + 1e-9;
  return ends;
}

void RasterTarget::FillPath(const DrawState& state, const Path& path, int32_t flags, const PortPatterns& patterns,
                            const std::optional<PixelRectangle>& box) {
  const bool pen = (flags & kPathPenFill) != 0;
  const int32_t inkKind = pen ? state.penInkKind : state.fillInkKind;
  const ColorRecord& color = pen ? state.penColor : state.fillColor;
  const std::string& name = pen ? patterns.penName : patterns.fillName;
  if (box) {
    const DoublePoint corners[4] = {{double(box->left), double(box->top)},
                                    {double(box->right), double(box->top)},
                                    {double(box->right), double(box->bottom)},
                                    {double(box->left), double(box->bottom)}};
    if (!pen && FillSolidDevicePolygon(state, corners, 4, inkKind, color, name)) return;
    if (SetPaintSource(state, inkKind, color, name, pen ? patterns.pen : patterns.fill,
                       pen ? patterns.penOrigin : patterns.fillOrigin))
      FillPixelRectangles({*box});
    return;
  }
  if (!pen && !path.curves && path.subpaths == 1 &&
      FillSolidPolygon(state, path.points, path.counts[0], inkKind, color, name))
    return;
  cairo_new_path(cr_);
  AppendPath(cr_, state, path.points, path.counts, path.subpaths, path.curves);
  const bool paints = SetPaintSource(state, inkKind, color, name, pen ? patterns.pen : patterns.fill,
                                     pen ? patterns.penOrigin : patterns.fillOrigin);
  cairo_set_fill_rule(cr_, state.fillRule == 0 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  if (paints) cairo_fill(cr_);
  cairo_new_path(cr_);
}

void RasterTarget::StrokePath(const DrawState& state, const Path& path, const PortPatterns& patterns,
                              const std::optional<std::vector<PixelRectangle>>& band) {
  if (!SetPaintSource(state, state.penInkKind, state.penColor, patterns.penName, patterns.pen, patterns.penOrigin))
    return;
  if (band) {
    FillPixelRectangles(*band);
    return;
  }
  cairo_new_path(cr_);
  AppendPath(cr_, state, path.points, path.counts, path.subpaths, path.curves);
  // A pass a stroke effect shifts is drawn off the path, the fill was not.
  if (state.strokeOffset != 0) OffsetCurrentPath(cr_, FixedToDouble(state.strokeOffset));
  // A nib's shape is set in the matrix, which the stroke's end takes back;
  // a round pen changes only the line's style, which every stroke sets.
  const bool nib = state.penWidth > 0 && state.penHeight > 0 && state.penWidth != state.penHeight;
  if (nib) cairo_save(cr_);
  SetStrokeStyle(state);
  cairo_stroke(cr_);
  if (nib) cairo_restore(cr_);
}

void RasterTarget::FillPixelRectangles(const std::vector<PixelRectangle>& rectangles) {
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_new_path(cr_);
  for (const PixelRectangle& r : rectangles) cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

bool RasterTarget::FillSolidPolygon(const DrawState& state, const DoublePoint* points, int32_t count, int32_t inkKind,
                                    const ColorRecord& color, const std::string& name) {
  constexpr int32_t kMostPoints = 64;
  if (count < 3 || count > kMostPoints || static_cast<uint32_t>(inkKind) == kInkPattern || clipDepth_ >= 0)
    return false;
  DoublePoint device[kMostPoints];
  for (int32_t i = 0; i < count; ++i) device[i] = ToDevice(state, points[i]);
  return FillSolidDevicePolygon(state, device, count, inkKind, color, name);
}

bool RasterTarget::FillSolidDevicePolygon(const DrawState& state, const DoublePoint* device, int32_t count,
                                          int32_t inkKind, const ColorRecord& color, const std::string& name) {
  if (static_cast<uint32_t>(inkKind) == kInkPattern || clipDepth_ >= 0) return false;
  if (cairo_get_operator(cr_) != CAIRO_OPERATOR_OVER || cairo_surface_get_type(surface_) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_get_group_target(cr_) != surface_)
    return false;
  for (int32_t i = 0; i < count; ++i) {
    // Far outside any picture (or not a number): cairo's own road.
    if (!(std::fabs(device[i].h) < 1e7 && std::fabs(device[i].v) < 1e7)) return false;
  }
  if (!IsConvexPolygon(device, count)) return false;
  RgbPixel rgb = ColorRecordToRgb(color);
  if (plate_ >= 0) {
    double grey = 1;
    // Nothing to paint is a fill done.
    if (!PlateGreyOf(color, name, (state.outputFlags & kOutputOverprint) != 0, &grey)) return true;
    rgb.r = rgb.g = rgb.b = uint8_t(std::lround(grey * 255));
  }
  cairo_surface_flush(surface_);
  const PixelBuffer buffer{cairo_image_surface_get_data(surface_), cairo_image_surface_get_stride(surface_), width_,
                           height_};
  int32_t touched[4];
  const uint32_t packed = uint32_t(rgb.r) << 16 | uint32_t(rgb.g) << 8 | rgb.b;
  if (cairo_get_antialias(cr_) == CAIRO_ANTIALIAS_NONE) {
    FillConvexPolygonByCentres(buffer, device, count, packed, touched);
  } else {
    FillConvexPolygon(buffer, device, count, packed, coverCells_, touched);
  }
  if (touched[2] > touched[0])
    cairo_surface_mark_dirty_rectangle(surface_, touched[0], touched[1], touched[2] - touched[0],
                                       touched[3] - touched[1]);
  return true;
}

// A pen whose widest reach (the mitre at its sharpest join) stays below the
// rasterizer's resolution of 1/256 device pixel paints no pixel: its
// stroke is left out, which saves a painter of many framed facets most of
// the stroking. (A hairline, width 0, is one device pixel.)
bool RasterTarget::PenTooThinToPaint(const DrawState& state) const {
  const double width = FixedToDouble(std::max(state.penWidth, state.penHeight));
  if (width <= 0) return false;
  // The device scale as SetDeviceMatrix makes it.
  const double s = dpi_ / 72.0;
  const double scale = s * std::max(std::fabs(FixedToDouble(scaleX)), std::fabs(FixedToDouble(scaleY)));
  return width * std::max(1.0, MiterLimitOf(state)) * scale < 1.0 / 256;
}

// Exclusive-or feedback: what lies under the figure is inverted, so that the
// same figure drawn again gives back the picture exactly (no antialiasing;
// the covered pixels are first made opaque over the white paper, which
// changes nothing that is seen).
void RasterTarget::PaintInverted(const DrawState& state, int32_t flags) {
  cairo_save(cr_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr_, 1, 1, 1);
  const auto invert = [this](auto paint) {
    cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_OVER);
    paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
    paint(cr_);
  };
  if (flags & (kPathFill | kPathPenFill)) {
    cairo_set_fill_rule(cr_, state.fillRule == 0 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    invert(cairo_fill_preserve);
  } else if (flags & kPathStroke) {
    SetStrokeStyle(state);
    invert(cairo_stroke_preserve);
  }
  cairo_restore(cr_);
  cairo_new_path(cr_);
}

void RasterTarget::SetStrokeStyle(const DrawState& state) {
  const double width = FixedToDouble(std::max(state.penWidth, state.penHeight));
  const double penH = FixedToDouble(state.penWidth), penV = FixedToDouble(state.penHeight);
  // A pen thinner than a device pixel draws one pixel wide (a hairline), so
  // that a drawing of fine lines shows at any resolution.
  double dx = 1, dy = 0;
  cairo_device_to_user_distance(cr_, &dx, &dy);
  const double pixel = std::hypot(dx, dy), least = vector_ ? 0.0 : pixel;
  if (penH > 0 && penV > 0 && penH != penV) {
    // A nib: its width across, its height up, turned by the pen angle. The
    // path is laid already, and the stroke takes its pen from the matrix in
    // force, so the unit pen drawn through this matrix is the nib's shape.
    // The callers restore the matrix.
    cairo_rotate(cr_, -FixedToDouble(state.penAngle));
    cairo_scale(cr_, std::max(penH, least), std::max(penV, least));
    cairo_set_line_width(cr_, 1);
  } else if (width > 0) {
    cairo_set_line_width(cr_, std::max(width, least));
  } else {
    // A hairline is one device pixel wide at any scale.
    cairo_set_line_width(cr_, pixel);
  }
  static constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_JOIN_MITER};
  static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_CAP_BUTT};
  cairo_set_line_join(cr_, kJoins[std::clamp(state.penJoin, 0, 2)]);
  cairo_set_line_cap(cr_, kCaps[std::clamp(state.penCap, 0, 2)]);
  cairo_set_miter_limit(cr_, MiterLimitOf(state));
  if (state.dashOn && state.dash.count > 0 && state.dash.count <= 14) {
    // Lengths are in pen widths (at least one point), times the dash's scale.
    double lengths[14];
    double total = 0;
    const int n = state.dash.count;
    double unit = std::max(width, 1.0) * (state.dash.scale > 0 ? FixedToDouble(state.dash.scale) : 1.0);
    // Through a nib's matrix lengths grow by its scale: roughly its mean.
    if (penH > 0 && penV > 0 && penH != penV) unit /= std::sqrt(penH * penV);
    for (int i = 0; i < n; ++i) total += lengths[i] = std::max(FixedToDouble(state.dash.lengths[i]), 0.0) * unit;
    cairo_set_dash(cr_, lengths, total > 0 ? n : 0, 0);
  } else {
    cairo_set_dash(cr_, nullptr, 0, 0);
  }
}

namespace {

// The compositing operator of a paint object's blend mode.
cairo_operator_t BlendOperator(int32_t mode) {
  switch (mode) {
    case kPaintBlendMultiply: return CAIRO_OPERATOR_MULTIPLY;
    case kPaintBlendScreen: return CAIRO_OPERATOR_SCREEN;
    case kPaintBlendOverlay: return CAIRO_OPERATOR_OVERLAY;
    case kPaintBlendSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case kPaintBlendHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case kPaintBlendDarken: return CAIRO_OPERATOR_DARKEN;
    case kPaintBlendLighten: return CAIRO_OPERATOR_LIGHTEN;
    case kPaintBlendDifference: return CAIRO_OPERATOR_DIFFERENCE;
    case kPaintBlendColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case kPaintBlendColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case kPaintBlendExclusion: return CAIRO_OPERATOR_EXCLUSION;
    case kPaintBlendHue: return CAIRO_OPERATOR_HSL_HUE;
    case kPaintBlendSaturation: return CAIRO_OPERATOR_HSL_SATURATION;
    case kPaintBlendColor: return CAIRO_OPERATOR_HSL_COLOR;
    case kPaintBlendLuminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    default: return CAIRO_OPERATOR_OVER;
  }
}

// The image of `rows` rows `rowBytes` apart in `rgba` (0: its first row for
// all), premultiplied and made grey for a plate, in `format` (RGB24 only for
// opaque pixels); null when it cannot be made.
cairo_surface_t* ImageSurface(const uint8_t* rgba, size_t rowBytes, int32_t columns, int32_t rows, int32_t plate,
                              cairo_format_t format = CAIRO_FORMAT_ARGB32) {
  cairo_surface_t* image = cairo_image_surface_create(format, columns, rows);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  cairo_surface_flush(image);
  uint8_t* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int32_t y = 0; y < rows; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    if (rowBytes == 0 && y > 0) {  // the first row's pixels, made once
      std::memcpy(row, data, static_cast<size_t>(columns) * 4);
      continue;
    }
    const uint8_t* source = rgba + static_cast<size_t>(y) * rowBytes;
    for (int32_t x = 0; x < columns; ++x) {
      uint8_t p[4];
      std::memcpy(p, source + static_cast<size_t>(x) * 4, 4);
      if (plate >= 0) p[0] = p[1] = p[2] = PlateGrey({p[0], p[1], p[2]}, plate);
      const uint32_t a = p[3];
      auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  }
  cairo_surface_mark_dirty(image);
  return image;
}

// Whether every pixel of an RGBA row is opaque.
bool OpaqueRow(const uint8_t* rgba, int32_t columns) {
  for (int32_t x = 0; x < columns; ++x) {
    if (rgba[size_t(x) * 4 + 3] != 255) return false;
  }
  return true;
}

// Whether `toDevice` lays each pixel of an image on one whole device pixel:
// no turn, no scale, a shift of whole pixels.
bool OnWholePixels(const cairo_matrix_t& toDevice) {
  return toDevice.xx == 1 && toDevice.yy == 1 && toDevice.xy == 0 && toDevice.yx == 0 &&
         toDevice.x0 == std::floor(toDevice.x0) && toDevice.y0 == std::floor(toDevice.y0);
}

}  // namespace

void RasterTarget::PaintImage(const DrawState& state, const std::vector<uint8_t>& rgba, int32_t columns, int32_t rows,
                              Fixed v, Fixed h, double scale, bool smooth) {
  if (columns <= 0 || rows <= 0 || rgba.size() < static_cast<size_t>(columns) * rows * 4) return;
  PaintImageRows(state, rgba.data(), static_cast<size_t>(columns) * 4, columns, rows, v, h, scale, smooth);
}

void RasterTarget::PaintRepeatedRow(const DrawState& state, const std::vector<uint8_t>& row, int32_t columns,
                                    int32_t rows, Fixed v, Fixed h) {
  if (columns <= 0 || rows <= 0 || row.size() < static_cast<size_t>(columns) * 4) return;
  PaintImageRows(state, row.data(), 0, columns, rows, v, h, 1.0, false);
}

void RasterTarget::PaintImageRows(const DrawState& state, const uint8_t* rgba, size_t rowBytes, int32_t columns,
                                  int32_t rows, Fixed v, Fixed h, double scale, bool smooth) {
  Make();
  if (clipPending_) return;
  SetDeviceMatrix();
  cairo_save(cr_);
  auto concat = [this](const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.m[0], m.m[1], m.m[3], m.m[4], m.m[6], m.m[7]);
    cairo_transform(cr_, &cm);
  };
  // Row-vector matrices: the object's applies first, so it is innermost.
  if (state.viewTransformed) concat(state.viewMatrix);
  if (state.transformed) concat(state.objectMatrix);
  cairo_translate(cr_, FixedToDouble(h), FixedToDouble(v));
  cairo_scale(cr_, scale, scale);
  // Pixels drawn larger than the device's keep their edges (or are smoothed
  // when asked); drawn smaller, each device pixel takes the average of the
  // pixels it covers, as one sample of them would lose fine lines and text.
  cairo_matrix_t toDevice;
  cairo_get_matrix(cr_, &toDevice);
  const bool smaller = std::hypot(toDevice.xx, toDevice.yx) < 0.99 || std::hypot(toDevice.xy, toDevice.yy) < 0.99;
  // Copied out of the optional: the optimiser could not see its members set.
  const std::optional<FittedImage> found =
      deviceFitting_ && !vector_ ? FitImageToPixels(toDevice, columns, rows, smooth) : std::nullopt;
  const bool fitted = found.has_value();
  const FittedImage fit = found.value_or(FittedImage{});
  // One row over the image's height, each of its pixels on one whole device
  // pixel: the row alone, repeated down, gives every pixel the image of the
  // rows would, without making that image. A vector surface keeps the image.
  const bool oneRow = rowBytes == 0 && !vector_ && !fitted && OnWholePixels(toDevice);
  // An opaque row is given as one, so that cairo copies it rather than blending it.
  const bool opaque = oneRow && OpaqueRow(rgba, columns);
  cairo_surface_t* image = ImageSurface(rgba, rowBytes, columns, oneRow ? 1 : rows, plate_,
                                        opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32);
  if (image == nullptr) {
    cairo_restore(cr_);
    return;
  }
  // Not interpolated, the image is first made of the device's pixels, each
  // averaging a whole block of the image's or repeating one of them; a
  // sampled one interpolated is stretched to them first.
  constexpr int64_t kMostBlockPixels = int64_t(1) << 24;
  bool inBlocks = false;
  if (fitted && (!fit.interpolated || fit.sampled) && int64_t(fit.acrossColumns) * fit.acrossRows <= kMostBlockPixels) {
    cairo_surface_t* blocks = fit.interpolated ? InterpolatedImage(image, columns, rows, fit.acrossColumns,
                                                                   fit.acrossRows, fit.shiftH, fit.shiftV)
                                               : BlockImage(image, columns, rows, fit.acrossColumns, fit.acrossRows);
    if (blocks != nullptr) {
      const double perBlockH = double(columns) / fit.acrossColumns, perBlockV = double(rows) / fit.acrossRows;
      cairo_scale(cr_, perBlockH, perBlockV);
      cairo_surface_destroy(image);
      image = blocks;
      columns = fit.acrossColumns;
      rows = fit.acrossRows;
      inBlocks = true;
      if (fit.sampled) {
        // Each device pixel of the box takes the block under its centre
        // where the image lies, the nearest one at the box's edges.
        cairo_matrix_t box;
        cairo_get_matrix(cr_, &box);
        cairo_set_matrix(cr_, &toDevice);
        cairo_scale(cr_, perBlockH, perBlockV);
        cairo_set_source_surface(cr_, image, 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_set_matrix(cr_, &box);
      }
    }
  }
  if (!(inBlocks && fit.sampled)) cairo_set_source_surface(cr_, image, 0, 0);
  cairo_pattern_t* source = cairo_get_source(cr_);
  if (oneRow) cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
  if (inBlocks) {
    cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
  } else if (fitted && fit.smaller) {
    cairo_pattern_set_filter(source, CAIRO_FILTER_GOOD);
  } else if (fitted) {
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, fit.shiftH, fit.shiftV);
    cairo_pattern_set_matrix(source, &shift);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(source, fit.interpolated ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  } else {
    cairo_pattern_set_filter(source, smaller  ? CAIRO_FILTER_GOOD
                                     : smooth ? CAIRO_FILTER_BILINEAR
                                              : CAIRO_FILTER_NEAREST);
  }
  const int32_t mode = CurrentHost().images().PaintBlendOf(state.currentObject).mode;
  cairo_rectangle(cr_, 0, 0, columns, rows);
  if (IsPixelBlendMode(mode)) {
    // Drawn alone first, then composed into what is below pixel by pixel.
    cairo_push_group_with_content(cr_, CAIRO_CONTENT_COLOR_ALPHA);
    cairo_fill(cr_);
    cairo_pattern_t* group = cairo_pop_group(cr_);
    cairo_surface_t* pixels = nullptr;
    if (cairo_pattern_get_surface(group, &pixels) != CAIRO_STATUS_SUCCESS ||
        !ComposeBlended(pixels, cairo_get_group_target(cr_), mode)) {
      cairo_set_source(cr_, group);
      cairo_paint(cr_);
    }
    cairo_pattern_destroy(group);
  } else {
    cairo_set_operator(cr_, BlendOperator(mode));
    cairo_fill(cr_);
  }
  cairo_restore(cr_);
  cairo_surface_destroy(image);
}

int32_t RasterTarget::Save() {
  Make();
  cairo_save(cr_);
  return depth_++;
}

void RasterTarget::EndClip() {
  if (!clipPending_) return;
  clipPending_ = false;
  cairo_clip(cr_);
  if (clipDepth_ < 0) clipDepth_ = depth_;
}

void RasterTarget::Restore(int32_t depth) {
  Make();
  clipPending_ = false;
  cairo_new_path(cr_);
  while (depth_ > std::max(depth, 0)) {
    cairo_restore(cr_);
    --depth_;
  }
  // A clip set inside the brackets just closed is gone with them.
  if (clipDepth_ > depth_) clipDepth_ = -1;
}

RgbPixel RasterTarget::Rgb(int32_t x, int32_t y) const {
  Make();
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const uint32_t p = *reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride + x * 4);
  const uint32_t a = p >> 24;
  // Premultiplied colour over white: c + (255 - a).
  auto over = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, c + (255 - a))); };
  return {over((p >> 16) & 0xFF), over((p >> 8) & 0xFF), over(p & 0xFF)};
}

uint8_t RasterTarget::Mask(int32_t x, int32_t y) const {
  Make();
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  return static_cast<uint8_t>(*reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride + x * 4) >>
                              24);
}

std::vector<RgbPixel> RasterTarget::RgbPlane() const {
  std::vector<RgbPixel> plane;
  plane.reserve(static_cast<size_t>(width_) * height_);
  for (int32_t y = 0; y < height_; ++y)
    for (int32_t x = 0; x < width_; ++x) plane.push_back(Rgb(x, y));
  return plane;
}

void RasterTarget::RgbRow(int32_t y, uint8_t* out) const {
  Make();
  cairo_surface_flush(surface_);
  const auto* row = reinterpret_cast<const uint32_t*>(
      cairo_image_surface_get_data(surface_) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
  for (int32_t x = 0; x < width_; ++x) {
    const uint32_t p = row[x], a = p >> 24;
    // Premultiplied colour over white: c + (255 - a), as Rgb gives it.
    out[3 * x] = static_cast<uint8_t>(std::min<uint32_t>(255, ((p >> 16) & 0xFF) + (255 - a)));
    out[3 * x + 1] = static_cast<uint8_t>(std::min<uint32_t>(255, ((p >> 8) & 0xFF) + (255 - a)));
    out[3 * x + 2] = static_cast<uint8_t>(std::min<uint32_t>(255, (p & 0xFF) + (255 - a)));
  }
}

void RasterTarget::MaskRow(int32_t y, uint8_t* out) const {
  Make();
  cairo_surface_flush(surface_);
  const auto* row = reinterpret_cast<const uint32_t*>(
      cairo_image_surface_get_data(surface_) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
  for (int32_t x = 0; x < width_; ++x) out[x] = static_cast<uint8_t>(row[x] >> 24);
}

std::vector<uint8_t> RasterTarget::MaskPlane() const {
  Make();
  // Row by row from the surface's memory, flushed once: a picture of a
  // shadow at a high resolution has hundreds of millions of pixels.
  cairo_surface_flush(surface_);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> plane(static_cast<size_t>(width_) * height_);
  uint8_t* out = plane.data();
  for (int32_t y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int32_t x = 0; x < width_; ++x) *out++ = static_cast<uint8_t>(row[x] >> 24);
  }
  return plane;
}

bool RasterTarget::WritePng(const std::filesystem::path& path) const {
  Make();
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(out);
    return false;
  }
  cairo_t* cr = cairo_create(out);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, surface_, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  platform::StagedFile file;
  const auto write = [](void* closure, const unsigned char* bytes, unsigned int length) {
    return static_cast<platform::StagedFile*>(closure)->Write(bytes, length) ? CAIRO_STATUS_SUCCESS
                                                                             : CAIRO_STATUS_WRITE_ERROR;
  };
  const bool ok = file.Create(path.string()) &&
                  cairo_surface_write_to_png_stream(out, write, &file) == CAIRO_STATUS_SUCCESS && file.Commit();
  cairo_surface_destroy(out);
  return ok;
}

}  // namespace lm::host
