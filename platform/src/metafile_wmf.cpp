// 16-bit metafiles: the header and record chain checked, and the records
// played, each read field by field from its own bytes (16-bit parameters,
// points as y before x where the format has them so).
#include <algorithm>
#include <cmath>
#include <limits>

#include "metafile_internal.h"
#include "sdk/byte_order.h"

namespace platform::detail {
namespace {

enum WmfRecord : uint16_t {
  kEof = 0x0000,
  kSaveDC = 0x001E,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetRop2 = 0x0104,
  kSetPolyFillMode = 0x0106,
  kSetStretchBltMode = 0x0107,
  kRestoreDC = 0x0127,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kCreatePalette = 0x00F7,
  kCreatePen = 0x02FA,
  kCreateFont = 0x02FB,
  kCreateBrush = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kEscape = 0x0626,
  kCreateRegion = 0x06FF,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43,
};

constexpr size_t kHeaderSize = 18;

struct WmfHeader {
  uint16_t type, headerWords, version;
  uint32_t words;
  uint16_t objects;
};

std::optional<WmfHeader> ReadHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  lm::ByteReader r(bytes);
  WmfHeader h;
  h.type = r.U16();
  h.headerWords = r.U16();
  h.version = r.U16();
  h.words = r.U32();
  h.objects = r.U16();
  if ((h.type != 1 && h.type != 2) || h.headerWords != 9 || (h.version != 0x100 && h.version != 0x300) ||
      uint64_t(h.words) * 2 < kHeaderSize)
    return std::nullopt;
  return h;
}

// Walks the records; `visit` gets each function and its parameters. False
// when the chain is broken or has no end record.
template <typename Visit>
bool WalkRecords(std::span<const uint8_t> bytes, Visit&& visit) {
  const std::optional<WmfHeader> h = ReadHeader(bytes);
  if (!h) return false;
  // Some writers count a placeable header in the size; the end record
  // within the data is what ends the metafile.
  const size_t end = size_t(std::min<uint64_t>(uint64_t(h->words) * 2, bytes.size()));
  size_t at = kHeaderSize;
  while (at + 6 <= end) {
    const uint64_t size = uint64_t(lm::LoadLE32(bytes.data() + at)) * 2;
    const uint16_t function = lm::LoadLE16(bytes.data() + at + 4);
    if (size < 6 || size > end - at) return false;
    if (function == kEof) return true;
    if (!visit(function, bytes.subspan(at + 6, size_t(size - 6)))) return true;
    at += size_t(size);
  }
  return false;
}

MetaPoint ReadYX(lm::ByteReader& r) {
  const double y = r.I16();
  return {double(r.I16()), y};
}

std::vector<MetaPoint> ReadPoints(lm::ByteReader& r, size_t count) {
  if (count * 4 > r.remaining()) throw lm::ShortRecordError();
  std::vector<MetaPoint> points(count);
  for (MetaPoint& p : points) {
    p.x = r.I16();
    p.y = r.I16();
  }
  return points;
}

// A packed DIB: header, colours, then pixels, as bitmap records hold it.
std::optional<std::vector<uint32_t>> ReadPackedDib(std::span<const uint8_t> dib, UINT usage, DibSource source) {
  if (dib.size() < 40) return std::nullopt;
  const uint32_t headerSize = lm::LoadLE32(dib.data());
  const uint16_t bpp = lm::LoadLE16(dib.data() + 14);
  const uint32_t used = lm::LoadLE32(dib.data() + 32);
  if (headerSize < 40 || headerSize > dib.size() || bpp == 0 || bpp > 32) return std::nullopt;
  const uint64_t colors = bpp <= 8 ? (used != 0 && used < (1u << bpp) ? used : 1u << bpp) : 0;
  const uint64_t infoSize = headerSize + colors * 4;
  if (infoSize > dib.size()) return std::nullopt;
  return ReadDibPixels(dib.first(size_t(infoSize)), dib.subspan(size_t(infoSize)), usage, source);
}

class WmfPlayer {
 public:
  WmfPlayer(MetaPlayer& player, WmfWindow picture) : p_(player), picture_(picture) { UpdateMapping(); }

