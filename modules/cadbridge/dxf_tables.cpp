#include "dxf_tables.h"

#include <cmath>
#include <cstring>
#include <string>

#include "dxf_layers.h"
#include "dxf_page_fitting.h"
#include "dxf_state.h"
#include "dxf_stream.h"

namespace lm::cadbridge {
namespace {

constexpr int16_t kEntryTypeLimit = 80;
constexpr int16_t kLayerNameLimit = 160;
constexpr int16_t kKindLayer = 1, kKindLineType = 2, kKindStyle = 5, kKindOther = 10, kKindSkipped = 11;

// A text that fits a field of `size` bytes with its terminator; a longer
// one is bad data, never cut.
template <size_t size>
int16_t CopyName(char (&field)[size], const std::string& text) {
  if (text.size() >= size) return FailImport(kStatusBadData);
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), text.size());
  return kStatusOk;
}

// Reads one entry's groups up to its group code 0: `take` reads the value
// of a code it keeps and answers true; the values of the others are dropped.
template <class Take>
int16_t ReadEntryGroups(Take take) {
  std::string dropped;
  while (true) {
    int16_t code = 0;
    if (DxfReadGroupCode(&code) != kStatusOk) return FailImport(kStatusBadData);
    if (code == 0) return kStatusOk;
    int16_t status = kStatusOk;
    if (!take(code, &status)) status = DxfReadString(dropped, kDxfValueLimit);
    if (status != kStatusOk) return FailImport(status);
  }
}

int16_t ReadLayerEntry() {
  std::string name;
  int16_t lineType = -1, colour = 7;
  uint8_t on = 1;
  int16_t status = ReadEntryGroups([&](int16_t code, int16_t* s) {
    std::string text;
    switch (code) {
      case 2: *s = DxfReadString(name, kLayerNameLimit); return true;
      case 6:
        *s = DxfReadString(text, kDxfValueLimit);
        lineType = FindLineType(text);
        return true;
      case 62:
        *s = DxfReadGroupCode(&colour);
        // A negative colour is a layer that is off.
        if (colour < 0) on = 0, colour = int16_t(-int32_t(colour));
        return true;
      default: return false;  // flags (70) too: frozen and locked layers are ordinary layers
    }
  });
  if (status != kStatusOk || SameText(name, "DEFPOINTS")) return status;
  DxfImportState& s = Import();
  if ((status = AddLayerRecord(name, colour, lineType, on)) != kStatusOk) return FailImport(status);
  s.currentColor = colour;
  s.currentLineType = lineType;
  s.currentLayerName = name;
  return kStatusOk;
}

int16_t ReadLineTypeEntry() {
  std::string name;
  int16_t count = 0;
  DxfDashPattern pattern;
  bool dashed = false;
  const int16_t status = ReadEntryGroups([&](int16_t code, int16_t* s) {
    if (code == 2) {
      *s = DxfReadString(name, kDxfValueLimit);
    } else if (code == 73) {
      *s = DxfReadGroupCode(&count);
    } else if (code == 49) {
      double length = 0;
      *s = DxfReadReal(&length);
      dashed = dashed || length >= 0;
      // A pattern that begins with a gap begins with a dash of no length.
      if (length < 0 && pattern.count == 0) ++pattern.count;
      if (pattern.count < 14) pattern.lengths[pattern.count++] = DxfLengthToFixed(std::fabs(length));
    } else {
      return false;
    }
    return true;
  });
  if (status != kStatusOk || !dashed) return status;
  DxfImportState& s = Import();
  DxfLineTypeRecord record;
  if (const int16_t copied = CopyName(record.name, name); copied != kStatusOk) return copied;
  if (count > 0) {
    record.patternIndex = int16_t(s.lineTypePatterns.size());
    s.lineTypePatterns.push_back(pattern);
  }
  s.lineTypes.push_back(record);
  return kStatusOk;
}

// The font of a group 3: a file name without ".shx" and without its folders.
std::string FontOfFileName(std::string name) {
  if (name.find(".shx") != std::string::npos) name.resize(name.size() - 4);
  const size_t slash = name.rfind('\\');
  if (slash != std::string::npos && slash >= 1) name.erase(0, slash + 1);
  return name;
}

