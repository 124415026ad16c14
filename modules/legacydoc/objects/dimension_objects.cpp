#include "objects/dimension_objects.h"

#include <algorithm>
#include <cstring>

#include "import/import_state.h"
#include "objects/arrowheads.h"
#include "sdk/byte_order.h"
#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/stored_values.h"

namespace lm::legacydoc {
namespace {

// Stored offsets of the blocks the two records share.
constexpr uint32_t kStoredPoints = 2;
constexpr uint32_t kStoredFontStyle = 148;
constexpr uint32_t kStoredFontSize = 150;
constexpr uint32_t kStoredFormat = 182;
constexpr uint32_t kStoredStandard = 248;
constexpr uint32_t kStoredFontName = 320;
constexpr int16_t kObliqueDimension = 7;
constexpr int kWordsSlot = 12;

// The stored format block (66 bytes): the host widens one 16-bit value and
// keeps two more bytes of unit label. {stored offset, width, host offset}.
struct Field {
  uint16_t stored;
  uint8_t width;
  uint16_t host;
};
constexpr Field kFormatFields[] = {
    {0, 2, 0},   {2, 2, 2},   {4, 2, 4},   {6, 2, 6},   {8, 2, 8},   {10, 2, 10}, {12, 2, 12}, {14, 2, 14}, {16, 2, 16},
    {18, 4, 20}, {22, 4, 24}, {26, 2, 28}, {48, 4, 52}, {52, 4, 56}, {56, 2, 60}, {58, 4, 64}, {62, 4, 68},
};
constexpr uint32_t kStoredLabel = 28, kStoredLabelSize = 20, kHostLabel = 30;
// The stored arrowhead (30 bytes) and the host's 32: its bar angle widened.
constexpr Field kArrowFields[] = {
    {0, 2, 0},   {2, 2, 2},   {4, 2, 4},   {6, 2, 6},   {8, 4, 8},   {12, 2, 12},
    {14, 4, 16}, {18, 4, 20}, {22, 2, 24}, {24, 1, 26}, {25, 1, 27}, {26, 4, 28},
};
constexpr uint32_t kStandardWords = 12, kStandardName = 50, kStandardNameSize = 20;

void CopyFields(const Field* fields, size_t count, const StoredValues& in, uint64_t from, uint8_t* host) {
  for (size_t i = 0; i < count; ++i) {
    const Field& f = fields[i];
    const uint64_t at = from + f.stored;
    if (f.width == 1) host[f.host] = in.base[at];
    if (f.width == 2) {
      const uint16_t v = in.U16(at);
      std::memcpy(host + f.host, &v, 2);
    }
    if (f.width == 4) {
      const uint32_t v = in.U32(at);
      std::memcpy(host + f.host, &v, 4);
    }
  }
}

void StoreFields(const Field* fields, size_t count, const uint8_t* host, uint8_t* out) {
  for (size_t i = 0; i < count; ++i) {
    const Field& f = fields[i];
    if (f.width == 1) out[f.stored] = host[f.host];
    if (f.width == 2) {
      uint16_t v = 0;
      std::memcpy(&v, host + f.host, 2);
      StoreLE16(out + f.stored, v);
    }
    if (f.width == 4) {
      uint32_t v = 0;
      std::memcpy(&v, host + f.host, 4);
      StoreLE32(out + f.stored, v);
    }
  }
}

Fract FractionOf(Fixed value, Fixed origin, Fixed extent) {
  return Host().FractDiv(value - origin, extent != 0 ? extent : kFixedOne);
}

}  // namespace

DimensionRecord DefaultDimensionData() {
  DimensionRecord d{};
  DimFormat& f = d.format;
  f.arrowsInside = 1;
  f.leadingCharacter = 1;
  f.rdSymbols = 1;
  f.textDisplay = 1;
  f.precision = 2;
  f.toleranceKind = kToleranceNone;
  f.toleranceUpper = kFixedOne / 2;
  f.toleranceLower = -kFixedOne / 2;
  f.units = 1;
  const char* label = ModuleHostGlobals->hostModeValue != 0 ? "cm" : "\"";
  f.unitSuffix[0] = uint8_t(std::strlen(label));
  std::memcpy(f.unitSuffix + 1, label, f.unitSuffix[0]);
  f.unitFactor = kFixedOne;
  f.unitScale = 72 << 16;
  f.customScaleFrom = kFixedOne;
  f.customScaleTo = kFixedOne;
  DimStandard& s = d.standard;
  const Fixed lengths[kStandardWords] = {100 << 16, 100 << 16, 0, 0, 4096, 8192, 16384, 4096, 8192, 16384, 0, 0};
  std::memcpy(&s, lengths, sizeof lengths);
  s.units = 1;
  return d;
}

void MapDimensionData(const uint8_t* stored, bool windows, DimensionRecord& out) {
  const StoredValues in{stored, windows};
  auto* host = reinterpret_cast<uint8_t*>(&out);
  out.kind = in.S16(0);
  for (uint32_t i = 0; i < kDimensionPointSlots * 2; ++i) {
    const uint32_t v = in.U32(kStoredPoints + 4 * i);
    std::memcpy(host + 4 + 4 * i, &v, 4);
  }
  out.fontStyle = in.S16(kStoredFontStyle);
  out.fontSize = in.S16(kStoredFontSize);
  CopyFields(kArrowFields, std::size(kArrowFields), in, kStoredDimensionArrowhead,
             host + offsetof(DimensionRecord, textSpec));
  CopyFields(kFormatFields, std::size(kFormatFields), in, kStoredFormat, host + offsetof(DimensionRecord, format));
  std::memset(out.format.unitSuffix, 0, sizeof out.format.unitSuffix);
  std::memcpy(host + offsetof(DimensionRecord, format) + kHostLabel, stored + kStoredFormat + kStoredLabel,
              kStoredLabelSize);
  for (uint32_t i = 0; i < kStandardWords; ++i) {
    const uint32_t v = in.U32(kStoredStandard + 4 * i);
    std::memcpy(host + offsetof(DimensionRecord, standard) + 4 * i, &v, 4);
  }
  out.standard.units = in.U16(kStoredStandard + 4 * kStandardWords);
  std::memcpy(out.standard.name, stored + kStoredStandard + kStandardName, kStandardNameSize);
  std::memcpy(out.fontName, stored + kStoredFontName, sizeof out.fontName);
  out.fontName[0] = uint8_t(std::min<uint32_t>(out.fontName[0], sizeof out.fontName - 1));
  int16_t font = 0;
  Host().GetFontNumber(out.fontName, &font);
  out.fontNumber = font;
  out.textSpec.specFontNumber = font;
  out.linkedObject1 = out.linkedObject2 = 0;
}

void UnmapDimensionData(const DimensionRecord& record, uint8_t out[kStoredDimensionSize]) {
  std::memset(out, 0, kStoredDimensionSize);
  const auto* host = reinterpret_cast<const uint8_t*>(&record);
  StoreLE16(out, uint16_t(record.kind));
  for (uint32_t i = 0; i < kDimensionPointSlots * 2; ++i) {
    uint32_t v = 0;
    std::memcpy(&v, host + 4 + 4 * i, 4);
    StoreLE32(out + kStoredPoints + 4 * i, v);
  }
  StoreLE16(out + kStoredPoints + 144, uint16_t(record.fontNumber));
  StoreLE16(out + kStoredFontStyle, uint16_t(record.fontStyle));
  StoreLE16(out + kStoredFontSize, uint16_t(record.fontSize));
  StoreFields(kArrowFields, std::size(kArrowFields), host + offsetof(DimensionRecord, textSpec),
              out + kStoredDimensionArrowhead);
  StoreFields(kFormatFields, std::size(kFormatFields), host + offsetof(DimensionRecord, format), out + kStoredFormat);
  std::memcpy(out + kStoredFormat + kStoredLabel, host + offsetof(DimensionRecord, format) + kHostLabel,
              kStoredLabelSize);
  for (uint32_t i = 0; i < kStandardWords; ++i) {
    uint32_t v = 0;
    std::memcpy(&v, host + offsetof(DimensionRecord, standard) + 4 * i, 4);
    StoreLE32(out + kStoredStandard + 4 * i, v);
  }
  StoreLE16(out + kStoredStandard + 4 * kStandardWords, record.standard.units);
  std::memcpy(out + kStoredStandard + kStandardName, record.standard.name, kStandardNameSize);
  std::memcpy(out + kStoredFontName, record.fontName, sizeof record.fontName);
}

int16_t PrecisionCode(bool decimals, int32_t denominator, int16_t current) {
  if (!decimals) return 6;
  switch (denominator) {
    case 0: return 6;
    case 1: return 1;
    case 10: return 2;
    case 100: return 3;
    case 1000: return 4;
    case 10000: return 5;
    default: return current;
  }
}

int32_t ConvertDimensionObject(DocumentReader& reader, int32_t number, const ObjectRecord& r, ObjectRef object,
                               bool* skip) {
  *skip = false;
  uint32_t bytes = 0;
  const uint8_t* data = r.dataSize > 0 ? reader.DataOf(number, &bytes) : nullptr;
  if (data == nullptr || std::min(bytes, r.dataSize) < kStoredDimensionSize) {
    Import().unrecognisedData = true;
    *skip = true;
    return 0;
  }
  if (Host().FindObjectTypeByCode(kDimensionOwner) == 0) {
    AddMissingKind(kDimensionOwner, kMissingDimension);
    Import().unrecognisedData = true;
    *skip = true;
    return 0;
  }
  if (const int32_t status = Host().SetObjectField(object, int32_t(kDimensionOwner), kFieldOwner); status != 0)
    return status;
  DimensionRecord dimension = DefaultDimensionData();
  MapDimensionData(data, reader.IsWindows(), dimension);
  Host().GetObjectBoundsRect(&dimension.frame, object);
  return Host().SetObjectData(object, &dimension, sizeof dimension);
}

int32_t ConvertDimensionLine(DocumentReader& reader, const ObjectRecord&, const FixedPoint& from, const FixedPoint& to,
                             const uint8_t* arrowhead, ObjectRef object) {
  const FixedRect box{std::min(from.v, to.v), std::min(from.h, to.h), std::max(from.v, to.v), std::max(from.h, to.h)};
  const Fixed height = box.bottom - box.top, width = box.right - box.left;
  const auto fraction = [&](const FixedPoint& p) {
    return DimensionRecord::FractPoint{FractionOf(p.v, box.top, height), FractionOf(p.h, box.left, width)};
  };
  DimensionRecord d = DefaultDimensionData();
  d.kind = kObliqueDimension;
  const FixedPoint middle{from.v + (to.v - from.v) / 2, from.h + (to.h - from.h) / 2};
  for (int i = 0; i < kWordsSlot; ++i) d.points[i] = fraction(middle);
  d.points[0] = fraction(from);
  d.points[1] = fraction(to);
  d.points[kWordsSlot].h = kObliqueDimension;
  // The file does not say where its unit's decimals are kept: the default precision stays.
  d.format.precision = PrecisionCode(true, -1, d.format.precision);
  d.fontSize = 12;
  // A line too short to keep its arrowhead takes the standard one.
  uint8_t standard[kStoredArrowheadSize];
  EncodeArrowhead(ArrowheadParams{}, standard);
  const StoredValues stored =
      arrowhead != nullptr ? StoredValues{arrowhead, reader.IsWindows()} : StoredValues{standard, true};
  CopyFields(kArrowFields, std::size(kArrowFields), stored, 0,
             reinterpret_cast<uint8_t*>(&d) + offsetof(DimensionRecord, textSpec));
  static constexpr char kFont[] = "Arial";
  d.fontName[0] = uint8_t(sizeof kFont - 1);
  std::memcpy(d.fontName + 1, kFont, sizeof kFont - 1);
  int16_t font = 0;
  Host().GetFontNumber(d.fontName, &font);
  d.fontNumber = font;
  d.frame = box;
  if (Host().MakeObjectOfKind(kStoredPlugin, object) != 0) return -1;
  if (Host().SetObjectField(object, int32_t(kDimensionOwner), kFieldOwner) != 0) return -1;
  if (Host().SetObjectFrame(object, &box) != 0) return -1;
  if (Host().SetObjectData(object, &d, sizeof d) != 0) return -1;
  DimensionRebuildRequest request{object, 0};
  Host().BroadcastMessage(TM_REBUILD_DIMENSION, &request);
  return request.result != 0 ? kDimensionRefused : 0;
}

}  // namespace lm::legacydoc