  // The current window onto the picture's window.
  void UpdateMapping() {
    const MetaDCState& s = p_.state();
    Affine map;
    if (s.mapMode == MM_ANISOTROPIC || s.mapMode == MM_ISOTROPIC) {
      if (s.windowExt.x != 0 && s.windowExt.y != 0) {
        map.a = picture_.ext.x / s.windowExt.x;
        map.d = picture_.ext.y / s.windowExt.y;
      }
      map.e = picture_.org.x - s.windowOrg.x * map.a;
      map.f = picture_.org.y - s.windowOrg.y * map.d;
    }
    p_.SetLogicalToPicture(map);
  }

  Outcome Play(uint16_t function, lm::ByteReader& r, std::span<const uint8_t> params) {
    MetaDCState& s = p_.state();
    using K = MetaObject::Kind;
    switch (function) {
      case kSetBkMode: s.backgroundMode = r.I16() == TRANSPARENT ? TRANSPARENT : OPAQUE; return kPlayed;
      case kSetRop2:
      case kSetStretchBltMode:
      case kEscape:
      case kSetViewportOrg:
      case kSetViewportExt: return kPlayed;
      case kSetMapMode:
        s.mapMode = r.I16();
        UpdateMapping();
        return kPlayed;
      case kSetWindowOrg:
        s.windowOrg = ReadYX(r);
        UpdateMapping();
        return kPlayed;
      case kSetWindowExt:
        s.windowExt = ReadYX(r);
        UpdateMapping();
        return kPlayed;
      case kSetPolyFillMode: s.fillMode = r.I16() == WINDING ? WINDING : ALTERNATE; return kPlayed;
      case kSetTextAlign: s.align = r.U16(); return kPlayed;
      case kSetTextColor: s.text = r.U32() & 0xFFFFFF; return kPlayed;
      case kSetBkColor: s.background = r.U32() & 0xFFFFFF; return kPlayed;
      case kSaveDC: p_.Save(); return kPlayed;
      case kRestoreDC:
        p_.Restore(r.I16());
        UpdateMapping();
        return kPlayed;
      case kCreatePen: {
        const uint16_t style = r.U16();
        const int16_t width = r.I16();
        r.Skip(2);
        const COLORREF color = r.U32() & 0xFFFFFF;
        return Created(p_.CreateInFreeSlot(Pen((style & 0xF) != PS_NULL, double(std::abs(width)), color, style)));
      }
      case kCreateBrush: {
        const uint16_t style = r.U16();
        const COLORREF color = r.U32() & 0xFFFFFF;
        if (style == BS_HATCHED) return Created(p_.CreateInFreeSlot(HatchBrush(color, r.U16())));
        return Created(p_.CreateInFreeSlot({K::kBrush, style != BS_NULL, 0, color, {}}));
      }
      case kDibCreatePatternBrush: {
        // The style word, the colour usage, then a packed DIB.
        r.Skip(2);
        const UINT usage = r.U16();
        const std::span<const uint8_t> dib = params.subspan(r.position());
        std::optional<std::vector<uint32_t>> pixels;
        DibSource source;
        if (dib.size() >= 40) {
          source.width = std::abs(int32_t(lm::LoadLE32(dib.data() + 4)));
          source.height = std::abs(int32_t(lm::LoadLE32(dib.data() + 8)));
          if (source.width > 0 && source.height > 0 && int64_t(source.width) * source.height <= (1 << 24))
            pixels = ReadPackedDib(dib, usage, source);
        }
        if (!pixels) return Created(p_.CreateInFreeSlot({K::kBrush, true, 0, 0, {}}));
        return Created(p_.CreateInFreeSlot(PatternBrush(*pixels, source.width, source.height)));
      }
      case kCreateFont: {
        MetaObject font{K::kFont, true, 0, 0, {}};
        font.font.lfHeight = r.I16();
        font.font.lfWidth = r.I16();
        r.Skip(4);
        font.font.lfWeight = r.I16();
        font.font.lfItalic = r.U8();
        r.Skip(7);
        const size_t faceBytes = std::min<size_t>(r.remaining(), 31);
        r.Bytes(font.font.lfFaceName, faceBytes);
        return Created(p_.CreateInFreeSlot(font));
      }
      case kCreatePatternBrush: {
        // The bitmap's type, width, height, bytes a row, planes and bits a
        // pixel, 22 bytes the player has no use for, then the rows.
        r.Skip(2);
        const int width = r.I16(), height = r.I16(), rowBytes = r.I16();
        const int planes = r.U8(), bitsPixel = r.U8();
        r.Skip(22);
        const std::span<const uint8_t> bits = params.subspan(r.position());
        return Created(p_.CreateInFreeSlot(DeviceBitmapBrush(width, height, rowBytes, planes * bitsPixel, bits)));
      }
      case kCreatePalette:
      case kCreateRegion:
        // They hold a slot of the table; selecting one leaves the pen and
        // the brush as they are.
        return Created(p_.CreateInFreeSlot({K::kFont, true, 0, 0, {}}));
      case kSelectObject: return p_.Select(r.U16()) ? kPlayed : kBad;
      case kDeleteObject: return p_.Delete(r.U16()) ? kPlayed : kBad;
      case kMoveTo: p_.MoveTo(ReadYX(r)); return kPlayed;
      case kLineTo: p_.LineTo(ReadYX(r)); return kPlayed;
      case kRectangle:
      case kEllipse: {
        const double bottom = r.I16(), right = r.I16(), top = r.I16(), left = r.I16();
        function == kRectangle ? p_.Rectangle({left, top}, {right, bottom}) : p_.Ellipse({left, top}, {right, bottom});
        return kPlayed;
      }
      case kPolygon:
      case kPolyline: {
        const int16_t count = r.I16();
        if (count < 0) return kBad;
        const std::vector<MetaPoint> points = ReadPoints(r, size_t(count));
        function == kPolygon ? p_.Polygon(points) : p_.Polyline(points);
        return kPlayed;
      }
      case kPolyPolygon: {
        const uint16_t figures = r.U16();
        std::vector<int> counts(figures);
        size_t total = 0;
        for (int& c : counts) total += size_t(c = r.U16());
        const std::vector<MetaPoint> points = ReadPoints(r, total);
        p_.PolyPolygon(points, counts);
        return kPlayed;
      }
      case kTextOut: {
        const int16_t count = r.I16();
        if (count < 0) return kBad;
        std::string text(size_t(count), '\0');
        r.Bytes(text.data(), text.size());
        r.Skip(size_t(count) % 2);
        p_.Text(ReadYX(r), std::move(text));
        return kPlayed;
      }
      case kExtTextOut: {
        const MetaPoint at = ReadYX(r);
        const int16_t count = r.I16();
        const uint16_t options = r.U16();
        if (count < 0) return kBad;
        if (options & (ETO_OPAQUE | ETO_CLIPPED)) r.Skip(8);
        std::string text(size_t(count), '\0');
        r.Bytes(text.data(), text.size());
        p_.Text(at, std::move(text));
        return kPlayed;
      }
      case kStretchDib:
      case kDibStretchBlt:
      case kDibBitBlt:
      case kSetDibToDev: return Bitmap(function, r, params);
      default: return kUnknown;
    }
  }

