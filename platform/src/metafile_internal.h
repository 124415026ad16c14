// What the two metafile decoders share: the held bytes, the object table,
// the drawing state, the mapping of the picture onto the target, and the
// primitives they hand to the sink.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/metafile.h"

namespace platform::detail {

// Pictures larger than this (in their own units on either axis) are refused
// before anything is drawn or allocated for them.
inline constexpr int64_t kMostMetafileExtent = int64_t(1) << 24;
// Bitmap records beyond this many pixels are skipped.
inline constexpr int64_t kMostMetafilePixels = int64_t(1) << 24;

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  MetaPoint Apply(MetaPoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // this after `first`.
  Affine After(const Affine& first) const {
    return {a * first.a + c * first.b, b * first.a + d * first.b,     a * first.c + c * first.d,
            b * first.c + d * first.d, a * first.e + c * first.f + e, b * first.e + d * first.f + f};
  }
  // How much lengths grow, on average over both axes.
  double Scale() const;
};

// What became of one record.
enum Outcome { kPlayed, kUnknown, kBad };
inline void Count(MetafilePlayCounts& counts, Outcome outcome) {
  ++(outcome == kPlayed ? counts.played : outcome == kUnknown ? counts.unknown : counts.bad);
}

struct MetaObject {
  enum class Kind { kPen, kBrush, kFont } kind = Kind::kPen;
  bool visible = true;  // a null pen or a hollow brush draws nothing
  double width = 0;     // pens, in logical units
  COLORREF color = 0;
  LOGFONTA font{};  // fonts
  int style = 0;    // pens: PS_SOLID, PS_DASH … PS_DASHDOTDOT
  // Brushes that fill with an 8 x 8 pattern: its rows, the set bits in
  // `color`, the others in `patternBack`.
  bool patterned = false;
  uint8_t pattern[8]{};
  COLORREF patternBack = 0xFFFFFF;
  // Where a pattern's colours come from when it paints: its own; a hatch's
  // gaps take the background colour of the moment (none over a transparent
  // background); a monochrome bitmap's set bits the text colour and its
  // others the background colour of the moment.
  enum class Colors : uint8_t { kOwn, kHatch, kMonochrome } colors = Colors::kOwn;
};

// A brush of a hatch style (HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
// HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS) in `color`, its gaps in the
// background of the moment; a style past them is a solid brush.
MetaObject HatchBrush(COLORREF color, uint32_t hatch);
// A brush of a device-dependent bitmap (`bits` rows of `rowBytes`, top row
// first). One bit a pixel: a monochrome pattern whose 0 pixels take the
// text colour and whose 1 pixels the background colour; 24 and 32 bits a
// pixel: as PatternBrush. Other depths hold no colours of their own: a
// solid black brush.
MetaObject DeviceBitmapBrush(int width, int height, int rowBytes, int bitsPixel, std::span<const uint8_t> bits);
// A brush of a bitmap's pixels (0x00RRGGBB, top row first): its top-left
// 8 x 8 pixels as a pattern when they hold at most two colours (the darker
// the set bits), else a solid brush of their mean colour.
MetaObject PatternBrush(const std::vector<uint32_t>& pixels, int width, int height);

// A pen of one of the line styles; styles above PS_DASHDOTDOT draw solid.
inline MetaObject Pen(bool visible, double width, COLORREF color, uint32_t style) {
  MetaObject pen{MetaObject::Kind::kPen, visible, width, color, {}};
  pen.style = (style & 0xF) <= 4 ? int(style & 0xF) : 0;
  return pen;
}

struct MetaDCState {
  MetaObject pen{MetaObject::Kind::kPen, true, 0, 0, {}};
  MetaObject brush{MetaObject::Kind::kBrush, true, 0, 0x00FFFFFF, {}};
  MetaObject font{MetaObject::Kind::kFont, true, 0, 0, {}};
  COLORREF text = 0;
  COLORREF background = 0x00FFFFFF;
  int backgroundMode = OPAQUE;
  int fillMode = ALTERNATE;
  UINT align = TA_LEFT | TA_TOP;
  MetaPoint position{};
  int mapMode = MM_TEXT;
  Affine world;
  MetaPoint windowOrg{}, windowExt{1, 1}, viewportOrg{}, viewportExt{1, 1};
};

// The player's state while one metafile plays into one sink.
class MetaPlayer {
 public:
  MetaPlayer(MetafileSink& sink, const Affine& pictureToTarget, size_t objects)
      : sink_(sink), toTarget_(pictureToTarget), table_(objects) {}

