// The shared record emitter of the kit's real filters.
#include "record_emitter.h"

#include <algorithm>
#include <cmath>

#include "filterkit/gdsf.h"

namespace filterkit::detail {
namespace {

// Cells of one record at most; larger images go in bands.
constexpr size_t kBandBytes = 32 * 1024;

// Whether `value` differs from what was sent last, which it then becomes.
template <class T, class Last>
bool Changed(Last& last, const T& value) {
  if (last == value) return false;
  last = value;
  return true;
}

std::vector<uint8_t> I16Record(int32_t code, int16_t value) {
  RecordWriter record(code);
  record.payload().I16(value);
  return record.Take();
}

std::vector<uint8_t> F64Record(int32_t code, double value) {
  RecordWriter record(code);
  record.payload().F64(value);
  return record.Take();
}

}  // namespace

RecordWriter::RecordWriter(int32_t code) : code_(code) { writer_.Zeros(kGdsfHeaderSize); }

RecordWriter& RecordWriter::At(Point p) {
  writer_.F64(p.x).F64(p.y).Zeros(8);
  return *this;
}

RecordWriter& RecordWriter::Colour(Rgb colour) {
  uint8_t value[kGdsfColourSize];
  WriteGdsfColour(value, kColourRgb, colour.r, colour.g, colour.b);
  writer_.Bytes(value, sizeof value);
  return *this;
}

std::vector<uint8_t> RecordWriter::Take() {
  std::vector<uint8_t> bytes = writer_.Take();
  WriteGdsfHeader(bytes.data(), code_, int32_t(bytes.size() - kGdsfHeaderSize));
  return bytes;
}

size_t CellImage::RowBytes() const { return CellRowBytes(columns, depth); }

Point CellFrame::At(double column, double row, const CellImage& image) const {
  const double u = column / image.columns, v = row / image.rows;
  return {p.x + u * (r.x - p.x) + v * (s.x - p.x), p.y + u * (r.y - p.y) + v * (s.y - p.y)};
}

int32_t RecordEmitter::Fail(const std::string& text) {
  const int32_t answer = run_.Fail(text);
  Keep(answer);
  return answer;
}

void RecordEmitter::Send(std::vector<uint8_t> record) {
  if (!ended()) Keep(run_.Record(record));
}

void RecordEmitter::Empty(int32_t code) { Send(RecordWriter(code).Take()); }

void RecordEmitter::BeginStream(const std::string& name) {
  run_.Query();
  run_.Begin();
  RecordWriter record(kBeginMetafile);
  record.payload().Bytes(name.c_str(), name.size() + 1);
  Send(record.Take());
}

void RecordEmitter::EndStream() {
  Empty(kEndMetafile);
  if (!ended()) run_.End();
}

void RecordEmitter::BeginPicture(int32_t number, const std::string& name, double width, double height,
                                 double millimetresPerUnit) {
  sent_ = Sent{};  // a picture starts from the readers' defaults
  RecordWriter begin(kBeginPicture);
  begin.payload().I32(number).Bytes(name.c_str(), name.size() + 1);
  Send(begin.Take());
  RecordWriter units(kDeviceViewportSpecificationMode);
  units.payload().I16(1).Zeros(6).F64(millimetresPerUnit);
  Send(units.Take());
  RecordWriter extent(kVdcExtent);
  extent.At({0, 0}).At({width, height});
  Send(extent.Take());
  Empty(kBeginPictureBody);
}

void RecordEmitter::EndPicture() { Empty(kEndPicture); }

void RecordEmitter::Progress(int32_t percent) {
  if (!ended()) Keep(run_.Progress(std::clamp(percent, 0, 100)));
}

void RecordEmitter::LineWidth(double width) {
  if (Changed(sent_.lineWidth, width)) Send(F64Record(kLineWidth, width));
}

void RecordEmitter::LineColour(Rgb colour) {
  if (Changed(sent_.line, colour)) Send(RecordWriter(kLineColour).Colour(colour).Take());
}

void RecordEmitter::LineType(int32_t type) {
  if (!Changed(sent_.lineType, type)) return;
  RecordWriter record(kLineType);
  record.payload().I32(type);
  Send(record.Take());
}

void RecordEmitter::LineCap(int16_t cap) {
  if (Changed(sent_.cap, cap)) Send(I16Record(kLineCap, cap));
}

void RecordEmitter::LineJoin(int16_t join) {
  if (Changed(sent_.join, join)) Send(I16Record(kLineJoin, join));
}

void RecordEmitter::MitreLimit(double limit) {
  if (Changed(sent_.mitreLimit, limit)) Send(F64Record(kMitreLimit, limit));
}

void RecordEmitter::InteriorStyle(int16_t style) {
  if (Changed(sent_.interior, style)) Send(I16Record(kInteriorStyle, style));
}

void RecordEmitter::FillColour(Rgb colour) {
  if (Changed(sent_.fill, colour)) Send(RecordWriter(kFillColour).Colour(colour).Take());
}

void RecordEmitter::EdgeVisibility(bool visible) {
  if (Changed(sent_.edge, int16_t(visible))) Send(I16Record(kEdgeVisibility, int16_t(visible)));
}

void RecordEmitter::SolidFill(Rgb colour) {
  InteriorStyle(kInteriorSolid);
  FillColour(colour);
  EdgeVisibility(false);
}

void RecordEmitter::Opacity(uint8_t opacity) {
  if (Changed(sent_.opacity, int16_t(opacity))) Send(I16Record(kOpacity, int16_t(opacity)));
}

void RecordEmitter::BlendMode(int16_t mode) {
  if (Changed(sent_.blend, mode)) Send(I16Record(kBlendMode, mode));
}

void RecordEmitter::ImageTransparency(uint32_t columns, uint32_t rows, std::span<const uint8_t> opacity) {
  RecordWriter record(kImageTransparency);
  record.payload().I32(int32_t(columns)).I32(int32_t(rows)).Bytes(opacity.data(), opacity.size());
  Send(record.Take());
}

void RecordEmitter::FillRule(bool evenOdd) {
  if (Changed(sent_.evenOdd, int16_t(evenOdd ? 1 : 0))) Send(I16Record(kFillRule, int16_t(evenOdd ? 1 : 0)));
}

void RecordEmitter::ColourTable(const std::vector<std::array<uint8_t, 3>>& table) {
  RecordWriter record(kColourTable);
  record.payload().U32(0);
  for (const auto& entry : table) record.payload().Bytes(entry.data(), 3);
  Send(record.Take());
}

void RecordEmitter::FontName(const std::string& name) {
  if (!Changed(sent_.font, name)) return;
  RecordWriter record(kTextFontName);
  record.payload().I32(int32_t(name.size())).Bytes(name.data(), name.size());
  Send(record.Take());
}

void RecordEmitter::TextSizeKind(int16_t kind) { Send(I16Record(kTextSizeKind, kind)); }

void RecordEmitter::CharacterHeight(double height) {
  if (Changed(sent_.characterHeight, height)) Send(F64Record(kCharacterHeight, height));
}

void RecordEmitter::CharacterSpacing(double spacing) {
  if (Changed(sent_.characterSpacing, spacing)) Send(F64Record(kCharacterSpacing, spacing));
}

void RecordEmitter::TextColour(Rgb colour) {
  if (Changed(sent_.text, colour)) Send(RecordWriter(kTextColour).Colour(colour).Take());
}

void RecordEmitter::CharacterOrientation(Point up, Point base) {
  if (up == sent_.up && base == sent_.base) return;
  sent_.up = up;
  sent_.base = base;
  RecordWriter record(kCharacterOrientation);
  record.payload().F64(up.x).F64(up.y).F64(base.x).F64(base.y);
  Send(record.Take());
}

void RecordEmitter::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  RecordWriter record(kPolyline);
  for (const Point& p : points) record.At(p);
  Send(record.Take());
}