 private:
  // A table without a free slot keeps the object out; later indexes still match.
  static Outcome Created(bool kept) { return kept ? kPlayed : kBad; }

  Outcome Bitmap(uint16_t function, lm::ByteReader& r, std::span<const uint8_t> params) {
    UINT usage = DIB_RGB_COLORS;
    DibSource source;
    double destWidth = 0, destHeight = 0;
    // Copies without stretching: the source's y, x, height and width, the
    // destination as large.
    const auto unstretched = [&] {
      source.y = r.I16();
      source.x = r.I16();
      source.height = r.I16();
      source.width = r.I16();
      destWidth = source.width;
      destHeight = source.height;
    };
    if (function == kSetDibToDev) {
      usage = r.U16();
      r.Skip(4);  // scan lines: the whole DIB is taken
      unstretched();
    } else {
      r.Skip(4);  // the raster operation: the player copies
      if (function == kStretchDib) usage = r.U16();
      if (function == kDibBitBlt) {
        unstretched();
      } else {
        source.height = r.I16();
        source.width = r.I16();
        source.y = r.I16();
        source.x = r.I16();
        destHeight = r.I16();
        destWidth = r.I16();
      }
    }
    const MetaPoint at = ReadYX(r);
    auto pixels = ReadPackedDib(params.subspan(r.position()), usage, source);
    if (!pixels) return kBad;
    p_.Image(at, {at.x + destWidth, at.y + destHeight}, source.width, source.height, std::move(*pixels));
    return kPlayed;
  }

