// DrawEnhancedMetafile: the platform's metafile player drawing through the
// live port, one port call per figure, text run and image, so that the
// recording port, captures and every patched port see what the metafile
// holds.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "host/drawing.h"
#include "host/host.h"
#include "host/paint_records.h"
#include "platform/metafile.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"

namespace lm::host {
namespace {

ColorRecord ToColorRecord(platform::COLORREF c) {
  auto channel = [](unsigned v) { return uint16_t(v * 257); };
  return ColorRecord{
      0, {}, 65535, {channel(c & 0xFF), channel((c >> 8) & 0xFF), channel((c >> 16) & 0xFF), 0}, FourCC("rgb ")};
}

// A pen style as a dash in pen widths: dashes three wide, dots one, gaps one.
DashRecord DashOfPenStyle(int style) {
  DashRecord dash{kFixedOne, 0, {}};
  auto pattern = [&dash](std::initializer_list<int> lengths) {
    for (int length : lengths) dash.lengths[dash.count++] = length << 16;
  };
  switch (style) {
    case platform::PS_DASH: pattern({3, 1}); break;
    case platform::PS_DOT: pattern({1, 1}); break;
    case platform::PS_DASHDOT: pattern({3, 1, 1, 1}); break;
    case platform::PS_DASHDOTDOT: pattern({3, 1, 1, 1, 1, 1}); break;
    default: break;
  }
  return dash;
}

class PortSink : public platform::MetafileSink {
 public:
  explicit PortSink(DrawPortProcs& port) : p_(port) {}

  void Shape(const platform::MetaShape& shape) override {
    using Kind = platform::MetaShapeKind;
    if (shape.stroke) {
      const ColorRecord pen = ToColorRecord(shape.penColor);
      p_.SetPortPen(kInkSolid, &pen, "");
      const Fixed width = DoubleToFixed(shape.penWidth);
      p_.SetPenSize(width, width);
      const DashRecord dash = DashOfPenStyle(shape.penStyle);
      p_.SetPenDash(dash.count > 0 ? &dash : nullptr);
    }
    if (shape.fill && shape.patterned) {
      // Hatched and pattern brushes fill with their 8 x 8 pattern, a bit a point.
      const auto rgb = [](platform::COLORREF c) {
        return RGBColor16{uint16_t((c & 0xFF) * 257), uint16_t(((c >> 8) & 0xFF) * 257),
                          uint16_t(((c >> 16) & 0xFF) * 257)};
      };
      const int16_t flags = shape.patternClear ? kPatternClearZeros : 0;
      PatternInk pattern{{}, rgb(shape.fillColor), rgb(shape.patternBack), 8, 8, 8, 1, 1, flags};
      std::copy(std::begin(shape.pattern), std::end(shape.pattern), pattern.rows);
      p_.SetPortFill(kInkPattern, &pattern, "");
    } else if (shape.fill) {
      const ColorRecord fill = ToColorRecord(shape.fillColor);
      p_.SetPortFill(kInkSolid, &fill, "");
    }
    CurrentDrawing().state().fillRule = shape.winding ? 1 : 0;
    const int32_t verb = (shape.fill ? kVerbFill : 0) | (shape.stroke ? kVerbFrame : 0);
    // Figures are closed by coming back to their first point.
    std::vector<DoublePoint> points;
    std::vector<int32_t> counts;
    size_t at = 0;
    for (size_t f = 0; f < shape.counts.size(); ++f) {
      const int count = std::max(shape.counts[f], 0);
      for (int i = 0; i < count; ++i)
        points.push_back({shape.points[at + size_t(i)].x, shape.points[at + size_t(i)].y});
      if (count > 0 && shape.closed[f]) points.push_back({shape.points[at].x, shape.points[at].y});
      counts.push_back(count > 0 && shape.closed[f] ? count + 1 : count);
      at += size_t(count);
    }
    if (points.empty() || counts.size() > 32767) return;
    std::vector<FixedPoint> fixed;
    for (const DoublePoint& q : points) fixed.push_back({DoubleToFixed(q.v), DoubleToFixed(q.h)});
    const FixedRect box{DoubleToFixed(shape.box[0].y), DoubleToFixed(shape.box[0].x), DoubleToFixed(shape.box[1].y),
                        DoubleToFixed(shape.box[1].x)};
    switch (shape.kind) {
      case Kind::kRectangle: p_.DrawRect(verb, &box); break;
      case Kind::kEllipse: p_.DrawOval(verb, &box); break;
      case Kind::kPolygon: p_.DrawPolygon(verb, fixed.data(), int32_t(fixed.size())); break;
      case Kind::kPolyPolygon: p_.DrawPolyPolygon(verb, fixed.data(), counts.data(), int32_t(counts.size())); break;
      case Kind::kPolyline:
      case Kind::kPath:
        p_.DrawPolygonPaths(verb, points.data(), counts.data(), static_cast<int16_t>(counts.size()));
        break;
    }
  }

