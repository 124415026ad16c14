#include "objects/arrowheads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "import/import_state.h"
#include "objects/dimension_objects.h"
#include "sdk/arrowhead_picture.h"
#include "sdk/byte_order.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr int32_t kArrowheadTableBlock = 3;
constexpr double kPiD = 3.14159265358979323846;
constexpr int kWedgeSteps = 16;

DrawPortProcs& ArrowPort() { return *ModuleHostGlobals->hostContext->drawPort; }

struct Point {
  double v, h;
};
Point Polar(Point from, double angle, double distance) {
  return {from.v + distance * std::sin(angle), from.h + distance * std::cos(angle)};
}
FixedPoint ToFixed(Point p) { return {DoubleToFixed(p.v), DoubleToFixed(p.h)}; }
double Distance(Point a, Point b) { return std::hypot(a.v - b.v, a.h - b.h); }

void DrawPoints(int32_t verb, const std::vector<Point>& points) {
  std::vector<FixedPoint> fixed;
  fixed.reserve(points.size());
  for (const Point& p : points) fixed.push_back(ToFixed(p));
  ArrowPort().DrawPolygon(verb, fixed.data(), int32_t(fixed.size()));
}

// The one-sided heads: which of the two corners gives way, by the shaft's direction.
void HalfHead(uint16_t flags, double shaft, Point& first, Point& second, Point replacement) {
  const bool above = shaft > kPiD;
  if (flags & kArrowHalfA) (above ? first : second) = replacement;
  if (flags & kArrowHalfB) (above ? second : first) = replacement;
}

}  // namespace

ArrowheadParams DecodeArrowhead(const uint8_t* p, uint32_t bytes) {
  uint8_t stored[kStoredArrowheadSize];
  ArrowheadParams defaults;
  EncodeArrowhead(defaults, stored);
  std::memcpy(stored, p, std::min(bytes, kStoredArrowheadSize));
  ArrowheadParams a;
  a.flags = LoadLE16(stored);
  a.angle = int16_t(LoadLE16(stored + 2));
  a.length = int16_t(LoadLE16(stored + 4));
  a.growth = int16_t(LoadLE16(stored + 6));
  a.notch = Fixed(LoadLE32(stored + 8));
  a.barAngle = int16_t(LoadLE16(stored + 12));
  a.barLength = Fixed(LoadLE32(stored + 14));
  a.barSplit = Fixed(LoadLE32(stored + 18));
  a.reserved16 = LoadLE16(stored + 22);
  a.reserved8a = stored[24];
  a.reserved8b = stored[25];
  a.reserved32 = LoadLE32(stored + 26);
  return a;
}

void EncodeArrowhead(const ArrowheadParams& a, uint8_t out[kStoredArrowheadSize]) {
  StoreLE16(out, a.flags);
  StoreLE16(out + 2, uint16_t(a.angle));
  StoreLE16(out + 4, uint16_t(a.length));
  StoreLE16(out + 6, uint16_t(a.growth));
  StoreLE32(out + 8, uint32_t(a.notch));
  StoreLE16(out + 12, uint16_t(a.barAngle));
  StoreLE32(out + 14, uint32_t(a.barLength));
  StoreLE32(out + 18, uint32_t(a.barSplit));
  StoreLE16(out + 22, a.reserved16);
  out[24] = a.reserved8a;
  out[25] = a.reserved8b;
  StoreLE32(out + 26, a.reserved32);
}

Fixed ArrowheadLength(const ArrowheadParams& a, Fixed pen) {
  if (pen < kFixedOne + 1) return Fixed(int64_t(pen) * a.length);
  return Fixed((int64_t(a.length) << 16) + int64_t(a.growth) * (pen - kFixedOne));
}

Fixed RecordPenWidth(const ObjectRecord& r) {
  const Fixed width = Fixed(uint32_t(r.penWidth) << 16 | uint32_t(r.penWidthFrac) << 8);
  const Fixed height = Fixed(uint32_t(r.penHeight) << 16 | uint32_t(r.penHeightFrac) << 8);
  return std::max(width, height);
}

