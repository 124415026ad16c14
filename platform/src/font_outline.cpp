// GetGlyphOutlineA: a glyph's metrics, its 1-bit bitmap, or its outline as
// polygon records of lines and quadratic or cubic splines.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/fonts.h"

namespace platform {
namespace {

double FromFixed(FIXED f) { return double(f.value) + double(f.fract) / 65536.0; }

FIXED ToFixed(double v) {
  const int32_t bits = int32_t(std::lround(v * 65536.0));
  return {WORD(uint32_t(bits) & 0xFFFF), short(bits >> 16)};
}

struct Transform {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1;
  bool identity = true;
  OutlinePoint Apply(OutlinePoint p) const { return {p.x * m11 + p.y * m21, p.x * m12 + p.y * m22}; }
};

// Polygon records written into a byte buffer as they are made.
class RecordWriter {
 public:
  void StartPolygon(OutlinePoint start) {
    FinishPolygon();
    polygonAt_ = bytes_.size();
    TTPOLYGONHEADER h{0, TT_POLYGON_TYPE, {ToFixed(start.x), ToFixed(start.y)}};
    Append(&h, sizeof h);
  }
  // Appends to the open curve record when it has the same type (and the type
  // allows it), else opens a new one.
  void Add(WORD type, const OutlinePoint* points, int count, bool mergeable) {
    if (curveAt_ == 0 || curveType_ != type || !mergeable) {
      curveAt_ = bytes_.size();
      curveType_ = type;
      const WORD head[2] = {type, 0};
      Append(head, sizeof head);
    }
    for (int i = 0; i < count; ++i) {
      const POINTFX p{ToFixed(points[i].x), ToFixed(points[i].y)};
      Append(&p, sizeof p);
    }
    WORD n;
    std::memcpy(&n, bytes_.data() + curveAt_ + 2, 2);
    n = WORD(n + count);
    std::memcpy(bytes_.data() + curveAt_ + 2, &n, 2);
  }
  void EndCurve() { curveAt_ = 0; }
  void FinishPolygon() {
    if (polygonAt_ == kNone) return;
    const DWORD cb = DWORD(bytes_.size() - polygonAt_);
    std::memcpy(bytes_.data() + polygonAt_, &cb, sizeof cb);
    polygonAt_ = kNone;
    curveAt_ = 0;
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  static constexpr size_t kNone = size_t(-1);
  void Append(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  std::vector<uint8_t> bytes_;
  size_t polygonAt_ = kNone;
  size_t curveAt_ = 0;
  WORD curveType_ = 0;
};

// Lines and cubic splines from the decomposed outline.
std::vector<uint8_t> BezierRecords(const GlyphPath& path, const Transform& t) {
  RecordWriter w;
  for (const OutlineSegment& s : path) {
    if (s.kind == OutlineSegment::kMove) {
      w.StartPolygon(t.Apply(s.p[0]));
    } else if (s.kind == OutlineSegment::kLine) {
      const OutlinePoint p = t.Apply(s.p[0]);
      w.Add(TT_PRIM_LINE, &p, 1, true);
    } else if (s.kind == OutlineSegment::kCubic) {
      const OutlinePoint p[3] = {t.Apply(s.p[0]), t.Apply(s.p[1]), t.Apply(s.p[2])};
      w.Add(TT_PRIM_CSPLINE, p, 3, true);
    } else {
      w.FinishPolygon();
    }
  }
  w.FinishPolygon();
  return std::move(w.bytes());
}

// Lines and quadratic splines from the TrueType points: a spline record
// holds its control points and ends on an on-curve point; between two
// controls in a row lies the implied on-curve point half way.
std::vector<uint8_t> QuadraticRecords(const FontFace::RawOutline& raw, double scale, const Transform& t) {
  RecordWriter w;
  auto at = [&](OutlinePoint p) { return t.Apply({p.x * scale, p.y * scale}); };
  int first = 0;
  for (int end : raw.contourEnds) {
    const int n = end - first + 1;
    if (n <= 0) {
      first = end + 1;
      continue;
    }
    // Begin at an on-curve point; without one, at the middle of the first two.
    int startIndex = -1;
    for (int i = 0; i < n; ++i) {
      if (raw.onCurve[size_t(first + i)] == 1) {
        startIndex = i;
        break;
      }
    }
    std::vector<std::pair<OutlinePoint, bool>> seq;  // point, on curve
    OutlinePoint start;
    if (startIndex >= 0) {
      start = raw.points[size_t(first + startIndex)];
      for (int k = 1; k <= n; ++k) {
        const int i = first + (startIndex + k) % n;
        seq.push_back({raw.points[size_t(i)], raw.onCurve[size_t(i)] == 1});
      }
    } else {
      const OutlinePoint a = raw.points[size_t(first)], b = raw.points[size_t(first + (1 % n))];
      start = {(a.x + b.x) / 2, (a.y + b.y) / 2};
      for (int k = 1; k <= n; ++k) seq.push_back({raw.points[size_t(first + k % n)], false});
      seq.push_back({start, true});
    }
    w.StartPolygon(at(start));
    std::vector<OutlinePoint> controls;
    for (const auto& [p, on] : seq) {
      if (!on) {
        controls.push_back(at(p));
        continue;
      }
      const OutlinePoint q = at(p);
      if (controls.empty()) {
        w.Add(TT_PRIM_LINE, &q, 1, true);
      } else {
        controls.push_back(q);
        w.Add(TT_PRIM_QSPLINE, controls.data(), int(controls.size()), false);
        w.EndCurve();
        controls.clear();
      }
    }
    w.FinishPolygon();
    first = end + 1;
  }
  return std::move(w.bytes());
}

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void Add(OutlinePoint p) {
    if (empty) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
      empty = false;
    }
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
};

}  // namespace

DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size, LPVOID buffer,
                       const MAT2* matrix) {
  const std::optional<ResolvedFont> font = ResolveDCFont(dc);
  if (!font || metrics == nullptr) return GDI_ERROR;
  const FontFace& face = *font->face;
  // A bitmap face has no outlines to give.
  if (!face.IsScalable()) return GDI_ERROR;
  uint32_t glyph = character;
  if ((format & GGO_GLYPH_INDEX) == 0) {
    const char bytes[2] = {char(character >> 8), char(character & 0xFF)};
    const bool pair = character > 0xFF;
    const std::vector<uint32_t> code = DecodeText(*font, pair ? bytes : bytes + 1, pair ? 2 : 1);
    glyph = code.empty() ? 0 : face.GlyphIndex(code[0]);
  }
  if (glyph >= uint32_t(face.GlyphCount())) return GDI_ERROR;
  Transform t;
  if (matrix != nullptr) {
    t.m11 = FromFixed(matrix->eM11);
    t.m12 = FromFixed(matrix->eM12);
    t.m21 = FromFixed(matrix->eM21);
    t.m22 = FromFixed(matrix->eM22);
    t.identity = t.m11 == 1 && t.m12 == 0 && t.m21 == 0 && t.m22 == 1;
  }
  const double em = font->emPixels;
  const GlyphPath path = face.Outline(glyph, em);
  Box box;
  for (const OutlineSegment& s : path) {
    const int points = s.kind == OutlineSegment::kCubic ? 3 : s.kind == OutlineSegment::kClose ? 0 : 1;
    for (int i = 0; i < points; ++i) box.Add(t.Apply(s.p[i]));
  }
  const double advance = face.Advance(glyph) * em / double(face.UnitsPerEm());
  GLYPHMETRICS gm{};
  if (box.empty) {
    gm.gmBlackBoxX = gm.gmBlackBoxY = 1;  // a blank glyph has a one-pixel box
  } else {
    gm.gmBlackBoxX = UINT(std::max(1.0, std::ceil(box.x1) - std::floor(box.x0)));
    gm.gmBlackBoxY = UINT(std::max(1.0, std::ceil(box.y1) - std::floor(box.y0)));
    gm.gmptGlyphOrigin = {LONG(std::floor(box.x0)), LONG(std::ceil(box.y1))};
  }
  gm.gmCellIncX = short(std::lround(advance * t.m11));
  gm.gmCellIncY = short(std::lround(advance * t.m12));
  *metrics = gm;

  const UINT kind = format & ~(GGO_GLYPH_INDEX | GGO_UNHINTED);
  std::vector<uint8_t> bytes;
  if (kind == GGO_METRICS || kind == GGO_BITMAP) {
    // Rows of 1-bit pixels, each padded to four bytes, top row first.
    if (!t.identity) return GDI_ERROR;
    const UINT stride = ((gm.gmBlackBoxX + 31) / 32) * 4;
    bytes.assign(size_t(stride) * gm.gmBlackBoxY, 0);
    if (kind == GGO_METRICS) return DWORD(bytes.size());
    if (!box.empty) {
      const FontFace::Coverage c = face.Render(glyph, em);
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          if (c.alpha[size_t(y) * size_t(c.width) + size_t(x)] < 128) continue;
          const int bx = c.left + x - gm.gmptGlyphOrigin.x, by = c.top + y + gm.gmptGlyphOrigin.y;
          if (bx < 0 || by < 0 || bx >= int(gm.gmBlackBoxX) || by >= int(gm.gmBlackBoxY)) continue;
          bytes[size_t(by) * stride + size_t(bx / 8)] |= uint8_t(0x80 >> (bx % 8));
        }
      }
    }
  } else if (kind == GGO_NATIVE && face.Technology() == FontTechnology::kTrueType) {
    bytes = QuadraticRecords(face.Raw(glyph), em / double(face.UnitsPerEm()), t);
  } else if (kind == GGO_NATIVE || kind == GGO_BEZIER) {
    bytes = BezierRecords(path, t);
  } else {
    return GDI_ERROR;
  }
  if (buffer == nullptr || size == 0) return DWORD(bytes.size());
  if (size < bytes.size()) return GDI_ERROR;
  std::memcpy(buffer, bytes.data(), bytes.size());
  return DWORD(bytes.size());
}

}  // namespace platform
