// Enhanced metafiles: the header and record chain checked, and the records
// played, each read field by field from its own bytes.
#include <cmath>

#include "metafile_internal.h"
#include "sdk/byte_order.h"

namespace platform::detail {
namespace {

enum EmfRecord : uint32_t {
  kHeader = 1,
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolylineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kSetWindowExt = 9,
  kSetWindowOrg = 10,
  kSetViewportExt = 11,
  kSetViewportOrg = 12,
  kEof = 14,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetRop2 = 20,
  kSetStretchBltMode = 21,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kMoveTo = 27,
  kSaveDC = 33,
  kRestoreDC = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrush = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kLineTo = 54,
  kSetMiterLimit = 58,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kAbortPath = 68,
  kComment = 70,
  kStretchDIBits = 81,
  kCreateFont = 82,
  kExtTextOutW = 84,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kExtCreatePen = 95,
};

constexpr size_t kHeaderBase = 88;  // the header up to szlMillimeters
constexpr uint32_t kStockObject = 0x80000000u;

Affine ReadXform(lm::ByteReader& r) {
  auto f = [&r] {
    const uint32_t bits = r.U32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return std::isfinite(v) ? double(v) : 0.0;
  };
  Affine x;
  x.a = f();
  x.b = f();
  x.c = f();
  x.d = f();
  x.e = f();
  x.f = f();
  return x;
}

COLORREF ReadColor(lm::ByteReader& r) { return r.U32() & 0x00FFFFFF; }

RECT ReadRect(lm::ByteReader& r) {
  RECT rect;
  rect.left = r.I32();
  rect.top = r.I32();
  rect.right = r.I32();
  rect.bottom = r.I32();
  return rect;
}

// `count` points of 32-bit or 16-bit coordinates, refused beyond the record.
std::vector<MetaPoint> ReadPoints(lm::ByteReader& r, uint32_t count, bool small) {
  if (uint64_t(count) * (small ? 4 : 8) > r.remaining()) throw lm::ShortRecordError();
  std::vector<MetaPoint> points(count);
  for (MetaPoint& p : points) {
    p.x = small ? r.I16() : r.I32();
    p.y = small ? r.I16() : r.I32();
  }
  return points;
}

class EmfPlayer {
 public:
  EmfPlayer(MetaPlayer& player) : p_(player) {}

  void UpdateMapping() {
    MetaDCState& s = p_.state();
    Affine window;
    double sx = 1, sy = 1;
    if ((s.mapMode == MM_ANISOTROPIC || s.mapMode == MM_ISOTROPIC) && s.windowExt.x != 0 && s.windowExt.y != 0) {
      sx = s.viewportExt.x / s.windowExt.x;
      sy = s.viewportExt.y / s.windowExt.y;
    }
    window.a = sx;
    window.d = sy;
    window.e = s.viewportOrg.x - s.windowOrg.x * sx;
    window.f = s.viewportOrg.y - s.windowOrg.y * sy;
    p_.SetLogicalToPicture(window.After(s.world));
  }

