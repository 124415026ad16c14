#include "import/old_macro_sets.h"

#include <cstring>
#include <ctime>
#include <string>

#include "export/export_walk.h"
#include "import/document_builder.h"
#include "import/import_state.h"
#include "import/record_converter.h"
#include "objects/patterns.h"
#include "objects/pens_fills.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/old_macro_set.h"
#include "sdk/procs/macros_types.h"
#include "sdk/services/object_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"
#include "v3/file_layout.h"
#include "v3/reader_texts.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kCurveTextCode = FourCC("LmTe");
constexpr uint32_t kDashSlotBytes = 58;
constexpr uint32_t kDashEntryBytes = 60;
constexpr uint32_t kArrowheadSlotBytes = 32;
constexpr uint32_t kArrowheadEntryBytes = 34;
constexpr uint32_t kColorEntryBytes = 46;
constexpr uint32_t kColorPairBytes = 4;
constexpr uint32_t kFontBlockStart = 8;
constexpr int32_t kClusterBlocks = 6;
enum ClusterBlock : int32_t { kDashBlock = 1, kColorBlock = 2, kArrowheadBlock = 3, kPairBlock = 4, kFontBlock = 5 };
// A colour slot's entry is used only with this flag.
constexpr uint16_t kColorSlotUsed = 0x2;
constexpr int32_t kLastRecordNumber = 32766;
// The document record's pattern count.
constexpr uint32_t kPatternCountAt = 112;

// The 1-based number of `bytes` in cluster block `block`: the first equal
// record, else the record appended; -1 when the block cannot grow.
int32_t FindOrAppend(DocumentReader& reader, int32_t block, const uint8_t* bytes, uint32_t size) {
  CDualArray& clusters = reader.Clusters();
  const int32_t stored = clusters.GetSize(block);
  const auto* data = static_cast<const uint8_t*>(clusters.GetDataPtr(block));
  const int32_t count = stored / int32_t(size);
  for (int32_t i = 0; data != nullptr && i < count; ++i)
    if (std::memcmp(data + size_t(i) * size, bytes, size) == 0) return i + 1;
  if (clusters.SetSize(block, stored + int32_t(size)) != kStatusOk) return -1;
  std::memcpy(static_cast<uint8_t*>(clusters.GetDataPtr(block)) + stored, bytes, size);
  const int32_t header = stored + int32_t(size);
  std::memcpy(clusters.GetPtr(block), &header, sizeof header);
  return count + 1;
}

class MacroStreamParser {
 public:
  MacroStreamParser(DocumentReader& reader, const uint8_t* records, uint32_t recordBytes, const uint8_t* data,
                    uint32_t dataBytes)
      : reader_(reader), records_(records), recordBytes_(recordBytes), data_(data), dataBytes_(dataBytes) {}

  int16_t Run(std::vector<int32_t>* topLevel) {
    while (recordAt_ < recordBytes_) {
      const int32_t number = Parse(0);
      if (number < 0) return -1;
      topLevel->push_back(number);
    }
    return 0;
  }

 private:
  // One object and what follows it; its record number, or -1.
  int32_t Parse(int32_t depth) {
    if (depth > kMaxGroupDepth || recordAt_ + kObjectRecordSize > recordBytes_) return -1;
    if (next_ > kLastRecordNumber) return -1;
    ObjectRecord r = DecodeObjectRecord(records_ + recordAt_, true);
    recordAt_ += kObjectRecordSize;
    const int32_t number = next_++;
    StoreLE16(reader_.MutableRecord() + kObjectCountAt, uint16_t(next_));
    if (!Reserve(number)) return -1;
    const bool group = r.kind == kStoredGroup;
    if (r.code == kCurveTextCode) r.code = 0;
    if (!group && r.dataSize > 0) {
      if (uint64_t(dataAt_) + r.dataSize > dataBytes_) return -1;
      if (!PlaceRecordData(reader_, r, data_ + dataAt_, r.dataSize)) return -1;
      dataAt_ += r.dataSize;
    }
    if (HasDashedPen(r)) {
      uint8_t dash[kDashEntryBytes] = {};
      if (!Slot(dash, kDashSlotBytes)) return -1;
      const int32_t found = FindOrAppend(reader_, kDashBlock, dash, sizeof dash);
      if (found < 1) return -1;
      r.dashNumber = int16_t(found);
    }
    if (r.flags & kStoredArrowheads) {
      uint8_t arrowhead[kArrowheadEntryBytes] = {};
      if (!Slot(arrowhead, kArrowheadSlotBytes)) return -1;
      if (FindOrAppend(reader_, kArrowheadBlock, arrowhead, sizeof arrowhead) < 1) return -1;
    }
    if (r.colorPair != 0 && !group) {
      int32_t numbers[2] = {};
      for (int32_t& n : numbers) {
        uint8_t entry[kColorEntryBytes] = {};
        if (!Slot(entry, kColorEntryBytes)) return -1;
        if (LoadLE16(entry) & kColorSlotUsed) n = FindOrAppend(reader_, kColorBlock, entry, sizeof entry);
        if (n < 0) return -1;
      }
      r.colorPair = 0;
      if (numbers[0] != 0 || numbers[1] != 0) {
        uint8_t pair[kColorPairBytes];
        StoreLE16(pair, uint16_t(numbers[0]));
        StoreLE16(pair + 2, uint16_t(numbers[1]));
        const int32_t found = FindOrAppend(reader_, kPairBlock, pair, sizeof pair);
        if (found < 1) return -1;
        r.colorPair = uint16_t(found);
      }
    }
    for (uint16_t* link : {&r.link3, &r.link, &r.link2, &r.fillLink}) {
      if (*link == 0) continue;
      const int32_t linked = Parse(depth + 1);
      if (linked < 0) return -1;
      *link = uint16_t(linked);
    }
    if (group) {
      const int32_t count = std::max<int16_t>(r.param2, 0);
      std::vector<uint8_t> list(size_t(count) * 2 + 12, 0);
      StoreLE16(list.data(), uint16_t(count));
      for (int32_t i = 1; i <= count; ++i) {
        const int32_t member = Parse(depth + 1);
        if (member < 0) return -1;
        StoreLE16(list.data() + 2 * i, uint16_t(member));
      }
      r.param2 = 0;
      if (!PlaceRecordData(reader_, r, list.data(), uint32_t(list.size()))) return -1;
    }
    EncodeObjectRecord(r, reader_.RecordAt(number));
    return number;
  }