bool FindArrowhead(DocumentReader& reader, const ObjectRecord& r, const uint8_t* data, uint32_t bytes,
                   ArrowheadParams* out) {
  const bool windows = reader.IsWindows();
  // Stored arrowheads in a Macintosh file's data are big-endian: turned to
  // the table's order first.
  const auto native = [windows](const uint8_t* p, uint32_t count, uint8_t* to) {
    std::memcpy(to, p, count);
    if (windows) return;
    static const uint8_t kWidths[] = {2, 2, 2, 2, 4, 2, 4, 4, 2, 1, 1, 4, 2};
    uint32_t at = 0;
    for (uint8_t w : kWidths) {
      if (at + w > count) break;
      std::reverse(to + at, to + at + w);
      at += w;
    }
  };
  uint8_t stored[32] = {};
  switch (r.kind) {
    case kStoredLine:
      if (data == nullptr || bytes < 46) return false;
      native(data + 16, kStoredArrowheadSize, stored);
      *out = DecodeArrowhead(stored, kStoredArrowheadSize);
      out->ends = uint16_t(r.param2 & 0x0F);
      return true;
    case kStoredArc: {
      if (data == nullptr || bytes < 32) return false;
      native(data, 32, stored);
      *out = DecodeArrowhead(stored, kStoredArrowheadSize);
      out->ends = LoadLE16(stored + 30);
      // An arc drawn the other way round has its ends the other way round.
      if (r.param2 >= 1) {
        const uint16_t start = out->ends & kArrowAtStart, end = out->ends & kArrowAtEnd;
        out->ends = uint16_t((out->ends & ~(kArrowAtStart | kArrowAtEnd)) | (start ? kArrowAtEnd : 0) |
                             (end ? kArrowAtStart : 0));
      }
      return true;
    }
    case kStoredPlugin:
      if (r.code == kCodeDimension) {
        if (data == nullptr || bytes < kStoredDimensionBothEnds + 1) return false;
        native(data + kStoredDimensionArrowhead, kStoredArrowheadSize, stored);
        *out = DecodeArrowhead(stored, kStoredArrowheadSize);
        out->ends = data[kStoredDimensionBothEnds] != 0 ? kArrowAtStart | kArrowAtEnd : kArrowAtEnd;
        return true;
      }
      if (r.code != kCodeObjectLink) return false;
      [[fallthrough]];
    case kStoredPolygon:
    case kStoredCurve: {
      if (!(r.flags & kStoredArrowheads)) return false;
      // A connector's entry number is its code's last two characters.
      const uint32_t n = r.kind == kStoredPlugin ? r.code & 0xFFFF : (r.code >> 16) & 0xFFFF;
      CDualArray& clusters = reader.Clusters();
      const auto* table = static_cast<const uint8_t*>(clusters.GetDataPtr(kArrowheadTableBlock));
      const uint32_t entries =
          table != nullptr ? uint32_t(clusters.GetSize(kArrowheadTableBlock)) / kArrowheadTableEntrySize : 0;
      if (n >= entries) {
        // A connector's number is its code's own characters, past every
        // table of usual size: that is no damage.
        if (r.kind != kStoredPlugin) Import().unrecognisedData = true;
        return false;
      }
      const uint8_t* entry = table + n * kArrowheadTableEntrySize;
      *out = DecodeArrowhead(entry, kStoredArrowheadSize);
      out->ends = LoadLE16(entry + 30);
      return true;
    }
    default: return false;
  }
}