  // Plays one record's body; false for a kind this player does not know.
  Outcome Play(uint32_t type, lm::ByteReader& r) {
    MetaDCState& s = p_.state();
    switch (type) {
      case kHeader:
      case kEof:
      case kComment:
      case kSetRop2:
      case kSetStretchBltMode:
      case kSetMiterLimit: return kPlayed;
      case kSetBkMode: s.backgroundMode = r.U32() == TRANSPARENT ? TRANSPARENT : OPAQUE; return kPlayed;
      case kSetMapMode:
        s.mapMode = r.I32();
        UpdateMapping();
        return kPlayed;
      case kSetWindowExt:
      case kSetWindowOrg:
      case kSetViewportExt:
      case kSetViewportOrg: {
        const MetaPoint v{double(r.I32()), double(r.I32())};
        (type == kSetWindowExt     ? s.windowExt
         : type == kSetWindowOrg   ? s.windowOrg
         : type == kSetViewportExt ? s.viewportExt
                                   : s.viewportOrg) = v;
        UpdateMapping();
        return kPlayed;
      }
      case kSetWorldTransform:
        s.world = ReadXform(r);
        UpdateMapping();
        return kPlayed;
      case kModifyWorldTransform: {
        const Affine x = ReadXform(r);
        const uint32_t mode = r.U32();
        if (mode == 1) s.world = Affine{};
        if (mode == 2) s.world = s.world.After(x);  // the new transform applies first
        if (mode == 3) s.world = x.After(s.world);
        if (mode == 4) s.world = x;
        UpdateMapping();
        return kPlayed;
      }
      case kSetPolyFillMode: s.fillMode = r.I32() == WINDING ? WINDING : ALTERNATE; return kPlayed;
      case kSetTextAlign: s.align = r.U32(); return kPlayed;
      case kSetTextColor: s.text = ReadColor(r); return kPlayed;
      case kSetBkColor: s.background = ReadColor(r); return kPlayed;
      case kSaveDC: p_.Save(); return kPlayed;
      case kRestoreDC:
        p_.Restore(r.I32());
        UpdateMapping();
        return kPlayed;
      case kCreatePen: {
        const uint32_t index = r.U32();
        const uint32_t style = r.U32();
        const int32_t width = r.I32();
        r.Skip(4);
        const COLORREF color = ReadColor(r);
        p_.Create(index, Pen((style & 0xF) != PS_NULL, double(std::abs(width)), color, style));
        return kPlayed;
      }
      case kExtCreatePen: {
        const uint32_t index = r.U32();
        r.Skip(16);  // the pattern bitmap's place
        const uint32_t style = r.U32();
        const uint32_t width = r.U32();
        const uint32_t brushStyle = r.U32();
        const COLORREF color = ReadColor(r);
        const bool visible = (style & 0xF) != PS_NULL && brushStyle != BS_NULL;
        // Cosmetic pens (type bits 0) are one pixel whatever their width says.
        const bool geometric = (style & 0x000F0000) != 0;
        p_.Create(index, Pen(visible, geometric ? double(width) : 0.0, color, style));
        return kPlayed;
      }
      case kCreateBrush: {
        const uint32_t index = r.U32();
        const uint32_t style = r.U32();
        const COLORREF color = ReadColor(r);
        if (style == BS_HATCHED) {
          p_.Create(index, HatchBrush(color, r.U32()));
          return kPlayed;
        }
        p_.Create(index, {MetaObject::Kind::kBrush, style != BS_NULL, 0, color, {}});
        return kPlayed;
      }
      case kCreateFont: {
        const uint32_t index = r.U32();
        MetaObject font{MetaObject::Kind::kFont, true, 0, 0, {}};
        font.font.lfHeight = r.I32();
        font.font.lfWidth = r.I32();
        r.Skip(8);
        font.font.lfWeight = r.I32();
        font.font.lfItalic = r.U8();
        r.Skip(7);
        for (size_t i = 0; i < 32; ++i) {
          const uint16_t c = r.U16();
          font.font.lfFaceName[i] = i < 31 ? char(c < 256 ? c : '?') : 0;
        }
        p_.Create(index, font);
        return kPlayed;
      }
      case kSelectObject: {
        const uint32_t index = r.U32();
        if (index & kStockObject) {
          p_.SelectStock(index & ~kStockObject);
          return kPlayed;
        }
        return p_.Select(index) ? kPlayed : kBad;  // an index outside the table is ignored
      }
      case kDeleteObject: {
        return p_.Delete(r.U32()) ? kPlayed : kBad;
      }
      case kMoveTo: {
        const MetaPoint at{double(r.I32()), double(r.I32())};
        p_.MoveTo(at);
        return kPlayed;
      }
      case kLineTo: {
        const MetaPoint to{double(r.I32()), double(r.I32())};
        p_.LineTo(to);
        return kPlayed;
      }
      case kRectangle:
      case kEllipse: {
        const RECT b = ReadRect(r);
        const MetaPoint a{double(b.left), double(b.top)}, c{double(b.right), double(b.bottom)};
        type == kRectangle ? p_.Rectangle(a, c) : p_.Ellipse(a, c);
        return kPlayed;
      }
      case kPolygon:
      case kPolygon16:
      case kPolyline:
      case kPolyline16:
      case kPolyBezier:
      case kPolyBezier16:
      case kPolyBezierTo:
      case kPolyBezierTo16:
      case kPolylineTo:
      case kPolylineTo16: {
        ReadRect(r);  // bounds
        const bool small = type >= kPolyBezier16;
        const std::vector<MetaPoint> points = ReadPoints(r, r.U32(), small);
        PlayPoints(type, points);
        return kPlayed;
      }
      case kPolyPolygon:
      case kPolyPolygon16:
      case kPolyPolyline:
      case kPolyPolyline16: {
        ReadRect(r);
        const uint32_t figures = r.U32(), total = r.U32();
        if (uint64_t(figures) * 4 > r.remaining()) throw lm::ShortRecordError();
        std::vector<int> counts(figures);
        uint64_t sum = 0;
        for (int& c : counts) {
          c = int(std::min<uint32_t>(r.U32(), total));
          sum += uint32_t(c);
        }
        if (sum != total) throw lm::ShortRecordError();
        const bool small = type == kPolyPolygon16 || type == kPolyPolyline16;
        const std::vector<MetaPoint> points = ReadPoints(r, total, small);
        if (type == kPolyPolygon || type == kPolyPolygon16) {
          p_.PolyPolygon(points, counts);
        } else {
          size_t at = 0;
          for (const int c : counts) {
            p_.Polyline(std::span(points).subspan(at, size_t(c)));
            at += size_t(c);
          }
        }
        return kPlayed;
      }
      case kBeginPath: p_.BeginPath(); return kPlayed;
      case kEndPath: p_.EndPath(); return kPlayed;
      case kAbortPath: p_.AbortPath(); return kPlayed;
      case kCloseFigure: p_.CloseFigure(); return kPlayed;
      case kFillPath: p_.PaintPath(true, false); return kPlayed;
      case kStrokePath: p_.PaintPath(false, true); return kPlayed;
      case kStrokeAndFillPath: p_.PaintPath(true, true); return kPlayed;
      case kStretchDIBits: return StretchDIBits(r);
      case kExtTextOutW: return ExtTextOut(r);
      default: return kUnknown;
    }
  }