int16_t ReadStyleEntry() {
  DxfStyleRecord record;
  const int16_t status = ReadEntryGroups([&](int16_t code, int16_t* s) {
    std::string text;
    switch (code) {
      case 2:
        if ((*s = DxfReadString(text, kDxfValueLimit)) == kStatusOk) *s = CopyName(record.name, text);
        return true;
      case 3:
        if ((*s = DxfReadString(text, kDxfValueLimit)) == kStatusOk) *s = CopyName(record.font, FontOfFileName(text));
        return true;
      case 1000:
        if ((*s = DxfReadString(text, kDxfValueLimit)) == kStatusOk) *s = CopyName(record.font, text);
        return true;
      case 4:
        if ((*s = DxfReadString(text, kDxfValueLimit)) == kStatusOk) *s = CopyName(record.bigFont, text);
        return true;
      case 70: *s = DxfReadGroupCode(&record.flags); return true;
      case 40: *s = DxfReadReal(&record.height); return true;
      case 42: *s = DxfReadReal(&record.lastHeight); return true;
      case 41: *s = DxfReadReal(&record.widthFactor); return true;
      case 50: *s = DxfReadReal(&record.obliqueAngle); return true;
      default: return false;
    }
  });
  if (status == kStatusOk) Import().styles.push_back(record);
  return status;
}

// Views, viewports and the entries of other tables are read to their end.
int16_t SkipTableEntry() {
  return ReadEntryGroups([](int16_t, int16_t*) { return false; });
}

int16_t ReadTableEntry(int16_t kind) {
  switch (kind) {
    case kKindLayer: return ReadLayerEntry();
    case kKindLineType: return ReadLineTypeEntry();
    case kKindStyle: return ReadStyleEntry();
    default: return SkipTableEntry();
  }
}

int16_t ReadTable(const std::string& tableName) {
  int16_t code = 0;
  if (DxfReadStructureCode(&code) != kStatusOk) return FailImport(kStatusBadData);
  std::string entryType;
  if (code == 70) {
    // The maximum entry count is not needed.
    if (const int16_t status = DxfReadString(entryType, kDxfValueLimit); status != kStatusOk) return FailImport(status);
    if (DxfReadStructureCode(&code) != kStatusOk || code != 0) return FailImport(kStatusBadData);
  }
  // A first group other than 70 (a handle, a subclass marker) reads as an
  // entry of another kind, skipped up to the first real entry.
  if (const int16_t status = DxfReadString(entryType, kEntryTypeLimit); status != kStatusOk) return FailImport(status);
  int16_t kind = SameText(entryType, "ENDTAB") ? 0 : TableKindOf(entryType);
  while (SameText(entryType, tableName) || kind == kKindOther) {
    if (const int16_t status = ReadTableEntry(kind); status != kStatusOk) return status;
    if (kind == kKindOther) kind = kKindSkipped;
    if (const int16_t status = DxfReadString(entryType, kEntryTypeLimit); status != kStatusOk)
      return FailImport(status);
    if (!SameText(entryType, "ENDTAB")) kind = TableKindOf(entryType);
  }
  return SameText(entryType, "ENDTAB") ? kStatusOk : FailImport(kStatusBadData);
}

}  // namespace

int16_t TableKindOf(std::string_view entryType) {
  static constexpr const char* kKinds[] = {"LAYER", "LTYPE", "VIEW", "VPORT", "STYLE"};
  for (int16_t i = 0; i < 5; ++i)
    if (SameText(entryType, kKinds[i])) return int16_t(i + 1);
  return kKindOther;
}

int32_t FindLayerIndex(std::string_view name) {
  const auto& layers = Import().layers;
  for (size_t i = 0; i < layers.size(); ++i)
    if (SameText(layers[i].name, name)) return int32_t(i);
  return -1;
}

int16_t FindLineType(std::string_view name) {
  for (const DxfLineTypeRecord& record : Import().lineTypes)
    if (SameText(record.name, name)) return record.patternIndex;
  return -1;
}

int16_t ReadTablesSection() {
  int16_t code = 0;
  if (DxfReadStructureCode(&code) != kStatusOk || code != 0) return FailImport(kStatusBadData);
  std::string value;
  if (const int16_t status = DxfReadString(value, kDxfValueLimit); status != kStatusOk) return FailImport(status);
  DxfImportState& s = Import();
  while (SameText(value, "TABLE")) {
    std::string name;
    if (DxfReadStructureCode(&code) != kStatusOk || code != 2) return FailImport(kStatusBadData);
    if (const int16_t status = DxfReadString(name, kDxfValueLimit); status != kStatusOk) return FailImport(status);
    if (const int16_t status = ReadTable(name); status != kStatusOk) return status;
    if (DxfReadStructureCode(&code) != kStatusOk || code != 0) return FailImport(kStatusBadData);
    const int16_t status = DxfReadString(value, kDxfValueLimit);
    // A file may end right after the section; the section loop then finds no EOF.
    if (status != kStatusOk && !(status == kStatusEndOfFile && SameText(value, "ENDSEC"))) return FailImport(status);
  }
  if (!SameText(value, "ENDSEC")) return FailImport(kStatusBadData);
  s.currentColor = 7;
  s.currentLineType = -1;
  return kStatusOk;
}

}  // namespace lm::cadbridge
