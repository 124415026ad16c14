// The metafile player's drawing state: objects, paths and the primitives it
// hands on, in target coordinates.
#include <algorithm>
#include <cmath>

#include "gdi_internal.h"
#include "metafile_internal.h"
#include "sdk/byte_order.h"

namespace platform::detail {

double Affine::Scale() const { return (std::hypot(a, b) + std::hypot(c, d)) / 2; }

bool MetaPlayer::Create(size_t index, const MetaObject& object) {
  if (index >= table_.size()) return false;
  table_[index] = object;
  return true;
}

bool MetaPlayer::CreateInFreeSlot(const MetaObject& object) {
  for (auto& slot : table_) {
    if (!slot) {
      slot = object;
      return true;
    }
  }
  return false;
}

bool MetaPlayer::Select(size_t index) {
  if (index >= table_.size() || !table_[index]) return false;
  const MetaObject& object = *table_[index];
  switch (object.kind) {
    case MetaObject::Kind::kPen: state_.pen = object; break;
    case MetaObject::Kind::kBrush: state_.brush = object; break;
    case MetaObject::Kind::kFont: state_.font = object; break;
  }
  return true;
}

bool MetaPlayer::Delete(size_t index) {
  if (index >= table_.size() || !table_[index]) return false;
  table_[index].reset();
  return true;
}

void MetaPlayer::SelectStock(uint32_t index) {
  using K = MetaObject::Kind;
  static constexpr COLORREF kBrushGreys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
  if (index <= BLACK_BRUSH) {
    state_.brush = {K::kBrush, true, 0, kBrushGreys[index], {}};
  } else if (index == NULL_BRUSH) {
    state_.brush = {K::kBrush, false, 0, 0, {}};
  } else if (index == WHITE_PEN || index == BLACK_PEN) {
    state_.pen = {K::kPen, true, 0, index == WHITE_PEN ? 0xFFFFFFu : 0u, {}};
  } else if (index == NULL_PEN) {
    state_.pen = {K::kPen, false, 0, 0, {}};
  } else {
    state_.font = {K::kFont, true, 0, 0, {}};
  }
}

void MetaPlayer::Restore(int32_t which) {
  // Negative: relative to the newest save; positive: that save by number.
  const int64_t size = int64_t(saved_.size());
  const int64_t keep = which < 0 ? size + which : int64_t(which) - 1;
  if (keep < 0 || keep >= size) return;
  state_ = saved_[size_t(keep)];
  saved_.resize(size_t(keep));
}

MetaObject HatchBrush(COLORREF color, uint32_t hatch) {
  MetaObject brush{MetaObject::Kind::kBrush, true, 0, color, {}};
  if (hatch > 5) return brush;
  brush.patterned = true;
  brush.colors = MetaObject::Colors::kHatch;
  for (int row = 0; row < 8; ++row) {
    const uint8_t across = row == 3 ? 0xFF : 0, down = 0x08;
    const uint8_t falling = uint8_t(0x80 >> row), rising = uint8_t(0x01 << row);
    const uint8_t rows[6] = {across, down, falling, rising, uint8_t(across | down), uint8_t(falling | rising)};
    brush.pattern[row] = rows[hatch];
  }
  return brush;
}

MetaObject PatternBrush(const std::vector<uint32_t>& pixels, int width, int height) {
  MetaObject brush{MetaObject::Kind::kBrush, true, 0, 0, {}};
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return brush;
  const int w = std::min(width, 8), h = std::min(height, 8);
  std::vector<uint32_t> colours;
  uint64_t sum[3] = {};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
      if (std::find(colours.begin(), colours.end(), p) == colours.end()) colours.push_back(p);
      for (int k = 0; k < 3; ++k) sum[k] += (p >> (16 - 8 * k)) & 0xFF;
    }
  const auto luma = [](uint32_t p) { return 299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF); };
  const auto ref = [](uint32_t p) { return RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)); };
  if (colours.size() > 2) {
    const uint64_t n = uint64_t(w) * uint64_t(h);
    brush.color = RGB(uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n));
    return brush;
  }
  const uint32_t dark = colours.size() == 2 && luma(colours[1]) < luma(colours[0]) ? colours[1] : colours[0];
  const uint32_t light = colours.size() == 2 ? (dark == colours[0] ? colours[1] : colours[0]) : dark;
  brush.patterned = true;
  brush.color = ref(dark);
  brush.patternBack = ref(light);
  // Repeated to 8 x 8 where the bitmap is smaller.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (pixels[size_t(y % h) * size_t(width) + size_t(x % w)] == dark) brush.pattern[y] |= uint8_t(0x80 >> x);
  return brush;
}