void RecordEmitter::Polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  RecordWriter record(kPolygon);
  for (const Point& p : points) record.At(p);
  Send(record.Take());
}

void RecordEmitter::PolygonSet(std::span<const Point> points, std::span<const int16_t> edgeFlags) {
  if (points.size() < 2 || edgeFlags.size() != points.size()) return;
  RecordWriter record(kPolygonSet);
  for (size_t i = 0; i < points.size(); ++i)
    record.payload().F64(points[i].x).F64(points[i].y).I16(edgeFlags[i]).Zeros(6);
  Send(record.Take());
}

void RecordEmitter::Bezier(std::span<const Point> points) {
  if (points.size() < 4) return;
  RecordWriter record(kGeneralizedDrawingPrimitive);
  record.payload().I32(kGdpBezierPath).U32(uint32_t(points.size()));
  for (const Point& p : points) record.At(p);
  record.payload().Zeros(4).I32(3);
  Send(record.Take());
}

void RecordEmitter::Text(Point anchor, const std::string& bytes) {
  if (bytes.empty()) return;
  RecordWriter record(kText);
  record.At(anchor);
  record.payload().I16(1).Zeros(2).I32(int32_t(bytes.size())).Bytes(bytes.data(), bytes.size());
  Send(record.Take());
}

