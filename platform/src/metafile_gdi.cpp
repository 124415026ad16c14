// PlayEnhMetaFile: the player's primitives drawn with the DC's own calls,
// so that a recording DC logs them like any other drawing.
#include <cmath>
#include <mutex>

#include "gdi_internal.h"
#include "metafile_internal.h"
#include "platform/system.h"

namespace platform {
namespace {

POINT Round(MetaPoint p) { return {LONG(std::lround(p.x)), LONG(std::lround(p.y))}; }

// Logical coordinates worth drawing: the DC's pixels and a margin. A
// metafile can put figures anywhere; cutting them to this box keeps the
// masks the DC paints with no larger than its bitmap.
struct MetafileGdiBox {
  double left, top, right, bottom;
  bool Inside(MetaPoint p, int edge) const {
    return edge == 0 ? p.x >= left : edge == 1 ? p.y >= top : edge == 2 ? p.x <= right : p.y <= bottom;
  }
  // Where a to b crosses the edge.
  MetaPoint Cross(MetaPoint a, MetaPoint b, int edge) const {
    const double at = edge == 0 ? left : edge == 1 ? top : edge == 2 ? right : bottom;
    const double t = edge % 2 == 0 ? (at - a.x) / (b.x - a.x) : (at - a.y) / (b.y - a.y);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
};

MetafileGdiBox DrawableBox(HDC dc, double margin) {
  detail::DC* d = detail::FindDC(dc);
  const detail::Bitmap* target = d != nullptr ? detail::Target(*d) : nullptr;
  if (target == nullptr) return {-4096, -4096, 8192, 8192};
  const double x = -d->s.org.x, y = -d->s.org.y;
  return {x - margin, y - margin, x + target->width + margin, y + target->height + margin};
}

// A closed outline cut to the box edge by edge; inside the box every pixel
// keeps its winding.
std::vector<MetaPoint> ClipPolygon(std::vector<MetaPoint> outline, const MetafileGdiBox& box) {
  for (int edge = 0; edge < 4 && !outline.empty(); ++edge) {
    std::vector<MetaPoint> kept;
    for (size_t i = 0; i < outline.size(); ++i) {
      const MetaPoint a = outline[i], b = outline[(i + 1) % outline.size()];
      const bool inA = box.Inside(a, edge), inB = box.Inside(b, edge);
      if (inA) kept.push_back(a);
      if (inA != inB) kept.push_back(box.Cross(a, b, edge));
    }
    outline = std::move(kept);
  }
  return outline;
}

// The parts of a segment inside the box (Liang-Barsky); false when none.
bool ClipSegment(MetaPoint& a, MetaPoint& b, const MetafileGdiBox& box) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    if (p[i] > 0) t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  const MetaPoint from = a;
  a = {from.x + dx * t0, from.y + dy * t0};
  b = {from.x + dx * t1, from.y + dy * t1};
  return true;
}

class DCSink : public MetafileSink {
 public:
  explicit DCSink(HDC dc) : dc_(dc) {}

  void Shape(const MetaShape& shape) override {
    if (shape.fill) Fill(shape);
    if (shape.stroke) Stroke(shape);
  }

  void Text(const MetaText& text) override {
    HFONT font = CreateFontA(-std::max(1, int(std::lround(text.height))), 0, 0, 0, text.weight, text.italic, 0, 0, 0, 0,
                             0, 0, 0, text.face.c_str());
    HGDIOBJ old = SelectObject(dc_, font);
    const COLORREF color = SetTextColor(dc_, text.color);
    const int mode = SetBkMode(dc_, TRANSPARENT);
    const UINT align = SetTextAlign(dc_, text.align);
    const POINT at = Round(text.at);
    TextOutA(dc_, at.x, at.y, text.text.data(), int(text.text.size()));
    SetTextAlign(dc_, align);
    SetBkMode(dc_, mode);
    SetTextColor(dc_, color);
    SelectObject(dc_, old);
    DeleteObject(font);
  }