MetaObject DeviceBitmapBrush(int width, int height, int rowBytes, int bitsPixel, std::span<const uint8_t> bits) {
  MetaObject brush{MetaObject::Kind::kBrush, true, 0, 0, {}};
  const int pixelBytes = bitsPixel / 8;
  const bool known = bitsPixel == 1 || bitsPixel == 24 || bitsPixel == 32;
  if (!known || width <= 0 || height <= 0 || rowBytes <= 0 || int64_t(rowBytes) * 8 < int64_t(width) * bitsPixel ||
      uint64_t(rowBytes) * uint64_t(height) > bits.size())
    return brush;
  const int w = std::min(width, 8), h = std::min(height, 8);
  if (bitsPixel == 1) {
    brush.patterned = true;
    brush.colors = MetaObject::Colors::kMonochrome;
    // The set bits of the pattern are the bitmap's 0 pixels, repeated to 8 x 8.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const uint8_t byte = bits[size_t(y % h) * size_t(rowBytes) + size_t(x % w) / 8];
        if (!((byte >> (7 - x % w % 8)) & 1)) brush.pattern[y] |= uint8_t(0x80 >> x);
      }
    return brush;
  }
  // Blue, green, red (and a fourth byte) a pixel.
  std::vector<uint32_t> pixels(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = bits.data() + size_t(y) * size_t(rowBytes) + size_t(x) * size_t(pixelBytes);
      pixels[size_t(y) * size_t(w) + size_t(x)] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  return PatternBrush(pixels, w, h);
}

MetaShape MetaPlayer::NewShape(MetaShapeKind kind, bool fill, bool stroke) const {
  MetaShape shape;
  shape.kind = kind;
  shape.fill = fill && state_.brush.visible;
  shape.stroke = stroke && state_.pen.visible;
  shape.winding = state_.fillMode == WINDING;
  shape.fillColor = state_.brush.color;
  shape.patterned = state_.brush.patterned;
  std::copy(std::begin(state_.brush.pattern), std::end(state_.brush.pattern), shape.pattern);
  shape.patternBack = state_.brush.patternBack;
  switch (state_.brush.colors) {
    case MetaObject::Colors::kOwn: break;
    case MetaObject::Colors::kHatch:
      shape.patternBack = state_.background;
      shape.patternClear = state_.backgroundMode == TRANSPARENT;
      break;
    case MetaObject::Colors::kMonochrome:
      shape.fillColor = state_.text;
      shape.patternBack = state_.background;
      break;
  }
  shape.penColor = state_.pen.color;
  shape.penWidth = LengthToTarget(state_.pen.width);
  shape.penStyle = state_.pen.style;
  return shape;
}

void MetaPlayer::Emit(MetaShape shape) {
  if (shape.points.empty() || (!shape.fill && !shape.stroke)) return;
  sink_.Shape(shape);
}

void MetaPlayer::Polygon(std::span<const MetaPoint> points, MetaShapeKind kind) {
  if (points.empty()) return;
  if (inPath_) {
    MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
    CloseFigure();
    return;
  }
  MetaShape shape = NewShape(kind, true, true);
  for (const MetaPoint& p : points) shape.points.push_back(ToTarget(p));
  shape.counts = {int(points.size())};
  shape.closed = {true};
  Emit(std::move(shape));
}

void MetaPlayer::Polyline(std::span<const MetaPoint> points) {
  if (points.empty()) return;
  if (inPath_) {
    MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
    return;
  }
  MetaShape shape = NewShape(MetaShapeKind::kPolyline, false, true);
  for (const MetaPoint& p : points) shape.points.push_back(ToTarget(p));
  shape.counts = {int(points.size())};
  shape.closed = {false};
  Emit(std::move(shape));
}