  // The first `used` bytes of the next slot.
  bool Slot(uint8_t* out, uint32_t used) {
    if (recordAt_ + kObjectRecordSize > recordBytes_) return false;
    std::memcpy(out, records_ + recordAt_, used);
    recordAt_ += kObjectRecordSize;
    return true;
  }

  // Room in the table for record `number`, zeroed.
  bool Reserve(int32_t number) {
    CStorage& table = reader_.ObjectTable();
    const uint32_t at = TableOffset(number) + kObjectRecordSize;
    const int32_t old = table.GetSize();
    if (uint32_t(old) >= at) return true;
    if (table.SetSize(int32_t(at)) != kStatusOk) return false;
    std::memset(static_cast<uint8_t*>(table.GetPtr()) + old, 0, at - uint32_t(old));
    return true;
  }

  static constexpr uint32_t kObjectCountAt = 170;
  DocumentReader& reader_;
  const uint8_t* records_;
  uint32_t recordBytes_;
  const uint8_t* data_;
  uint32_t dataBytes_;
  uint32_t recordAt_ = 0;
  uint32_t dataAt_ = 0;
  int32_t next_ = 1;
};

bool FillStorage(CStorage& storage, const void* bytes, uint32_t size) {
  if (storage.SetSize(int32_t(size)) != kStatusOk) return false;
  if (size > 0) std::memcpy(storage.GetPtr(), bytes, size);
  return true;
}

// A Windows reader with the module's colour table and patterns, six empty
// cluster blocks (the fifth the set's fonts when it keeps them) and a first
// data segment.
bool PrepareReader(DocumentReader& reader, const uint8_t* fonts, uint32_t fontBytes) {
  reader.MutableHeader().windows = true;
  if (reader.ObjectTable().IStorage(int32_t(kTableSegmentSize), 1) != kStatusOk) return false;
  if (!FillStorage(reader.ColorTable(), PaletteTable(), kPaletteTableSize)) return false;
  if (!FillStorage(reader.Patterns(), DocumentPatterns(), kStoredPatternBytes)) return false;
  StoreLE16(reader.MutableRecord() + kPatternCountAt, kStoredPatternCount);
  CDualArray& clusters = reader.Clusters();
  for (int32_t i = 1; i <= kClusterBlocks; ++i) {
    int32_t n = 0;
    if (clusters.Add(n) != kStatusOk) return false;
    int32_t header = 0;
    if (i == kFontBlock && fontBytes >= kFontBlockStart) {
      std::memcpy(&header, fonts, sizeof header);
      const uint32_t entries = fontBytes - kFontBlockStart;
      if (entries > 0) {
        if (clusters.SetSize(n, int32_t(entries)) != kStatusOk) return false;
        std::memcpy(clusters.GetDataPtr(n), fonts + kFontBlockStart, entries);
      }
    }
    std::memcpy(clusters.GetPtr(n), &header, sizeof header);
  }
  return StartDataSegments(reader);
}

// The creation time of the macro at `position`: now, `position` hours and
// seconds later (the host keeps one macro per time, so times that would
// repeat one the set holds move on a millisecond).
MacroEntry CreationTime(std::time_t now, int32_t position) {
  const std::time_t when = now + std::time_t(position) * 3601;
  std::tm t{};
  gmtime_r(&when, &t);
  MacroEntry entry{uint16_t(t.tm_year + 1900), uint16_t(t.tm_mon + 1), uint16_t(t.tm_wday), uint16_t(t.tm_mday),
                   uint16_t(t.tm_hour),        uint16_t(t.tm_min),     uint16_t(t.tm_sec),  0};
  while (Host().GetMacroRecord(entry) != nullptr && entry.milliseconds < 999) ++entry.milliseconds;
  return entry;
}