 private:
  void PlayPoints(uint32_t type, const std::vector<MetaPoint>& points) {
    switch (type) {
      case kPolygon:
      case kPolygon16: p_.Polygon(points); break;
      case kPolyline:
      case kPolyline16: p_.Polyline(points); break;
      case kPolylineTo:
      case kPolylineTo16:
        for (const MetaPoint& q : points) p_.LineTo(q);
        break;
      default: {
        // A plain bezier starts at its first point; "to" ones at the pen.
        size_t i = 0;
        if (type == kPolyBezier || type == kPolyBezier16) {
          if (points.empty()) return;
          p_.MoveTo(points[0]);
          i = 1;
        }
        for (; i + 3 <= points.size(); i += 3) p_.BezierTo(points[i], points[i + 1], points[i + 2]);
      }
    }
  }

  Outcome StretchDIBits(lm::ByteReader& r) {
    const size_t recordSize = r.remaining() + 8;
    ReadRect(r);
    const int32_t xDest = r.I32(), yDest = r.I32();
    DibSource source;
    source.x = r.I32();
    source.y = r.I32();
    source.width = r.I32();
    source.height = r.I32();
    const uint32_t offInfo = r.U32(), infoSize = r.U32(), offBits = r.U32(), bitsSize = r.U32();
    const uint32_t usage = r.U32();
    r.Skip(4);  // the raster operation: the player copies
    const int32_t cxDest = r.I32(), cyDest = r.I32();
    // The offsets count from the record's start, inside the record.
    const std::span<const uint8_t> record = body_;
    if (offInfo < 8 || uint64_t(offInfo) + infoSize > recordSize || offBits < 8 ||
        uint64_t(offBits) + bitsSize > recordSize) {
      return kBad;
    }
    auto pixels =
        ReadDibPixels(record.subspan(offInfo - 8, infoSize), record.subspan(offBits - 8, bitsSize), usage, source);
    if (!pixels) {
      return kBad;
    }
    p_.Image({double(xDest), double(yDest)}, {double(xDest) + cxDest, double(yDest) + cyDest}, source.width,
             source.height, std::move(*pixels));
    return kPlayed;
  }

