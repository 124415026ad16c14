#include "objects/pens_fills.h"

#include <cstdio>
#include <cstring>

#include "import/import_state.h"
#include "objects/arrowheads.h"
#include "objects/fill_records.h"
#include "objects/patterns.h"
#include "sdk/byte_order.h"
#include "sdk/color_records.h"
#include "sdk/draw_port.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kColorEntrySize = 46;
constexpr uint32_t kColorPairSize = 8;
constexpr uint32_t kDashRecordSize = 60;
constexpr uint16_t kEntryPlain = 0x0001;
constexpr uint16_t kEntryNamed = 0x2000;

bool IsText(const ObjectRecord& r) { return r.kind == kStoredText; }

// A pattern call's result: 1 means the pattern tool is missing, which is
// reported and not a failure.
int32_t PatternResult(int32_t result) {
  if (result == kPatternToolMissing) {
    AddMissingKind(kInkPattern, kMissingPatterns);
    return 0;
  }
  return result;
}

// A pattern number that the document does not hold is noted once and
// becomes the plain tint.
Pattern8 CheckedPattern(DocumentReader& reader, int32_t number) {
  bool bad = false;
  Pattern8 p = PatternOf(reader, number, &bad);
  if (bad) Import().unrecognisedData = true;
  return p;
}

struct ColorEntry {
  uint16_t flags = kEntryPlain;
  RGBColor16 rgb{};
  CMYKColor16 cmyk{};
  const uint8_t* stored = nullptr;
};

const uint8_t* ClusterItem(DocumentReader& reader, int32_t block, uint32_t number, uint32_t size) {
  if (number == 0) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(reader.Clusters().GetDataPtr(block));
  const uint64_t end = uint64_t(number) * size;
  if (bytes == nullptr || end > uint64_t(reader.Clusters().GetSize(block))) return nullptr;
  return bytes + end - size;
}

ColorEntry EntryAt(const uint8_t* p) {
  ColorEntry e;
  e.flags = LoadLE16(p);
  e.rgb = {LoadLE16(p + 2), LoadLE16(p + 4), LoadLE16(p + 6)};
  e.cmyk = {LoadLE16(p + 8), LoadLE16(p + 10), LoadLE16(p + 12), LoadLE16(p + 14)};
  e.stored = p;
  return e;
}

// The colour record of a reduced colour, and its library name when the
// entry is a named colour that the colour manager knows.
void EntryColor(DocumentReader& reader, const ColorEntry& entry, const CMYKColor16& cmyk, ColorRecord* color,
                char* name, size_t size) {
  name[0] = '\0';
  if (entry.stored != nullptr && (entry.flags & kEntryNamed)) {
    char wanted[kLibraryColorNameSize] = {};
    ColorEntryName(entry.stored, reader.IsWindows(), wanted, sizeof wanted);
    if (FindLibraryColor(wanted, color)) {
      std::snprintf(name, size, "%s", wanted);
      return;
    }
    if (Host().FindObjectTypeByCode(kColorManagerCode) == 0) AddMissingKind(kColorManagerCode, kMissingColorManager);
  }
  Host().CmykToColorSpec(&cmyk, color);
}

// One side (pen or fill) through the colour pair; false when the plain rule applies.
int32_t PairSide(DocumentReader& reader, const ObjectRecord& r, ObjectRef object, bool pen, const ColorEntry& fore,
                 const ColorEntry& back, uint32_t chosenNumber, bool* plain) {
  const uint8_t number = pen ? r.penPattern : r.fillPattern;
  const ColorEntry& own = pen ? fore : back;
  *plain = number == 0 || (own.flags & kEntryPlain);
  if (*plain) return 0;
  Pattern8 p = CheckedPattern(reader, number);
  CMYKColor16 f = fore.cmyk, b = back.cmyk;
  const bool allOnes = p == Pattern8{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const PatternColor reduced = ReducePattern(p, r.mode, f, b);
  if (reduced == PatternColor::kMixed) {
    *plain = true;
    return 0;
  }
  ColorRecord color{};
  char name[kLibraryColorNameSize] = {};
  if (chosenNumber != 0) {
    const bool foreground = reduced == PatternColor::kForeground;
    EntryColor(reader, foreground ? fore : back, foreground ? f : b, &color, name, sizeof name);
  } else if (allOnes) {
    Host().SetColorRGB(pen ? &r.foreColor : &r.backColor, &color);
  } else {
    return 0;
  }
  return pen ? Host().SetObjectPenInkData(object, kInkSolid, &color, sizeof color, name)
             : Host().SetObjectFillInkData(object, kInkSolid, &color, sizeof color, name);
}

uint16_t PensFillsLoad16(const uint8_t* p, bool windows) { return windows ? LoadLE16(p) : LoadBE16(p); }
uint32_t PensFillsLoad32(const uint8_t* p, bool windows) { return windows ? LoadLE32(p) : LoadBE32(p); }

}  // namespace