  void Image(const MetaImage& image) override {
    const MetafileGdiBox box = DrawableBox(dc_, 0);
    if (image.bottomRight.x < box.left || image.topLeft.x > box.right || image.bottomRight.y < box.top ||
        image.topLeft.y > box.bottom || image.bottomRight.x - image.topLeft.x > 1 << 20 ||
        image.bottomRight.y - image.topLeft.y > 1 << 20)
      return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.columns;
    info.bmiHeader.biHeight = -image.rows;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // 0x00RRGGBB words are the blue, green, red bytes of a 32-bit DIB.
    std::vector<uint8_t> bits(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      bits[i * 4] = uint8_t(image.pixels[i]);
      bits[i * 4 + 1] = uint8_t(image.pixels[i] >> 8);
      bits[i * 4 + 2] = uint8_t(image.pixels[i] >> 16);
    }
    const POINT a = Round(image.topLeft), b = Round(image.bottomRight);
    StretchDIBits(dc_, a.x, a.y, b.x - a.x, b.y - a.y, 0, 0, image.columns, image.rows, bits.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
  }

 private:
  // All figures as one polygon: each figure is joined to the first one's
  // start there and back, so the joins cancel out under either fill rule.
  void Fill(const MetaShape& shape) {
    std::vector<MetaPoint> joined;
    size_t at = 0;
    for (const int count : shape.counts) {
      if (count <= 0) continue;
      for (int i = 0; i < count; ++i) joined.push_back(shape.points[at + size_t(i)]);
      joined.push_back(shape.points[at]);
      if (at != 0) joined.push_back(shape.points[0]);
      at += size_t(count);
    }
    std::vector<POINT> outline;
    for (const MetaPoint& p : ClipPolygon(std::move(joined), DrawableBox(dc_, 2))) outline.push_back(Round(p));
    if (outline.size() < 3) return;
    HBRUSH brush = CreateSolidBrush(shape.fillColor);
    HGDIOBJ oldBrush = SelectObject(dc_, brush);
    HGDIOBJ oldPen = SelectObject(dc_, GetStockObject(NULL_PEN));
    const int mode = SetPolyFillMode(dc_, shape.winding ? WINDING : ALTERNATE);
    Polygon(dc_, outline.data(), int(outline.size()));
    SetPolyFillMode(dc_, mode);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(brush);
  }

  void Stroke(const MetaShape& shape) {
    const MetafileGdiBox box = DrawableBox(dc_, 0);
    const int width = int(std::clamp(std::lround(shape.penWidth), 1L, long(box.right - box.left) + 1));
    const MetafileGdiBox reach = DrawableBox(dc_, width + 2);
    HPEN pen = CreatePen(PS_SOLID, width, shape.penColor);
    HGDIOBJ old = SelectObject(dc_, pen);
    // Each run of segments that stays in reach is one line.
    std::vector<POINT> line;
    auto flush = [this, &line] {
      if (line.size() >= 2) Polyline(dc_, line.data(), int(line.size()));
      line.clear();
    };
    size_t at = 0;
    for (size_t f = 0; f < shape.counts.size(); ++f) {
      const int count = shape.counts[f];
      if (count <= 0) continue;
      const int segments = shape.closed[f] ? count : count - 1;
      for (int i = 0; i < segments; ++i) {
        MetaPoint a = shape.points[at + size_t(i)], b = shape.points[at + size_t((i + 1) % count)];
        const MetaPoint originalA = a;
        if (!ClipSegment(a, b, reach)) {
          flush();
          continue;
        }
        if (a.x != originalA.x || a.y != originalA.y || line.empty()) {
          flush();
          line.push_back(Round(a));
        }
        line.push_back(Round(b));
      }
      flush();
      at += size_t(count);
    }
    SelectObject(dc_, old);
    DeleteObject(pen);
  }

  HDC dc_;
};

std::mutex countsLock;
MetafilePlayCounts lastCounts;

}  // namespace

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  if (dc == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DCSink sink(dc);
  const int saved = SaveDC(dc);
  const std::optional<MetafilePlayCounts> counts = PlayEnhMetaFileTo(metafile, {double(rect->left), double(rect->top)},
                                                                     {double(rect->right), double(rect->bottom)}, sink);
  RestoreDC(dc, saved);
  if (!counts) return FALSE;
  std::lock_guard guard(countsLock);
  lastCounts = *counts;
  return TRUE;
}

MetafilePlayCounts LastMetafilePlayCounts() {
  std::lock_guard guard(countsLock);
  return lastCounts;
}

}  // namespace platform
