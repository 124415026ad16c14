// The records every real filter of the kit sends, built in one place: the
// picture frame, line, edge, fill and text attributes, point primitives,
// figures, protection regions and cell arrays. An emitter wraps one run; the
// first answer that ends the run (a stop request, a failing stream procedure)
// is kept, and every record after it is dropped, so filters that are driven
// by a library's callbacks only need to ask `ended()` now and then.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "import_run.h"
#include "rgb.h"
#include "sdk/byte_order.h"

namespace filterkit::detail {

struct Point {
  double x, y;
  bool operator==(const Point&) const = default;
};

// One record in the making: the header is written by Take().
class RecordWriter {
 public:
  explicit RecordWriter(int32_t code);
  lm::ByteWriter& payload() { return writer_; }
  RecordWriter& At(Point p);
  RecordWriter& Colour(Rgb colour);
  std::vector<uint8_t> Take();

 private:
  int32_t code_;
  lm::ByteWriter writer_;
};

// An image as cells: rows of CellRowBytes(columns, depth), first row first.
// Depths 1, 4 and 8 index `table`; 24 is red, green, blue; 32 is CMYK.
struct CellImage {
  uint32_t columns = 0, rows = 0, depth = 0;
  std::vector<uint8_t> cells;
  std::vector<std::array<uint8_t, 3>> table;
  size_t RowBytes() const;
};

// Where an image lies in the picture: the corner of its first cell (p), the
// end of its first row (r) and the end of its first column (s).
struct CellFrame {
  Point p, r, s;
  Point At(double column, double row, const CellImage& image) const;
};

// CGM line types, as the readers know them.
inline constexpr int32_t kLineSolid = 1;
inline constexpr int32_t kLineDash = 2;
inline constexpr int32_t kLineDot = 3;
inline constexpr int32_t kLineDashDot = 4;
// Interior styles.
inline constexpr int16_t kInteriorHollow = 0;
inline constexpr int16_t kInteriorSolid = 1;
inline constexpr int16_t kInteriorEmpty = 4;

class RecordEmitter {
 public:
  explicit RecordEmitter(KitRun& run) : run_(run) {}
  RecordEmitter(const RecordEmitter&) = delete;
  RecordEmitter& operator=(const RecordEmitter&) = delete;

  KitRun& run() { return run_; }
  bool ended() const { return outcome_.has_value(); }
  // The run's result when it ended early, else nullopt.
  Outcome outcome() const { return outcome_; }
  // A failure report with its one-line text; the run ends with its answer.
  int32_t Fail(const std::string& text);

  // The stream's begin (interface query, begin message, BEGIN METAFILE) and end.
  void BeginStream(const std::string& name);
  void EndStream();
  // BEGIN PICTURE, the metric unit of `millimetresPerUnit`, VDC EXTENT of
  // (0, 0)-(width, height) with y growing upwards, BEGIN PICTURE BODY.
  void BeginPicture(int32_t number, const std::string& name, double width, double height, double millimetresPerUnit);
  void EndPicture();
  void Progress(int32_t percent);

  // Attributes; a value equal to the one sent last is not sent again.
  void LineWidth(double width);
  void LineColour(Rgb colour);
  void LineType(int32_t type);
  void LineCap(int16_t cap);
  void LineJoin(int16_t join);
  void MitreLimit(double limit);
  void InteriorStyle(int16_t style);
  void FillColour(Rgb colour);
  void EdgeVisibility(bool visible);
  // A solid fill of one colour without edges, as filled areas are drawn.
  void SolidFill(Rgb colour);
  // What the objects drawn next are seen through: 255 opaque.
  void Opacity(uint8_t opacity);
  // How the images drawn next meet what lies below them: a paint object's
  // blend mode (1 Normal).
  void BlendMode(int16_t mode);
  // The opacity of each cell of the next image (a byte a cell, its rows in
  // the cells' order), which has `columns` by `rows` cells.
  void ImageTransparency(uint32_t columns, uint32_t rows, std::span<const uint8_t> opacity);
  // Whether the areas filled next are filled by the even-odd rule.
  void FillRule(bool evenOdd);
  void ColourTable(const std::vector<std::array<uint8_t, 3>>& table);
  void FontName(const std::string& name);
  // How readers take CharacterHeight: kTextSizeInPoints for a font's size.
  void TextSizeKind(int16_t kind);
  void CharacterHeight(double height);
  // What each character's advance gains, in character heights (0: none).
  void CharacterSpacing(double spacing);
  void TextColour(Rgb colour);
  // The up and base vectors of the characters (unit vectors for plain text).
  void CharacterOrientation(Point up, Point base);

  // Primitives.
  void Polyline(std::span<const Point> points);
  void Polygon(std::span<const Point> points);
  void PolygonSet(std::span<const Point> points, std::span<const int16_t> edgeFlags);
  // A chain of cubic segments sharing their end points: 1 + 3k points.
  void Bezier(std::span<const Point> points);
  void Text(Point anchor, const std::string& bytes);
  // One cell array, or Begin Image, bands of cell arrays and End Image when
  // the cells are larger than one band; `bandDone` (when given) answers the
  // percentage to report after each band, from the rows sent so far.
  void Image(const CellImage& image, const CellFrame& frame,
             const std::function<int32_t(uint32_t rowsDone)>& bandDone = {});

  // Brackets.
  // The objects drawn up to EndGroup as one group, lying in the rectangle
  // of corners `a` and `b`; the group takes the opacity set at its end.
  void BeginGroup(Point a, Point b);
  void EndGroup();
  void BeginFigure();
  void NewRegion();
  // One outline of a figure or region (a Bezier chain or the corners of a
  // polyline), closed off as a region of its own.
  void RegionOutline(std::span<const Point> points, bool curved);
  void EndFigure();
  void BeginProtectionRegion(int32_t id);
  void EndProtectionRegion();
  void RegionIndicator(int32_t id, uint8_t indicator);  // 2: the region clips, 1: it does not

  // Any record built elsewhere.
  void Send(std::vector<uint8_t> record);

 private:
  void Keep(Outcome outcome) {
    if (outcome && !outcome_) outcome_ = outcome;
  }
  void Empty(int32_t code);

  KitRun& run_;
  Outcome outcome_;
  // What was sent last, so that repeated attributes stay out of the stream.
  struct Sent {
    double lineWidth = -1, characterHeight = -1, mitreLimit = -1, characterSpacing = 0;
    int32_t lineType = 0;
    int16_t interior = -1, edge = -1, cap = -1, join = -1, opacity = 255, blend = 1, evenOdd = 0;
    std::optional<Rgb> line, fill, text;
    std::string font;
    Point up{0, 0}, base{0, 0};
  } sent_;
};

}  // namespace filterkit::detail