void MetaPlayer::PolyPolygon(std::span<const MetaPoint> points, std::span<const int> counts) {
  MetaShape shape = NewShape(MetaShapeKind::kPolyPolygon, true, true);
  size_t at = 0;
  for (const int count : counts) {
    if (count <= 0) continue;
    std::span<const MetaPoint> figure = points.subspan(at, size_t(count));
    at += size_t(count);
    if (inPath_) {
      Polygon(figure);
      continue;
    }
    for (const MetaPoint& p : figure) shape.points.push_back(ToTarget(p));
    shape.counts.push_back(count);
    shape.closed.push_back(true);
  }
  if (!inPath_) Emit(std::move(shape));
}

void MetaPlayer::Rectangle(MetaPoint a, MetaPoint b) {
  const MetaPoint corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
  if (inPath_) {
    Polygon(corners);
    return;
  }
  MetaShape shape = NewShape(MetaShapeKind::kRectangle, true, true);
  for (const MetaPoint& p : corners) shape.points.push_back(ToTarget(p));
  shape.counts = {4};
  shape.closed = {true};
  shape.box[0] = ToTarget(a);
  shape.box[1] = ToTarget(b);
  Emit(std::move(shape));
}

void MetaPlayer::Ellipse(MetaPoint a, MetaPoint b) {
  constexpr int kSteps = 64;
  std::vector<MetaPoint> outline;
  const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2, rx = (b.x - a.x) / 2, ry = (b.y - a.y) / 2;
  for (int i = 0; i < kSteps; ++i) {
    const double t = 2 * M_PI * i / kSteps;
    outline.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
  }
  if (inPath_) {
    Polygon(outline);
    return;
  }
  MetaShape shape = NewShape(MetaShapeKind::kEllipse, true, true);
  for (const MetaPoint& p : outline) shape.points.push_back(ToTarget(p));
  shape.counts = {kSteps};
  shape.closed = {true};
  shape.box[0] = ToTarget(a);
  shape.box[1] = ToTarget(b);
  Emit(std::move(shape));
}

void MetaPlayer::Text(MetaPoint at, std::string text) {
  if (text.empty()) return;
  MetaText out;
  out.at = ToTarget(at);
  out.text = std::move(text);
  const LOGFONTA& font = state_.font.font;
  out.height = LengthToTarget(std::fabs(double(font.lfHeight)));
  out.weight = font.lfWeight != 0 ? int(font.lfWeight) : 400;
  out.italic = font.lfItalic != 0;
  out.face = std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
  out.color = state_.text;
  out.align = state_.align;
  sink_.Text(out);
}

void MetaPlayer::Image(MetaPoint topLeft, MetaPoint bottomRight, int columns, int rows, std::vector<uint32_t> pixels) {
  MetaImage image;
  const MetaPoint a = ToTarget(topLeft), b = ToTarget(bottomRight);
  image.corners[0] = a;
  image.corners[1] = ToTarget({bottomRight.x, topLeft.y});
  image.corners[2] = ToTarget({topLeft.x, bottomRight.y});
  const MetaPoint* c = image.corners;
  image.topLeft = {std::min({a.x, b.x, c[1].x, c[2].x}), std::min({a.y, b.y, c[1].y, c[2].y})};
  image.bottomRight = {std::max({a.x, b.x, c[1].x, c[2].x}), std::max({a.y, b.y, c[1].y, c[2].y})};
  image.columns = columns;
  image.rows = rows;
  image.pixels = std::move(pixels);
  sink_.Image(image);
}

void MetaPlayer::BeginPath() {
  inPath_ = true;
  figureOpen_ = false;
  path_ = MetaShape{};
  path_.kind = MetaShapeKind::kPath;
}

void MetaPlayer::AbortPath() {
  inPath_ = false;
  path_ = MetaShape{};
}

void MetaPlayer::MoveTo(MetaPoint p) {
  state_.position = p;
  if (!inPath_) return;
  path_.points.push_back(ToTarget(p));
  path_.counts.push_back(1);
  path_.closed.push_back(false);
  figureOpen_ = true;
}