  Outcome ExtTextOut(lm::ByteReader& r) {
    const size_t recordSize = r.remaining() + 8;
    ReadRect(r);
    r.Skip(12);  // graphics mode and scales
    const MetaPoint at{double(r.I32()), double(r.I32())};
    const uint32_t chars = r.U32(), offString = r.U32();
    if (offString < 8 || uint64_t(offString) + uint64_t(chars) * 2 > recordSize) {
      return kBad;
    }
    lm::ByteReader text(body_.subspan(offString - 8, size_t(chars) * 2));
    std::string out;
    for (uint32_t i = 0; i < chars; ++i) {
      const uint16_t c = text.U16();
      out.push_back(char(c < 256 ? c : '?'));
    }
    p_.Text(at, std::move(out));
    return kPlayed;
  }

 public:
  std::span<const uint8_t> body_;

 private:
  MetaPlayer& p_;
};

}  // namespace

bool CheckEmf(std::span<const uint8_t> bytes, ENHMETAHEADER& h) {
  if (bytes.size() < kHeaderBase || bytes.size() % 4 != 0) return false;
  lm::ByteReader r(bytes);
  h = ENHMETAHEADER{};
  h.iType = r.U32();
  h.nSize = r.U32();
  h.rclBounds = ReadRect(r);
  h.rclFrame = ReadRect(r);
  h.dSignature = r.U32();
  h.nVersion = r.U32();
  h.nBytes = r.U32();
  h.nRecords = r.U32();
  h.nHandles = r.U16();
  h.sReserved = r.U16();
  h.nDescription = r.U32();
  h.offDescription = r.U32();
  h.nPalEntries = r.U32();
  h.szlDevice.cx = r.I32();
  h.szlDevice.cy = r.I32();
  h.szlMillimeters.cx = r.I32();
  h.szlMillimeters.cy = r.I32();
  if (h.iType != kHeader || h.dSignature != ENHMETA_SIGNATURE || h.nSize < kHeaderBase || h.nSize % 4 != 0 ||
      h.nSize > bytes.size())
    return false;
  if (h.nSize >= 100) {
    h.cbPixelFormat = r.U32();
    h.offPixelFormat = r.U32();
    h.bOpenGL = r.U32();
  }
  if (h.nSize >= 108) {
    h.szlMicrometers.cx = r.I32();
    h.szlMicrometers.cy = r.I32();
  }
  if (h.nDescription != 0 &&
      (h.offDescription < kHeaderBase || uint64_t(h.offDescription) + uint64_t(h.nDescription) * 2 > h.nSize))
    return false;
  // A picture too large to draw is refused here, before anything is made for it.
  auto tooLarge = [](const RECT& b) {
    return std::abs(int64_t(b.right) - b.left) > kMostMetafileExtent ||
           std::abs(int64_t(b.bottom) - b.top) > kMostMetafileExtent;
  };
  if (tooLarge(h.rclBounds) || tooLarge(h.rclFrame) || h.szlDevice.cx <= 0 || h.szlDevice.cy <= 0 ||
      h.szlMillimeters.cx <= 0 || h.szlMillimeters.cy <= 0)
    return false;
  // The record chain: sizes of at least 8, multiples of 4, inside the data,
  // ending with the end record.
  size_t at = h.nSize;
  while (at + 8 <= bytes.size()) {
    const uint32_t type = lm::LoadLE32(bytes.data() + at), size = lm::LoadLE32(bytes.data() + at + 4);
    if (size < 8 || size % 4 != 0 || size > bytes.size() - at) return false;
    at += size;
    if (type == kEof) return true;
  }
  return false;
}

MetafilePlayCounts PlayEmf(std::span<const uint8_t> bytes, const Affine& pictureToTarget, MetafileSink& sink) {
  ENHMETAHEADER h;
  if (!CheckEmf(bytes, h)) return {};
  MetaPlayer player(sink, pictureToTarget, h.nHandles);
  EmfPlayer emf(player);
  emf.UpdateMapping();
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const uint32_t type = lm::LoadLE32(bytes.data() + at), size = lm::LoadLE32(bytes.data() + at + 4);
    if (size < 8 || size % 4 != 0 || size > bytes.size() - at) {
      ++player.counts().bad;  // the rest cannot be read
      break;
    }
    emf.body_ = bytes.subspan(at + 8, size - 8);
    lm::ByteReader r(emf.body_);
    try {
      Count(player.counts(), emf.Play(type, r));
    } catch (const lm::ShortRecordError&) {
      ++player.counts().bad;
    }
    at += size;
    if (type == kEof) break;
  }
  return player.counts();
}

}  // namespace platform::detail
