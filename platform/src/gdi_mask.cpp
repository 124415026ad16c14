// Pixel masks: rectangles, ellipses, polygons, pies and lines, rasterised
// without anti-aliasing (a pixel is in when its centre is), and their
// combinations. Regions are these masks.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <vector>

#include "gdi_internal.h"

namespace platform::detail {
namespace {

RECT Normalized(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

Mask Blank(RECT box) {
  Mask m;
  box = Normalized(box);
  m.box = box;
  m.bits.assign(size_t(box.right - box.left) * size_t(box.bottom - box.top), 0);
  return m;
}

// Fills the path that `draw` makes, over `box`.
Mask Rasterise(RECT box, cairo_fill_rule_t rule, const std::function<void(cairo_t*)>& draw) {
  Mask m = Blank(box);
  const int w = m.Width(), h = m.box.bottom - m.box.top;
  if (w <= 0 || h <= 0) return m;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, rule);
  cairo_translate(cr, -m.box.left, -m.box.top);
  draw(cr);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) m.bits[size_t(y) * size_t(w) + size_t(x)] = data[y * stride + x] >= 128 ? 1 : 0;
  }
  cairo_surface_destroy(surface);
  return m;
}

RECT BoxOf(const std::vector<POINT>& points, int pad) {
  RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const POINT& p : points) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  return {box.left - pad, box.top - pad, box.right + pad + 1, box.bottom + pad + 1};
}

}  // namespace

bool Mask::Empty() const {
  if (full) return Width() <= 0 || box.bottom <= box.top;
  return std::none_of(bits.begin(), bits.end(), [](uint8_t b) { return b != 0; });
}

RECT Mask::Bounds() const {
  if (full) return Empty() ? RECT{0, 0, 0, 0} : box;
  RECT out{0, 0, 0, 0};
  bool any = false;
  const int w = Width();
  for (int y = box.top; y < box.bottom; ++y) {
    const uint8_t* row = bits.data() + size_t(y - box.top) * size_t(w);
    const uint8_t* first = std::find_if(row, row + w, [](uint8_t b) { return b != 0; });
    if (first == row + w) continue;
    const uint8_t* last =
        std::find_if(std::make_reverse_iterator(row + w), std::make_reverse_iterator(row), [](uint8_t b) {
          return b != 0;
        }).base();
    const LONG left = LONG(box.left + (first - row)), right = LONG(box.left + (last - row));
    if (!any) {
      out = {left, y, right, y + 1};
      any = true;
    }
    out.left = std::min(out.left, left);
    out.right = std::max(out.right, right);
    out.bottom = y + 1;
  }
  return out;
}

Mask RectMask(RECT r) {
  Mask m;
  m.box = Normalized(r);
  m.full = true;
  return m;
}

Mask EllipseMask(RECT r) {
  r = Normalized(r);
  return Rasterise(r, CAIRO_FILL_RULE_WINDING, [r](cairo_t* cr) {
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, r.left + rx, r.top + ry);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  });
}

Mask PolygonMask(const POINT* points, int count, int fillMode) {
  if (points == nullptr || count < 3) return Blank({0, 0, 0, 0});
  const std::vector<POINT> all(points, points + count);
  // The edges belong to the shape: the path runs along pixel centres' outer side.
  return Rasterise(BoxOf(all, 1), fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD,
                   [&all](cairo_t* cr) {
                     for (const POINT& p : all) cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
                     cairo_close_path(cr);
                   });
}

Mask PieMask(RECT r, POINT start, POINT end) {
  r = Normalized(r);
  return Rasterise(r, CAIRO_FILL_RULE_WINDING, [r, start, end](cairo_t* cr) {
    const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    if (rx <= 0 || ry <= 0) return;
    const double cx = r.left + rx, cy = r.top + ry;
    // Angles are counter-clockwise on screen, from the start radial to the end one.
    const double a0 = std::atan2(-(start.y - cy) / ry, (start.x - cx) / rx);
    double a1 = std::atan2(-(end.y - cy) / ry, (end.x - cx) / rx);
    if (a1 <= a0) a1 += 2 * M_PI;
    cairo_move_to(cr, cx, cy);
    const int steps = 64;
    for (int i = 0; i <= steps; ++i) {
      const double a = a0 + (a1 - a0) * i / steps;
      cairo_line_to(cr, cx + rx * std::cos(a), cy - ry * std::sin(a));
    }
    cairo_close_path(cr);
  });
}