void MetaPlayer::LineTo(MetaPoint p) {
  if (!inPath_) {
    const MetaPoint line[2] = {state_.position, p};
    Polyline(line);
    state_.position = p;
    return;
  }
  if (!figureOpen_) MoveTo(state_.position);
  path_.points.push_back(ToTarget(p));
  ++path_.counts.back();
  state_.position = p;
}

void MetaPlayer::BezierTo(MetaPoint c1, MetaPoint c2, MetaPoint end) {
  // Flattened in target units, finely enough for glyph outlines.
  const MetaPoint p0 = state_.position;
  constexpr int kSteps = 16;
  std::vector<MetaPoint> line = {p0};
  for (int i = 1; i <= kSteps; ++i) {
    const double t = double(i) / kSteps, u = 1 - t;
    line.push_back({u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * end.x,
                    u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * end.y});
  }
  if (!inPath_) {
    Polyline(line);
    state_.position = end;
    return;
  }
  for (size_t i = 1; i < line.size(); ++i) LineTo(line[i]);
  state_.position = end;
}

void MetaPlayer::CloseFigure() {
  if (!inPath_ || !figureOpen_) return;
  path_.closed.back() = true;
  figureOpen_ = false;
}

void MetaPlayer::PaintPath(bool fill, bool stroke) {
  if (path_.points.empty()) return;
  MetaShape shape = NewShape(MetaShapeKind::kPath, fill, stroke);
  shape.points = std::move(path_.points);
  shape.counts = std::move(path_.counts);
  shape.closed = std::move(path_.closed);
  // A fill closes every figure.
  if (fill)
    for (size_t i = 0; i < shape.closed.size(); ++i) shape.closed[i] = true;
  path_ = MetaShape{};
  inPath_ = false;
  Emit(std::move(shape));
}

std::optional<std::vector<uint32_t>> ReadDibPixels(std::span<const uint8_t> info, std::span<const uint8_t> bits,
                                                   UINT usage, DibSource source) {
  if (usage != DIB_RGB_COLORS || info.size() < 40) return std::nullopt;
  lm::ByteReader r(info);
  const uint32_t headerSize = r.U32();
  const int32_t width = r.I32(), height = r.I32();
  r.Skip(2);
  const int bpp = r.U16();
  const uint32_t compression = r.U32();
  r.Skip(12);
  const uint32_t used = r.U32();
  if (headerSize < 40 || headerSize > info.size() || compression != BI_RGB || width <= 0 || height == 0 ||
      height == INT32_MIN)
    return std::nullopt;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return std::nullopt;
  const int64_t rows = std::abs(int64_t(height));
  if (int64_t(width) * rows > kMostMetafilePixels) return std::nullopt;
  const size_t colors = bpp <= 8 ? (used != 0 && used < (1u << bpp) ? used : 1u << bpp) : 0;
  if (info.size() - headerSize < colors * 4) return std::nullopt;
  const int64_t stride = DibStride(width, bpp);
  if (int64_t(bits.size()) < stride * rows) return std::nullopt;
  if (source.width <= 0 || source.height <= 0 || source.x < 0 || source.y < 0 ||
      source.x + int64_t(source.width) > width || source.y + int64_t(source.height) > rows)
    return std::nullopt;

  Bitmap view;
  view.width = width;
  view.height = int(rows);
  view.bpp = bpp;
  view.stride = int(stride);
  view.bottomUp = height > 0;
  view.data = const_cast<uint8_t*>(bits.data());
  for (size_t i = 0; i < colors; ++i) {
    const uint8_t* e = info.data() + headerSize + i * 4;
    view.palette.push_back({e[0], e[1], e[2], 0});
  }
  // Source rows count from the bottom of a bottom-up DIB.
  const int top = view.bottomUp ? int(rows) - source.y - source.height : source.y;
  std::vector<uint32_t> pixels;
  pixels.reserve(size_t(source.width) * size_t(source.height));
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      const COLORREF c = view.ToColor(view.Get(source.x + x, top + y));
      pixels.push_back((c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF));
    }
  }
  return pixels;
}

}  // namespace platform::detail