Fixed DrawArrowhead(const ArrowheadParams& a, const ObjectRecord& r) {
  DrawPortProcs& port = ArrowPort();
  const Fixed pen = RecordPenWidth(r);
  ColorRecord first{}, second{};
  Host().SetColorRGB(&r.foreColor, &first);
  Host().SetColorRGB(&r.backColor, &second);
  port.SetBackColor(&first, 0);
  port.SetForeColor(&second);
  port.SetPenSize(pen, pen);
  Fixed length = ArrowheadLength(a, pen);
  const double l = FixedToDouble(length);
  // The tip at 5 points along, the shaft coming from the origin.
  const Point tip{0, 5}, shaft{0, 0};
  const double back = std::atan2(shaft.v - tip.v, shaft.h - tip.h);  // from the tip to the shaft: pi
  const double opening = a.angle * kPiD / 180;
  const int32_t verb = (a.flags & kArrowOutline) ? kVerbFrame : kVerbFillFrame;
  if (a.flags & kArrowBar) {
    const double bar = l * FixedToDouble(a.barLength);
    const double direction = back - kPiD - a.barAngle * kPiD / 180;
    Point p{}, q{};
    if (a.barSplit == 2 << 16) {
      p = Polar(tip, direction, bar);
      q = {2 * tip.v - p.v, 2 * tip.h - p.h};
    } else {
      const double split = FixedToDouble(a.barSplit);
      const double d = split != 0 ? std::min(2 * bar, 2 * bar / split) : 2 * bar;
      p = Polar(tip, direction, d);
      q = Polar(tip, direction + kPiD, std::max(2 * bar - d, 0.0));
    }
    if (std::abs(p.v - tip.v) < 1.0 / 256) p.v = tip.v;
    if (std::abs(p.h - tip.h) < 1.0 / 256) p.h = tip.h;
    const FixedPoint from = ToFixed(p), to = ToFixed(q);
    port.DrawLine(&from, &to);
  }
  switch (a.flags & (kArrowStyleMask | kArrowDot)) {
    case 1: {
      double start = back - opening, span = 2 * opening;
      if (a.flags & (kArrowHalfA | kArrowHalfB)) {
        span = opening;
        const bool keepLow = back > kPiD ? (a.flags & kArrowHalfB) != 0 : (a.flags & kArrowHalfA) != 0;
        start = keepLow ? back - opening : back;
      }
      std::vector<Point> points{tip};
      for (int i = 0; i <= kWedgeSteps; ++i) points.push_back(Polar(tip, start + span * i / kWedgeSteps, l));
      points.push_back(tip);
      DrawPoints(verb, points);
      break;
    }
    case 2:
    case 3: {
      const double side = l / std::cos(opening / 2);
      Point p1 = Polar(tip, back - opening, side), p2 = Polar(tip, back + opening, side);
      const Point middle{(p1.v + p2.v) / 2, (p1.h + p2.h) / 2};
      const double measured = Distance(middle, tip);
      length = DoubleToFixed(measured);
      if ((a.flags & kArrowStyleMask) == 2) {
        HalfHead(a.flags, back, p1, p2, middle);
        DrawPoints(verb, {tip, p1, p2, tip});
      } else {
        const double notch = FixedToDouble(a.notch);
        const Point n = Polar(tip, back, std::max(notch != 0 ? measured / notch : measured, 1.0));
        HalfHead(a.flags, back, p1, p2, n);
        DrawPoints(verb, {tip, p1, n, p2, tip});
      }
      break;
    }
    case kArrowDot:
    case kArrowDot | 1:
    case kArrowDot | 2:
    case kArrowDot | 3: {
      const FixedRect square{DoubleToFixed(tip.v - l), DoubleToFixed(tip.h - l), DoubleToFixed(tip.v + l),
                             DoubleToFixed(tip.h + l)};
      port.DrawOval(verb, &square);
      break;
    }
    default: break;
  }
  return length;
}