  void Text(const platform::MetaText& text) override {
    const ColorRecord color = ToColorRecord(text.color);
    p_.SetPortFill(kInkSolid, &color, "");
    p_.SetForeColor(&color);
    const double size = std::clamp(text.height, 1.0, 32767.0);
    p_.TextSetup(CurrentDrawing().state().font, static_cast<int16_t>(std::lround(size)), 0, 72);
    p_.SetTextSize(DoubleToFixed(size));
    // Runs start at the baseline; the metafile's point may be the top or the bottom.
    double v = text.at.y;
    const platform::UINT vertical = text.align & platform::TA_BASELINE;
    if (vertical == platform::TA_TOP) v += size * 0.8;
    if (vertical == platform::TA_BOTTOM) v -= size * 0.2;
    p_.SetPenLocation(DoubleToFixed(text.at.x), DoubleToFixed(v));
    p_.DrawTextRun(nullptr, 0, 0, text.text.data(), int32_t(text.text.size()), 0, 0, kPathFill);
  }

  // The port draws images one pixel a point: a port matrix stretches the
  // pixels onto the image's box, so they keep their own count.
  void Image(const platform::MetaImage& image) override {
    if (image.columns <= 0 || image.rows <= 0) return;
    // A picture of greys only goes on as a grey image (a paint object made
    // of it keeps one channel).
    const bool grey = std::all_of(image.pixels.begin(), image.pixels.end(), [](uint32_t p) {
      return (p >> 16 & 0xFF) == (p & 0xFF) && (p >> 8 & 0xFF) == (p & 0xFF);
    });
    const size_t step = grey ? 1 : 3;
    std::vector<uint8_t> bytes(size_t(image.columns) * size_t(image.rows) * step);
    for (size_t i = 0; i < image.pixels.size() && i * step + step - 1 < bytes.size(); ++i) {
      for (size_t k = 0; k < step; ++k) bytes[i * step + k] = uint8_t(image.pixels[i] >> (16 - 8 * (grey ? 2 : k)));
    }
    PixelMapRecord map{};
    map.bottom = image.rows;
    map.right = image.columns;
    map.mode = grey ? kModeGray : kModeRGB;
    map.rowBytes = image.columns * int32_t(step);
    map.pixelStep = int32_t(step);
    map.planeStep = 1;
    map.baseAddr = bytes.data();
    // The pixels' corners where the picture puts them, turned or mirrored.
    const platform::MetaPoint* c = image.corners;
    Matrix place = kIdentityMatrix;
    place.m[0] = (c[1].x - c[0].x) / image.columns;
    place.m[1] = (c[1].y - c[0].y) / image.columns;
    place.m[3] = (c[2].x - c[0].x) / image.rows;
    place.m[4] = (c[2].y - c[0].y) / image.rows;
    place.m[6] = c[0].x;
    place.m[7] = c[0].y;
    p_.PushPortMatrix(&place);
    p_.DrawPixmap(&map, 0, 0, 0, nullptr, nullptr, 0);
    p_.PopPortMatrix();
  }

 private:
  DrawPortProcs& p_;
};

int32_t DrawEnhancedMetafile(void* metafile, const void* header, int32_t /*foreign*/) {
  auto* handle = static_cast<platform::HENHMETAFILE>(metafile);
  platform::ENHMETAHEADER read{};
  if (header == nullptr) {
    if (platform::GetEnhMetaFileHeader(handle, sizeof read, &read) == 0) return -1;
    header = &read;
  }
  const auto* h = static_cast<const platform::ENHMETAHEADER*>(header);
  constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
  const platform::MetaPoint topLeft{h->rclFrame.left * kPointsPerHundredthMm, h->rclFrame.top * kPointsPerHundredthMm};
  const platform::MetaPoint bottomRight{h->rclFrame.right * kPointsPerHundredthMm,
                                        h->rclFrame.bottom * kPointsPerHundredthMm};
  Drawing& drawing = CurrentDrawing();
  drawing.SaveDrawingState();
  PortSink sink(drawing.port());
  const bool played = platform::PlayEnhMetaFileTo(handle, topLeft, bottomRight, sink).has_value();
  drawing.RestoreDrawingState();
  return played ? 0 : -1;
}

}  // namespace

void InstallMetafileProcs(HostProcs& procs) { procs.DrawEnhancedMetafile = &DrawEnhancedMetafile; }

}  // namespace lm::host