void RecordEmitter::Image(const CellImage& image, const CellFrame& frame,
                          const std::function<int32_t(uint32_t rowsDone)>& bandDone) {
  if (image.columns == 0 || image.rows == 0) return;
  const auto cells = [&](uint32_t firstRow, uint32_t rows) {
    RecordWriter record(kCellArray);
    const Point p = frame.At(0, firstRow, image), r = frame.At(image.columns, firstRow, image);
    const Point q = frame.At(image.columns, firstRow + rows, image);
    record.At(p).At(q).At(r);
    record.payload().I32(int32_t(image.columns)).I32(int32_t(rows)).I32(int32_t(image.depth)).Zeros(2);
    record.payload().Bytes(image.cells.data() + firstRow * image.RowBytes(), rows * image.RowBytes());
    return record.Take();
  };
  if (!image.table.empty()) ColourTable(image.table);
  const uint32_t bandRows = uint32_t(std::max<size_t>(1, kBandBytes / image.RowBytes()));
  if (image.rows <= bandRows) {
    Send(cells(0, image.rows));
    return;
  }
  RecordWriter begin(kGeneralizedDrawingPrimitive);
  begin.payload().I32(kGdpBeginImage).U32(3);
  begin.At(frame.At(0, 0, image)).At(frame.At(image.columns, image.rows, image)).At(frame.At(image.columns, 0, image));
  begin.payload().Zeros(4).I32(int32_t(image.columns)).I32(int32_t(image.rows)).I32(int32_t(image.depth));
  begin.payload().I32(1).I32(1).I32(3);  // second flag, first flag, components
  Send(begin.Take());
  for (uint32_t row = 0; row < image.rows && !ended(); row += bandRows) {
    const uint32_t rows = std::min(bandRows, image.rows - row);
    Send(cells(row, rows));
    if (bandDone) Progress(bandDone(row + rows));
  }
  RecordWriter end(kGeneralizedDrawingPrimitive);
  end.payload().I32(kGdpEndImage).U32(0).Zeros(4);
  Send(end.Take());
}

void RecordEmitter::BeginGroup(Point a, Point b) {
  RecordWriter record(kBeginGroup);
  record.payload().Zeros(8);
  Send(record.At(a).At(b).Take());
}
void RecordEmitter::EndGroup() { Empty(kEndGroup); }
void RecordEmitter::BeginFigure() { Empty(kBeginFigure); }
void RecordEmitter::NewRegion() { Empty(kNewRegion); }
void RecordEmitter::EndFigure() { Empty(kEndFigure); }

void RecordEmitter::BeginProtectionRegion(int32_t id) {
  RecordWriter record(kBeginProtectionRegion);
  record.payload().I32(id);
  Send(record.Take());
}

void RecordEmitter::RegionOutline(std::span<const Point> points, bool curved) {
  if (curved)
    Bezier(points);
  else
    Polyline(points);
  NewRegion();
}

void RecordEmitter::EndProtectionRegion() { Empty(kEndProtectionRegion); }

void RecordEmitter::RegionIndicator(int32_t id, uint8_t indicator) {
  RecordWriter record(kProtectionRegionIndicator);
  record.payload().I32(id).U8(indicator).Zeros(3);
  Send(record.Take());
}

}  // namespace filterkit::detail