  MetaPlayer& p_;
  WmfWindow picture_;
};

// Collects the extent of what a metafile draws.
class ExtentSink : public MetafileSink {
 public:
  void Shape(const MetaShape& shape) override {
    for (const MetaPoint& p : shape.points) Add(p);
  }
  void Text(const MetaText& text) override { Add(text.at); }
  void Image(const MetaImage& image) override {
    Add(image.topLeft);
    Add(image.bottomRight);
  }
  double left = std::numeric_limits<double>::max(), top = left, right = -left, bottom = -left;

 private:
  void Add(MetaPoint p) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
};

// The first window the metafile sets (its origin 0 when it sets none).
std::optional<WmfWindow> FirstWindow(std::span<const uint8_t> bytes) {
  WmfWindow window;
  bool orgSeen = false, extSeen = false;
  WalkRecords(bytes, [&](uint16_t function, std::span<const uint8_t> params) {
    if (params.size() >= 4 && ((function == kSetWindowOrg && !orgSeen) || (function == kSetWindowExt && !extSeen))) {
      lm::ByteReader r(params);
      (function == kSetWindowOrg ? window.org : window.ext) = ReadYX(r);
      (function == kSetWindowOrg ? orgSeen : extSeen) = true;
    }
    return !(orgSeen && extSeen);
  });
  if (!extSeen || window.ext.x == 0 || window.ext.y == 0) return std::nullopt;
  return window;
}

}  // namespace

bool CheckWmf(std::span<const uint8_t> bytes) {
  if (!WalkRecords(bytes, [](uint16_t, std::span<const uint8_t>) { return true; })) return false;
  // Coordinates are 16-bit, so only the window can make a picture too large.
  const std::optional<WmfWindow> window = FirstWindow(bytes);
  return !window || (std::fabs(window->ext.x) <= double(kMostMetafileExtent) &&
                     std::fabs(window->ext.y) <= double(kMostMetafileExtent));
}

WmfWindow WmfPictureWindow(std::span<const uint8_t> bytes) {
  if (const std::optional<WmfWindow> window = FirstWindow(bytes)) return *window;
  // Without a window the picture is what it draws, in its own units.
  ExtentSink extent;
  PlayWmf(bytes, Affine{}, extent);
  if (extent.right < extent.left) return {{0, 0}, {1, 1}};
  return {{extent.left, extent.top},
          {std::max(1.0, extent.right - extent.left), std::max(1.0, extent.bottom - extent.top)}};
}

MetafilePlayCounts PlayWmf(std::span<const uint8_t> bytes, const Affine& pictureToTarget, MetafileSink& sink) {
  const std::optional<WmfHeader> h = ReadHeader(bytes);
  if (!h) return {};
  MetaPlayer player(sink, pictureToTarget, h->objects);
  WmfPlayer wmf(player, FirstWindow(bytes).value_or(WmfWindow{{0, 0}, {1, 1}}));
  const bool whole = WalkRecords(bytes, [&](uint16_t function, std::span<const uint8_t> params) {
    lm::ByteReader r(params);
    try {
      Count(player.counts(), wmf.Play(function, r, params));
    } catch (const lm::ShortRecordError&) {
      ++player.counts().bad;
    }
    return true;
  });
  if (!whole) ++player.counts().bad;  // the rest cannot be read
  return player.counts();
}

}  // namespace platform::detail