MemBlock MakeArrowheadPicture(const ArrowheadParams& a, const ObjectRecord& r) {
  DrawingCapture capture = Host().NewDrawingCapture(0, 3);
  if (capture == nullptr) return nullptr;
  Fixed length = 0;
  bool ended = false;
  if (Host().BeginDrawingCapture(capture, 1) == 0) {
    ArrowPort().ResetPen();
    length = DrawArrowhead(a, r);
    ended = Host().EndDrawingCapture(1) == 0;
  }
  MemBlock picture = Host().GetCapturedDrawing(capture);
  FixedRect f{};
  if (picture == nullptr || !ended || Host().GetPictureFrame(picture, &f) != 0) {
    if (picture != nullptr) Host().FreeMemBlock(picture);
    return nullptr;
  }
  const uint32_t size = Host().GetBlockSize(picture);
  MemBlock block = Host().AllocMemBlock(size + sizeof(ArrowheadPicture), 2);
  if (block == nullptr) {
    Host().FreeMemBlock(picture);
    return nullptr;
  }
  std::memcpy(static_cast<uint8_t*>(block) + sizeof(ArrowheadPicture), picture, size);
  Host().FreeMemBlock(picture);
  const Fixed pen = RecordPenWidth(r);
  const Fixed widthFactor = Host().FixedMul(pen, 34368);
  const Fixed width = f.right - f.left, height = f.bottom - f.top;
  ArrowheadPicture header{};
  header.pictureSize = size;
  const bool dot = (a.flags & kArrowDot) != 0;
  header.alongOffset = dot ? -(width / 2) : -width + ((a.flags & kArrowBar) ? pen / 2 : 0);
  if (a.flags & kArrowBar)
    header.acrossOffset = -(height / 2);
  else if (a.flags & kArrowHalfB)
    header.acrossOffset = -widthFactor;
  else if (a.flags & kArrowHalfA)
    header.acrossOffset = f.top + widthFactor - f.bottom;
  else
    header.acrossOffset = -(height / 2);
  header.axisOffset = length;
  header.usePenSize = 0;
  header.usePenInk = (a.flags & kArrowOutline) ? 0 : 1;
  header.placeOnSegments = (a.ends & kArrowModeOne) ? 1 : 0;
  StoreArrowheadPicture(block, header);
  return block;
}

ArrowheadParams RecogniseArrowhead(const void* block, uint32_t size, const ObjectRecord& r) {
  for (uint16_t style : {1, 2, 3, int(kArrowDot)}) {
    for (uint16_t bar : {0, int(kArrowBar)}) {
      for (uint16_t outline : {0, int(kArrowOutline)}) {
        for (uint16_t half : {0, int(kArrowHalfA), int(kArrowHalfB)}) {
          ArrowheadParams candidate;
          candidate.flags = uint16_t(style | bar | outline | half);
          MemBlock drawn = MakeArrowheadPicture(candidate, r);
          if (drawn == nullptr) continue;
          // Alike but for the mode word, which comes from the ends.
          const auto* a = static_cast<const uint8_t*>(drawn);
          const auto* b = static_cast<const uint8_t*>(block);
          const uint32_t head = sizeof(ArrowheadPicture);
          const bool same = Host().GetBlockSize(drawn) == size && size >= head && std::memcmp(a, b, head - 4) == 0 &&
                            std::memcmp(a + head, b + head, size - head) == 0;
          Host().FreeMemBlock(drawn);
          if (same) return candidate;
        }
      }
    }
  }
  return ArrowheadParams{};
}

ArrowheadAttributes ConvertArrowheads(DocumentReader& reader, const ObjectRecord& r, const uint8_t* data,
                                      uint32_t bytes) {
  ArrowheadAttributes out{};
  ArrowheadParams params;
  if (!FindArrowhead(reader, r, data, bytes, &params)) return out;
  const bool start = (params.ends & kArrowAtStart) != 0, end = (params.ends & kArrowAtEnd) != 0;
  if (!start && !end) return out;
  MemBlock block = MakeArrowheadPicture(params, r);
  if (block == nullptr) return out;
  const uint32_t size = Host().GetBlockSize(block);
  out.mode = (params.ends & kArrowModeOne) ? 1 : 0;
  if (start) out.startOn = 1, out.start = block, out.startSize = size;
  if (end) out.endOn = 1, out.end = block, out.endSize = size;
  return out;
}

}  // namespace lm::legacydoc
