// The handlers of the line, marker, fill and edge attribute records, the
// pattern and colour tables, and the kit's gradient and pattern-fill
// records: each changes the current picture's attribute state, which the
// next primitive reads.
#include "default_importer.h"
#include "import_errors.h"
#include "import_ids.h"
#include "raster_rows.h"

namespace lm::import {
namespace {

constexpr int32_t kUnusablePrecisionA = 0x8000;
constexpr int32_t kUnusablePrecisionB = 0x7fff;
// Patterns larger than this many bytes are not patterns but damage.
constexpr uint64_t kLargestPattern = 16u << 20;

// Gradient kinds of the gradient suite.
enum GradientKind : int32_t { kRadial = 1, kDirectional = 2, kRectangular = 4, kElliptical = 5 };

// The record's word as that cap or join word of the picture.
int32_t StoreCapJoinWord(const CImport& import, uint8_t* record, int32_t index) {
  const int16_t word = RecordPayload(record).I16(0);
  if (CPicture* p = import.picture()) p->capJoinWords[index] = word;
  return 0;
}

}  // namespace

int32_t CImport::OnLineBundleIndex(uint8_t* record) {
  const int32_t index = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetLineAttribute(LineBundle{}, kAttrLineIndex, index);
  return 0;
}

int32_t CImport::OnLineType(uint8_t* record) {
  LineBundle value;
  value.type = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetLineAttribute(value, kAttrLineType, 0);
  return 0;
}

int32_t CImport::OnLineWidth(uint8_t* record) {
  LineBundle value;
  value.width = RecordPayload(record).F64(0);
  if (CPicture* p = picture()) p->SetLineAttribute(value, kAttrLineWidth, 0);
  return 0;
}

int32_t CImport::OnLineColor(uint8_t* record) {
  LineBundle value;
  value.colour = RecordPayload(record).Colour(0);
  if (CPicture* p = picture()) p->SetLineAttribute(value, kAttrLineColour, 0);
  return 0;
}

int32_t CImport::OnMarkerBundleIndex(uint8_t* record) {
  const int32_t index = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetMarkerAttribute(MarkerBundle{}, kAttrLineIndex, index);
  return 0;
}

int32_t CImport::OnMarkerType(uint8_t* record) {
  MarkerBundle value;
  value.type = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetMarkerAttribute(value, kAttrMarkerType, 0);
  return 0;
}

int32_t CImport::OnMarkerSize(uint8_t* record) {
  MarkerBundle value;
  value.size = RecordPayload(record).F64(0);
  if (CPicture* p = picture()) p->SetMarkerAttribute(value, kAttrMarkerSize, 0);
  return 0;
}

int32_t CImport::OnMarkerColor(uint8_t* record) {
  MarkerBundle value;
  value.colour = RecordPayload(record).Colour(0);
  if (CPicture* p = picture()) p->SetMarkerAttribute(value, kAttrMarkerColour, 0);
  return 0;
}

int32_t CImport::OnFillBundleIndex(uint8_t* record) {
  const int32_t index = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetFillAttribute(FillBundle{}, kAttrLineIndex, index);
  return 0;
}

int32_t CImport::OnInteriorStyle(uint8_t* record) {
  FillBundle value;
  value.interiorStyle = RecordPayload(record).I16(0);
  if (CPicture* p = picture()) p->SetFillAttribute(value, kAttrInteriorStyle, 0);
  return 0;
}

int32_t CImport::OnFillColor(uint8_t* record) {
  FillBundle value;
  value.colour = RecordPayload(record).Colour(0);
  if (CPicture* p = picture()) p->SetFillAttribute(value, kAttrFillColour, 0);
  return 0;
}

int32_t CImport::OnHatchIndex(uint8_t* record) {
  FillBundle value;
  value.hatchIndex = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetFillAttribute(value, kAttrHatchIndex, 0);
  return 0;
}

int32_t CImport::OnPatternIndex(uint8_t* record) {
  FillBundle value;
  value.patternIndex = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetFillAttribute(value, kAttrPatternIndex, 0);
  return 0;
}

int32_t CImport::OnEdgeBundleIndex(uint8_t* record) {
  const int32_t index = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetEdgeAttribute(EdgeBundle{}, kAttrLineIndex, index);
  return 0;
}

int32_t CImport::OnEdgeType(uint8_t* record) {
  EdgeBundle value;
  value.type = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->SetEdgeAttribute(value, kAttrEdgeType, 0);
  return 0;
}

int32_t CImport::OnEdgeWidth(uint8_t* record) {
  EdgeBundle value;
  value.width = RecordPayload(record).F64(0);
  if (CPicture* p = picture()) p->SetEdgeAttribute(value, kAttrEdgeWidth, 0);
  return 0;
}

int32_t CImport::OnEdgeColor(uint8_t* record) {
  EdgeBundle value;
  value.colour = RecordPayload(record).Colour(0);
  if (CPicture* p = picture()) p->SetEdgeAttribute(value, kAttrEdgeColour, 0);
  return 0;
}

int32_t CImport::OnEdgeVisibility(uint8_t* record) {
  EdgeBundle value;
  value.visibility = RecordPayload(record).I16(0) != 0 ? 1 : 0;
  if (CPicture* p = picture()) p->SetEdgeAttribute(value, kAttrEdgeVisibility, 0);
  return 0;
}

int32_t CImport::OnFillReferencePoint(uint8_t* record) {
  const DPoint raw = RecordPayload(record).RawPoint(0);
  FillBundle value;
  value.referencePoint = MapPoint(raw.x, raw.y);
  if (CPicture* p = picture()) p->SetFillAttribute(value, kAttrReferencePoint, 0);
  return 0;
}

// The cells come in the record. A record whose precision is negative would
// carry an address into the kit's memory instead; no filter of this kit
// sends one, and an address read from a file is not followed.
int32_t CImport::OnPatternTable(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t index = payload.I32(0);
  const int32_t columns = payload.I32(4);
  const int32_t rows = payload.I32(8);
  const int32_t given = payload.I32(12);
  CPicture* p = picture();
  if (p == nullptr) return 0;
  if (given < 0 || columns < 0 || rows < 0) ThrowDamagedRecord();
  const int32_t precision = (given == 0 || given == kUnusablePrecisionA || given == kUnusablePrecisionB) ? 0 : given;
  const uint64_t rowBytes = uint64_t(PaddedRowBytes(columns, precision == 0 ? 1 : precision));
  if (rowBytes > kLargestPattern) ThrowDamagedRecord();
  const uint64_t size = rowBytes * uint64_t(rows);
  if (size > kLargestPattern) ThrowDamagedRecord();
  const uint8_t* cells = payload.Bytes(16, int64_t(size));
  PatternEntry entry;
  entry.rows = uint32_t(rows);
  entry.columns = uint32_t(columns);
  entry.precision = precision;
  entry.cells.assign(cells, cells + size);
  p->patternTable[index] = std::move(entry);
  return 0;
}

int32_t CImport::OnPatternSize(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint height = payload.RawPoint(0), width = payload.RawPoint(24);
  CPicture* p = picture();
  if (p == nullptr) return 0;
  FillBundle fill;
  p->GetFillBundle(fill);
  fill.heightVector = ScaleVector(height.x, height.y);
  fill.widthVector = ScaleVector(width.x, width.y);
  p->SetFillAttribute(fill, kAttrAll, 0);
  return 0;
}

int32_t CImport::OnColorTable(uint8_t* record) {
  const RecordPayload payload(record);
  const uint32_t first = uint32_t(payload.I32(0));
  CPicture* p = picture();
  if (p == nullptr) return 0;
  const uint32_t n = payload.size() >= 4 ? (payload.size() - 4) / 3 : 0;
  const uint8_t* rgb = payload.Bytes(4, int64_t(n) * 3);
  for (uint32_t k = 0; k < n; ++k) {
    p->colourTable.FindOrAdd(int32_t(first + k)).SetRGB(rgb[3 * k], rgb[3 * k + 1], rgb[3 * k + 2]);
  }
  return 0;
}

int32_t CImport::OnLineCap(uint8_t* record) { return StoreCapJoinWord(*this, record, 1); }

int32_t CImport::OnLineJoin(uint8_t* record) { return StoreCapJoinWord(*this, record, 3); }

int32_t CImport::OnEdgeJoin(uint8_t* record) { return StoreCapJoinWord(*this, record, 7); }

int32_t CImport::OnInterpolatedInterior(uint8_t* record) {
  const RecordPayload payload(record);
  const DPoint first = payload.RawPoint(0), second = payload.RawPoint(24);
  const CColorDef a = payload.Colour(48), b = payload.Colour(72);
  const int16_t style = payload.I16(96);
  CPicture* p = picture();
  if (p == nullptr) return 0;
  InterpolatedInterior& interior = p->interpolated;
  interior.first = MapPoint(first.x, first.y);
  interior.second = MapPoint(second.x, second.y);
  interior.colours.assign({a, b});
  switch (style) {
    case 0: interior.kind = kElliptical; break;
    case 1:
    case 3: interior.kind = kDirectional; break;
    case 2: interior.kind = kRectangular; break;
    default: break;
  }
  return 0;
}

int32_t CImport::OnGradientCentre(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t x = payload.I32(0), y = payload.I32(4);
  const int16_t flag = payload.I16(8);
  if (CPicture* p = picture()) {
    p->gradient.centreX = x;
    p->gradient.centreY = y;
    p->gradient.centreFlag = flag;
  }
  return 0;
}

int32_t CImport::OnGradientValue(uint8_t* record) {
  const int32_t value = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->gradient.value = value;
  return 0;
}

int32_t CImport::OnGradientAngle(uint8_t* record) {
  const int32_t angle = RecordPayload(record).I32(0);
  if (CPicture* p = picture()) p->gradient.angle = angle;
  return 0;
}

// A stop count that the payload cannot hold is a damaged record: it is
// refused whole, so that the gradient never mixes two records' stops.
int32_t CImport::OnGradientStops(uint8_t* record) {
  const RecordPayload payload(record);
  const int32_t header = payload.I32(0);
  const int32_t n = payload.I32(4);
  if (n < 0) ThrowDamagedRecord();
  const uint32_t colours = 8 + uint32_t(n) * 8;
  payload.Bytes(8, int64_t(n) * 8 + (int64_t(n) + 1) * kKitColorSize);
  CPicture* p = picture();
  if (p == nullptr) return 0;
  GradientDescription& g = p->gradient;
  g.stopHeader = header;
  g.stopCount = n;
  g.stopPositions.clear();
  for (int32_t k = 0; k < n; ++k) g.stopPositions.push_back(payload.F64(8 + uint32_t(k) * 8));
  g.stopColours.clear();
  for (int32_t k = 0; k <= n; ++k) g.stopColours.push_back(payload.Colour(colours + uint32_t(k) * kKitColorSize));
  return 0;
}

int32_t CImport::OnGradientType(uint8_t* record) {
  const RecordPayload payload(record);
  const int16_t type = payload.I16(0);
  const int32_t first = payload.I32(8), second = payload.I32(12);
  CPicture* p = picture();
  if (p == nullptr) return 0;
  GradientDescription& g = p->gradient;
  g.variant = 0;
  switch (type) {
    case 1: g.kind = kDirectional; break;
    case 2: g.kind = kElliptical; break;
    case 3: g.kind = kRectangular; break;
    case 4:
      g.kind = kRadial;
      g.variant = 4;
      break;
    default: break;
  }
  g.parameters[0] = first;
  g.parameters[1] = second;
  return 0;
}

int32_t CImport::OnPatternFillOptions(uint8_t* record) {
  const RecordPayload payload(record);
  PatternFillOptions options;
  options.optionByte = payload.I16(4);
  options.optionValue = payload.I32(8);
  options.firstFlag = payload.I16(12) != 0 ? 1 : 0;
  options.secondFlag = payload.I16(14) != 0 ? 1 : 0;
  options.optionWord = payload.I16(16);
  options.optionDouble = payload.F64(24);
  options.firstLength = ScaleLength(payload.F64(32));
  options.secondLength = ScaleLength(payload.F64(40));
  if (CPicture* p = picture()) p->patternFillOptions = options;
  return 0;
}

}  // namespace lm::import