void ColorOfEntry(DocumentReader& reader, const uint8_t* entry, ColorRecord* color, char* name, size_t size) {
  const ColorEntry e = EntryAt(entry);
  EntryColor(reader, e, e.cmyk, color, name, size);
}

void ColorEntryName(const uint8_t* entry, bool windows, char* name, size_t size) {
  const uint8_t* text = entry + 16;
  const size_t length = std::min<size_t>(text[0], 29);
  char stored[32] = {};
  std::memcpy(stored, text + 1, length);
  if (windows && length >= 4) {
    static const char* const kProcess[] = {"Yellow", "Magenta", nullptr, "Black"};
    const uint32_t value = LoadLE32(text + 1 + length - 4);
    const uint32_t family = value >> 16;
    const uint32_t index = value & 0xFFFF;
    const char* ending = family == 1 ? "CHC" : family == 2 ? "CHU" : family == 4 ? "CHP" : nullptr;
    const char* colour = index < 4 ? kProcess[index] : index == 0xC7 ? "Rhodamine Red" : nullptr;
    if (ending != nullptr && colour != nullptr) {
      std::snprintf(name, size, "PANTONE %s%s %s", index == 0xC7 ? "" : "Process ", colour, ending);
      return;
    }
  }
  std::snprintf(name, size, "%s", stored);
}

bool FindLibraryColor(const char* name, ColorRecord* color) {
  const int16_t tool = Host().FindToolByCode(kColorManagerCode);
  if (tool < 0) return false;
  LibraryColorRequest request{};
  std::snprintf(request.name, sizeof request.name, "%s", name);
  request.found = 0;
  Host().SendToolMessage(tool, 0, TM_FIND_LIBRARY_COLOR, &request);
  if (request.found == 0) return false;
  *color = request.color;
  return true;
}

int32_t ApplyPen(DocumentReader& reader, const ObjectRecord& r, ObjectRef object) {
  if (IsText(r)) return 0;
  if (r.penPattern == 0) return Host().SetObjectPenInkData(object, 0, nullptr, 0, "");
  const Pattern8 p = CheckedPattern(reader, r.penPattern);
  return PatternResult(Host().SetObjectPenPattern(object, p.data(), 8, 8, &r.foreColor, &r.backColor, r.mode, 1, 1));
}

int32_t ApplyFill(DocumentReader& reader, const ObjectRecord& r, ObjectRef object) {
  const bool text = IsText(r);
  const bool behindText = text && r.mode == 4;
  if (r.fillPattern == 0 && !behindText) return Host().SetObjectFillInkData(object, 0, nullptr, 0, "");
  Pattern8 p{};
  if (!behindText) p = CheckedPattern(reader, r.fillPattern);
  const RGBColor16& fore = behindText ? r.backColor : r.foreColor;
  const RGBColor16& back = behindText ? r.foreColor : r.backColor;
  const int16_t mode = text ? 8 : r.mode;
  return PatternResult(Host().SetObjectFillPattern(object, p.data(), 8, 8, &fore, &back, mode, 1, 1));
}