  MetaDCState& state() { return state_; }
  MetafilePlayCounts& counts() { return counts_; }
  // Logical coordinates to picture coordinates; each decoder keeps it.
  void SetLogicalToPicture(const Affine& map) { toPicture_ = map; }
  MetaPoint ToTarget(MetaPoint logical) const { return toTarget_.Apply(toPicture_.Apply(logical)); }
  double LengthToTarget(double logical) const { return logical * toTarget_.After(toPicture_).Scale(); }

  // Objects: 16-bit metafiles put a new one in the lowest free slot,
  // enhanced ones name the slot. Bad indexes are ignored (false).
  bool Create(size_t index, const MetaObject& object);
  bool CreateInFreeSlot(const MetaObject& object);
  bool Select(size_t index);
  bool Delete(size_t index);
  void SelectStock(uint32_t index);
  void Save() { saved_.push_back(state_); }
  void Restore(int32_t which);

  // Drawing in logical coordinates with the selected pen and brush; inside a
  // path bracket the figures are collected instead.
  void Polygon(std::span<const MetaPoint> points, MetaShapeKind kind = MetaShapeKind::kPolygon);
  void Polyline(std::span<const MetaPoint> points);
  void PolyPolygon(std::span<const MetaPoint> points, std::span<const int> counts);
  void Rectangle(MetaPoint a, MetaPoint b);
  void Ellipse(MetaPoint a, MetaPoint b);
  void Text(MetaPoint at, std::string text);
  void Image(MetaPoint topLeft, MetaPoint bottomRight, int columns, int rows, std::vector<uint32_t> pixels);

  // Paths: figures start at MoveTo and grow with LineTo and BezierTo.
  void BeginPath();
  void EndPath() { inPath_ = false; }
  void AbortPath();
  void MoveTo(MetaPoint p);
  void LineTo(MetaPoint p);
  void BezierTo(MetaPoint c1, MetaPoint c2, MetaPoint end);
  void CloseFigure();
  void PaintPath(bool fill, bool stroke);

 private:
  MetaShape NewShape(MetaShapeKind kind, bool fill, bool stroke) const;
  void Emit(MetaShape shape);
  MetafileSink& sink_;
  Affine toTarget_;
  Affine toPicture_;
  MetaDCState state_;
  std::vector<MetaDCState> saved_;
  std::vector<std::optional<MetaObject>> table_;
  MetafilePlayCounts counts_;
  // The path being collected (target units).
  bool inPath_ = false;
  MetaShape path_;
  bool figureOpen_ = false;
};

// A DIB held in a record: the header and colours, then the pixels. Checks
// every size against the record and answers the pixels of the source
// rectangle (top row first), or nothing when they disagree or are too many.
struct DibSource {
  int x = 0, y = 0, width = 0, height = 0;  // y counts from the bottom of bottom-up DIBs
};
std::optional<std::vector<uint32_t>> ReadDibPixels(std::span<const uint8_t> info, std::span<const uint8_t> bits,
                                                   UINT usage, DibSource source);

// The two decoders. Check answers whether the bytes are a whole metafile of
// the kind (and, for enhanced metafiles, fills the header); Play draws.
bool CheckWmf(std::span<const uint8_t> bytes);
// The logical rectangle a 16-bit metafile draws in: its first window, else
// the extent of what it draws.
struct WmfWindow {
  MetaPoint org{}, ext{};
};
WmfWindow WmfPictureWindow(std::span<const uint8_t> bytes);
MetafilePlayCounts PlayWmf(std::span<const uint8_t> bytes, const Affine& pictureToTarget, MetafileSink& sink);
bool CheckEmf(std::span<const uint8_t> bytes, ENHMETAHEADER& header);
MetafilePlayCounts PlayEmf(std::span<const uint8_t> bytes, const Affine& pictureToTarget, MetafileSink& sink);

}  // namespace platform::detail