// The name of the macro at `position`: its entry in the header's table up
// to the 32nd, "Macro" after and for an empty entry.
void MacroName(const uint8_t* header, uint32_t headerBytes, int32_t position, char* name) {
  std::memset(name, 0, kMacroNameSize);
  const uint64_t at = uint64_t(position - 1) * kMacroNameBytes;
  if (position <= kNamedMacroPositions && header != nullptr && at + kMacroNameBytes <= headerBytes)
    std::memcpy(name, header + at, strnlen(reinterpret_cast<const char*>(header + at), kMacroNameBytes));
  if (name[0] == '\0') std::strcpy(name, "Macro");
}

}  // namespace

bool StoreMacro(ObjectRef object, int32_t position, std::time_t now, const uint8_t* header, uint32_t headerBytes,
                MacroEntry* stored) {
  void* picture = nullptr;
  if (Services().object->FlattenObject(&picture, object, 1) != 0 || picture == nullptr) return false;
  MacroRecord record{};
  MacroName(header, headerBytes, position, record.name);
  record.anchorAtPoint = 1;
  record.listed = 1;
  record.entry = CreationTime(now, position);
  Host().GetObjectBounds(object, &record.sourceBounds);
  Host().MeasurePicture(picture, &record.pictureFrame, 0);
  const bool added = Host().AddMacro(&record, picture, Host().GetBlockSize(picture)) != 0;
  Host().FreeMemBlock(picture);
  if (added && stored != nullptr) *stored = record.entry;
  return added;
}

int16_t ParseMacroStream(DocumentReader& reader, const uint8_t* records, uint32_t recordBytes, const uint8_t* data,
                         uint32_t dataBytes, std::vector<int32_t>* topLevel) {
  MacroStreamParser parser(reader, records, recordBytes, data, dataBytes);
  return parser.Run(topLevel);
}

int16_t LoadOldMacroSet(OldMacroSetRequest& request) {
  ResetImport();
  ImportState& s = Import();
  s.showStageTexts = Host().IsShiftKeyDown() != 0;
  // The stream of a Macintosh set is refused: its records keep that byte order.
  if (request.bigEndian != 0) return request.result = -1;
  const auto* header = static_cast<const uint8_t*>(request.header);
  const uint32_t headerBytes = header != nullptr ? Host().GetBlockSize(request.header) : 0;
  const uint32_t names = kNamedMacroPositions * kMacroNameBytes;
  const uint8_t* fonts = headerBytes > names ? header + names : nullptr;
  Host().BeginProgress(ToolString().FromResource(kTextLoadingMacroSet));
  Host().SetProgressRange(0, 100);
  const int32_t busy = Host().BeginBusyCursor();
  DocumentReader reader;
  std::vector<int32_t> topLevel;
  int16_t status = PrepareReader(reader, fonts, fonts != nullptr ? headerBytes - names : 0) ? 0 : kStatusOutOfMemory;
  if (status == 0 && s.showStageTexts) Host().BeginProgress(ToolString().FromResource(kTextConvertingMacroData));
  if (status == 0) {
    const auto* records = static_cast<const uint8_t*>(request.partA);
    const auto* data = static_cast<const uint8_t*>(request.partB);
    status = ParseMacroStream(reader, records, records != nullptr ? Host().GetBlockSize(request.partA) : 0, data,
                              data != nullptr ? Host().GetBlockSize(request.partB) : 0, &topLevel);
  }
  if (status == 0 && s.showStageTexts) Host().BeginProgress(ToolString().FromResource(kTextParsingObjects));
  SetProgressSteps(int32_t(topLevel.size()));
  RecordConverter converter(reader);
  const std::time_t now = std::time(nullptr);
  for (size_t i = 0; status == 0 && i < topLevel.size(); ++i) {
    ObjectRef made = kNoObject;
    if (converter.ConvertObject(topLevel[i], &made) != 0) {
      status = kStatusOutOfMemory;
      break;
    }
    // A connector has no ends to join inside a macro: one standing alone is
    // dropped, one in a group goes with the group's other members.
    bool connector = false;
    for (const auto& pending : s.pendingConnectors) connector = connector || pending.first == made;
    if (!s.pendingConnectors.empty()) s.unrecognisedData = true;
    s.pendingConnectors.clear();
    if (connector) Host().DisposeObject(made);
    // A record the converter drops leaves its position unused.
    if (connector || made == kNoObject) continue;
    if (!StoreMacro(made, int32_t(i) + 1, now, header, headerBytes, nullptr)) status = kStatusOutOfMemory;
    Host().DisposeObject(made);
  }
  Host().EndBusyCursor(busy);
  if (status == 0) {
    ReportMissingKinds();
    WarnUnrecognised();
  }
  Host().EndProgress();
  return request.result = status;
}

}  // namespace lm::legacydoc