int32_t ApplyPenAndFill(DocumentReader& reader, const ObjectRecord& r, ObjectRef object) {
  if (const uint8_t* link = r.fillLink != 0 ? reader.RecordAt(r.fillLink) : nullptr) {
    const ObjectRecord fill = DecodeObjectRecord(link, reader.IsWindows());
    if (fill.kind == kStoredPlugin && (fill.code == kCodeHatch || fill.code == kCodeObjectFill)) {
      if (const int32_t status = ApplyPen(reader, r, object); status != 0) return status;
      return ApplyLinkedFill(reader, r, object);
    }
  } else if (r.fillLink != 0) {
    Import().unrecognisedData = true;
  }
  const uint8_t* pair = ClusterItem(reader, 4, r.colorPair, kColorPairSize);
  if (r.colorPair != 0 && pair == nullptr) Import().unrecognisedData = true;
  if (pair != nullptr) {
    const uint32_t penColor = LoadLE32(pair), fillColor = LoadLE32(pair + 4);
    const uint8_t* penEntry = ClusterItem(reader, 2, penColor, kColorEntrySize);
    const uint8_t* fillEntry = ClusterItem(reader, 2, fillColor, kColorEntrySize);
    if ((penColor == 0 || penEntry != nullptr) && (fillColor == 0 || fillEntry != nullptr)) {
      ColorEntry fore = penEntry != nullptr ? EntryAt(penEntry) : ColorEntry{};
      ColorEntry back = fillEntry != nullptr ? EntryAt(fillEntry) : ColorEntry{};
      if (penEntry == nullptr) fore = {kEntryPlain, r.foreColor, {0, 0, 0, 65535}, nullptr};
      if (fillEntry == nullptr) back = {kEntryPlain, r.backColor, {0, 0, 0, 0}, nullptr};
      bool plain = false;
      if (const int32_t status = PairSide(reader, r, object, true, fore, back, penColor, &plain); status != 0)
        return status;
      if (plain)
        if (const int32_t status = ApplyPen(reader, r, object); status != 0) return status;
      if (const int32_t status = PairSide(reader, r, object, false, fore, back, fillColor, &plain); status != 0)
        return status;
      return plain ? ApplyFill(reader, r, object) : 0;
    }
    Import().unrecognisedData = true;
  }
  if (const int32_t status = ApplyPen(reader, r, object); status != 0) return status;
  return ApplyFill(reader, r, object);
}

int32_t ApplyStroke(DocumentReader& reader, const ObjectRecord& r, ObjectRef object, const uint8_t* lineData,
                    uint32_t lineBytes) {
  const bool windows = reader.IsWindows();
  const bool lineLike = r.kind == kStoredLine || r.kind == kStoredPolygon || r.kind == kStoredCurve;
  const int32_t styleA = lineLike ? (windows ? 1 : 2) : r.kind == kStoredRect ? 2 : 0;
  const int32_t styleB = lineLike ? styleA : r.kind == kStoredRect ? 0 : 1;
  StrokeRecord stroke{};
  stroke.width = Fixed(uint32_t(r.penWidth) << 16 | uint32_t(r.penWidthFrac) << 8);
  stroke.height = Fixed(uint32_t(r.penHeight) << 16 | uint32_t(r.penHeightFrac) << 8);
  stroke.miterLimit = r.kind == kStoredRect ? Fixed(0.139626 * 65536) : 0;
  stroke.cap = styleA;
  stroke.join = styleB;
  const ArrowheadAttributes arrowheads = ConvertArrowheads(reader, r, lineData, lineBytes);
  int32_t status = 0;
  if (arrowheads.startOn || arrowheads.endOn) {
    status = Host().SetObjectStrokeSize(object, &stroke, 0, &arrowheads, sizeof arrowheads, 0, 0);
    // Both ends share the one block.
    Host().FreeMemBlock(arrowheads.startOn ? arrowheads.start : arrowheads.end);
  } else {
    status = Host().SetObjectStrokeData(object, kStrokePlain, &stroke, sizeof stroke);
  }
  if (status != 0) return status;

  const bool dashed = HasDashedPen(r) || (r.kind == kStoredLine && (r.param2 & kStoredLineDashed));
  if (!dashed) return 0;
  DashRecord dash{};
  dash.scale = 1 << 16;
  if (r.kind == kStoredLine) {
    if (lineData == nullptr || lineBytes < 48) return 0;
    const int32_t count = std::min<int32_t>(PensFillsLoad16(lineData + 46, windows), 14);
    if (lineBytes < uint32_t(48 + 4 * count)) return 0;
    dash.count = count;
    for (int32_t i = 0; i < count; ++i) dash.lengths[i] = Fixed(PensFillsLoad32(lineData + 48 + 4 * i, windows));
  } else {
    const uint8_t* stored = ClusterItem(reader, 1, uint32_t(std::max<int16_t>(r.dashNumber, 0)), kDashRecordSize);
    if (stored == nullptr || int16_t(LoadLE16(stored)) <= 1) return 0;
    dash.count = std::min<int32_t>(LoadLE16(stored), 14);
    for (int32_t i = 0; i < dash.count; ++i) dash.lengths[i] = Fixed(LoadLE32(stored + 2 + 4 * i));
  }
  return Host().SetObjectDash(object, &dash);
}

bool HasDashedPen(const ObjectRecord& r) {
  const bool hasPen = r.kind == kStoredLine || r.kind == kStoredRoundRect || r.kind == kStoredOval ||
                      r.kind == kStoredArc || r.kind == kStoredPolygon || r.kind == kStoredCurve ||
                      r.kind == kStoredGroup || (r.kind == kStoredRect && r.dataSize == 0);
  return hasPen && (r.flags & kStoredDashed);
}

}  // namespace lm::legacydoc