Mask LineMask(const std::vector<POINT>& points, bool closed, int width) {
  if (points.empty()) return Blank({0, 0, 0, 0});
  if (width > 1) {
    Mask m = Rasterise(BoxOf(points, width), CAIRO_FILL_RULE_WINDING, [&](cairo_t* cr) {
      for (const POINT& p : points) cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
      if (closed) cairo_close_path(cr);
      cairo_set_line_width(cr, width);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);  // the fill that follows has no path left
    });
    return m;
  }
  Mask m = Blank(BoxOf(points, 0));
  std::vector<POINT> path = points;
  if (closed && points.size() > 1) path.push_back(points.front());
  // Bresenham; each segment leaves out its last point.
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    int x = path[i].x, y = path[i].y;
    const int x1 = path[i + 1].x, y1 = path[i + 1].y;
    const int dx = std::abs(x1 - x), sx = x < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y), sy = y < y1 ? 1 : -1;
    int error = dx + dy;
    while (x != x1 || y != y1) {
      m.Put(x, y, true);
      const int e2 = 2 * error;
      if (e2 >= dy) {
        error += dy;
        x += sx;
      }
      if (e2 <= dx) {
        error += dx;
        y += sy;
      }
    }
  }
  return m;
}

namespace {

// Row y of `m` over columns [left, right) as 0 and 1; 0 outside its box.
void ReadRow(const Mask& m, int y, int left, int right, uint8_t* out) {
  std::fill(out, out + (right - left), uint8_t(0));
  if (y < m.box.top || y >= m.box.bottom) return;
  const int a = std::max(left, int(m.box.left)), b = std::min(right, int(m.box.right));
  if (a >= b) return;
  if (m.full) {
    std::fill(out + (a - left), out + (b - left), uint8_t(1));
    return;
  }
  const uint8_t* row = m.bits.data() + size_t(y - m.box.top) * size_t(m.Width());
  for (int x = a; x < b; ++x) out[x - left] = row[x - m.box.left] != 0;
}

}  // namespace

Mask CombineMasks(const Mask& a, const Mask& b, int mode) {
  if (mode == RGN_COPY) return a;
  if (mode == RGN_AND && a.full && b.full) {
    const RECT r{std::max(a.box.left, b.box.left), std::max(a.box.top, b.box.top), std::min(a.box.right, b.box.right),
                 std::min(a.box.bottom, b.box.bottom)};
    return r.left < r.right && r.top < r.bottom ? RectMask(r) : Blank({0, 0, 0, 0});
  }
  RECT box{std::min(a.box.left, b.box.left), std::min(a.box.top, b.box.top), std::max(a.box.right, b.box.right),
           std::max(a.box.bottom, b.box.bottom)};
  if (a.Width() <= 0 || a.box.bottom <= a.box.top) box = b.box;
  if (b.Width() <= 0 || b.box.bottom <= b.box.top) box = a.box;
  Mask m = Blank(box);
  const int w = m.Width();
  if (w <= 0) return m;
  // Row by row: clipping a window's paint combines masks the size of the screen.
  std::vector<uint8_t> inA(static_cast<size_t>(w)), inB(static_cast<size_t>(w));
  for (int y = m.box.top; y < m.box.bottom; ++y) {
    ReadRow(a, y, m.box.left, m.box.right, inA.data());
    ReadRow(b, y, m.box.left, m.box.right, inB.data());
    uint8_t* out = m.bits.data() + size_t(y - m.box.top) * size_t(w);
    switch (mode) {
      case RGN_AND:
        for (int i = 0; i < w; ++i) out[i] = inA[size_t(i)] & inB[size_t(i)];
        break;
      case RGN_OR:
        for (int i = 0; i < w; ++i) out[i] = inA[size_t(i)] | inB[size_t(i)];
        break;
      case RGN_XOR:
        for (int i = 0; i < w; ++i) out[i] = inA[size_t(i)] ^ inB[size_t(i)];
        break;
      case RGN_DIFF:
        for (int i = 0; i < w; ++i) out[i] = inA[size_t(i)] & (inB[size_t(i)] ^ 1);
        break;
      default: break;
    }
  }
  return m;
}

Mask Offset(Mask m, int dx, int dy) {
  m.box.left += dx;
  m.box.right += dx;
  m.box.top += dy;
  m.box.bottom += dy;
  return m;
}

int RegionKind(const Mask& m) {
  if (m.Empty()) return NULLREGION;
  if (m.full) return SIMPLEREGION;
  const RECT b = m.Bounds();
  for (int y = b.top; y < b.bottom; ++y) {
    const uint8_t* row = m.bits.data() + size_t(y - m.box.top) * size_t(m.Width()) + size_t(b.left - m.box.left);
    if (std::find(row, row + (b.right - b.left), uint8_t(0)) != row + (b.right - b.left)) return COMPLEXREGION;
  }
  return SIMPLEREGION;
}

}  // namespace platform::detail
