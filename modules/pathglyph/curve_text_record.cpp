#include "curve_text_record.h"

#include <cstring>
#include <vector>

#include "kept_lists.h"
#include "sdk/procs/byte_order_types.h"
#include "sdk/procs/memory_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

std::byte* Bytes(CurveTextRecord* record) { return reinterpret_cast<std::byte*>(record); }

// Copies a range to a higher address over itself, last byte first.
void MoveBytesDown(const std::byte* source, std::byte* destination, size_t count) {
  for (size_t i = count; i > 0; --i) destination[i - 1] = source[i - 1];
}

constexpr SwapTemplateEntry kHeaderTemplate[] = {{12, 1, 0}, {12, 1, 0}, {9, 1, 0},  {11, 3, 0}, {2, 3, 0},  {12, 1, 0},
                                                 {12, 3, 0}, {11, 1, 0}, {2, 7, 0},  {9, 1, 0},  {9, 1, 0},  {2, 7, 0},
                                                 {9, 2, 0},  {2, 1, 0},  {9, 4, 0},  {12, 1, 0}, {12, 3, 0}, {2, 4, 0},
                                                 {9, 1, 0},  {9, 1, 0},  {2, 10, 0}, {126, 1, 0}};
constexpr SwapTemplateEntry kStyleTemplate[] = {{9, 1, 0}, {9, 1, 0}, {2, 1, 0}, {9, 4, 0},  {12, 2, 0},
                                                {9, 1, 0}, {2, 1, 0}, {9, 1, 0}, {9, 1, 0},  {7, 3, 0},
                                                {2, 7, 0}, {9, 1, 0}, {9, 1, 0}, {126, 1, 0}};
constexpr SwapTemplateEntry kCharTemplate[] = {{9, 1, 0}, {12, 2, 0}, {12, 2, 0}, {9, 1, 0}, {2, 13, 0}, {126, 1, 0}};
constexpr SwapTemplateEntry kChainTemplate[] = {{12, 2, 0}, {9, 1, 0}, {2, 3, 0}, {126, 1, 0}};

// The fields the size checks need, read in either byte order.
int16_t Word(const std::byte* at, bool swapped) {
  uint16_t value;
  std::memcpy(&value, at, 2);
  if (swapped) value = uint16_t((value >> 8) | (value << 8));
  return int16_t(value);
}
int32_t Long(const std::byte* at, bool swapped) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  if (swapped) value = __builtin_bswap32(value);
  return int32_t(value);
}

bool TablesFit(int64_t styles, int64_t characters, uint64_t size) {
  return styles >= 0 && characters >= 0 && kHeaderSize + 72 * styles + 60 * characters <= int64_t(size);
}

}  // namespace

CurveTextRecord* NewCurveTextRecord() {
  auto* record = static_cast<CurveTextRecord*>(Host().AllocMemBlock(kBlockStep, kMemFlagsZeroedTracked));
  if (record == nullptr) return nullptr;
  std::memset(record, 0, kBlockStep);
  record->firstDeletedStyle = kNoDeletedStyle;
  return record;
}

void FreeCurveTextRecord(CurveTextRecord* record) {
  if (record != nullptr) Host().FreeMemBlock(record);
}

bool FitCurveTextBlock(CurveTextRecord** block, int32_t styles, int32_t characters) {
  const int64_t size = Host().GetBlockSize(*block);
  const int64_t fitted = FittedBlockSize(size, CurveTextNeed(styles, characters));
  if (fitted == size) return true;
  MemBlock moved = *block;
  if (Host().ResizeMemBlock(&moved, uint32_t(fitted)) != kMemNoError) return false;
  *block = static_cast<CurveTextRecord*>(moved);
  return true;
}

CurveTextStyleElement* StyleTable(CurveTextRecord* record) {
  return reinterpret_cast<CurveTextStyleElement*>(Bytes(record) + kHeaderSize);
}

CurveTextChar* CharTable(CurveTextRecord* record) {
  return reinterpret_cast<CurveTextChar*>(Bytes(record) + kHeaderSize + kStyleSize * record->charArrayOffset);
}

CurveTextChar* CurveTextCharAt(CurveTextRecord* record, int32_t index) {
  if (index < 0 || index >= record->numOfCharacters) index = 0;
  return CharTable(record) + index;
}

CurveTextStyleElement* CurveTextStyleAt(CurveTextRecord* record, int32_t index) {
  if (index >= 0 && index < record->charArrayOffset) return StyleTable(record) + index;
  static CurveTextStyleElement fallback;
  fallback = CurveTextStyleElement{};
  fallback.style.font = 1;
  fallback.style.size = 12;
  fallback.style.ink = uint32_t(ModuleHostGlobals->hostContext->defaultTextInk);
  return &fallback;
}

bool InsertCurveTextChar(CurveTextRecord** block, int32_t index, const CurveTextChar& entry) {
  CurveTextRecord* record = *block;
  if (record->numOfCharacters >= kMaxCurveTextChars) return false;
  if (!FitCurveTextBlock(&record, record->charArrayOffset, record->numOfCharacters + 1)) return false;
  *block = record;
  const int32_t count = record->numOfCharacters;
  if (index < 0 || index > count) index = count;
  CurveTextChar* table = CharTable(record);
  MoveBytesDown(reinterpret_cast<std::byte*>(table + index), reinterpret_cast<std::byte*>(table + index + 1),
                size_t(count - index) * kCharSize);
  table[index] = entry;
  table[index].drawCode = 0;
  record->numOfCharacters = int16_t(count + 1);
  return true;
}

bool AppendCurveTextChar(CurveTextRecord** block, const CurveTextChar& entry) {
  return InsertCurveTextChar(block, (*block)->numOfCharacters, entry);
}

void RemoveCurveTextChars(CurveTextRecord* record, int32_t first, int32_t last) {
  const int32_t count = record->numOfCharacters;
  if (first < 0) first = 0;
  if (last >= count) last = count - 1;
  if (first > last) return;
  CurveTextChar* table = CharTable(record);
  std::memmove(table + first, table + last + 1, size_t(count - last - 1) * kCharSize);
  record->numOfCharacters = int16_t(count - (last - first + 1));
}

int32_t FindCurveTextStyle(CurveTextRecord* record, const CurveTextStyleElement& candidate) {
  const CurveTextStyleElement* table = StyleTable(record);
  for (int32_t i = 0; i < record->charArrayOffset; ++i) {
    if (table[i].nextDeletedStyle == -1 && std::memcmp(&table[i], &candidate, kStyleCompareBytes) == 0) return i;
  }
  return -1;
}

int32_t InternCurveTextStyle(CurveTextRecord** block, CurveTextStyleElement candidate) {
  if (block == nullptr || *block == nullptr) return -1;
  CurveTextRecord* record = *block;
  candidate.nextDeletedStyle = -1;
  if (const int32_t found = FindCurveTextStyle(record, candidate); found >= 0) {
    StyleTable(record)[found].stCount++;
    return found;
  }
  CurveTextStyleElement* table = StyleTable(record);
  for (int32_t i = 0; i < record->charArrayOffset; ++i) table[i].stCount = 0;
  const CurveTextChar* chars = CharTable(record);
  for (int32_t i = 0; i < record->numOfCharacters; ++i) {
    const int32_t style = chars[i].styleIndex;
    if (style >= 0 && style < record->charArrayOffset) table[style].stCount++;
  }
  int32_t slot = -1;
  for (int32_t i = 0; i < record->charArrayOffset && slot < 0; ++i) {
    if (table[i].stCount == 0) slot = i;
  }
  int32_t inUse = record->charArrayOffset;
  while (inUse > 0 && table[inUse - 1].stCount == 0) --inUse;
  record->numOfStyles = int16_t(inUse);
  if (slot >= 0) {
    candidate.stCount = 1;
    table[slot] = candidate;
    if (record->numOfStyles < slot + 1) record->numOfStyles = int16_t(slot + 1);
    return slot;
  }
  record->numOfStyles = record->charArrayOffset;
  if (!FitCurveTextBlock(&record, record->charArrayOffset + 1, record->numOfCharacters)) return -1;
  *block = record;
  std::byte* chars0 = reinterpret_cast<std::byte*>(CharTable(record));
  MoveBytesDown(chars0, chars0 + kStyleSize, size_t(record->numOfCharacters) * kCharSize);
  const int32_t index = record->numOfStyles;
  candidate.stCount = 1;
  StyleTable(record)[index] = candidate;
  record->numOfStyles++;
  record->charArrayOffset++;
  return index;
}

namespace {

// The stored values a collecting walk appends and a put-back walk hands out
// again, in the same order: the caller rewinds before each of the two.
struct StoredReferenceList {
  std::vector<int32_t> values;
  size_t position = 0;
};
StoredReferenceList& StoredList() {
  static StoredReferenceList list;
  return list;
}

// A document place p is stored as -p - 100, so that no stored value can be
// mistaken for a live reference; -1 (no place) is stored as 0.
int32_t StoredValue(int32_t place) { return place < 0 ? 0 : -place - 100; }
int32_t PlaceOf(int32_t stored) { return -stored - 100; }

// The reference a stored value names in the file being read, or 0. The
// host leaves it in the object's header word, which is then put back.
uint32_t InkFromStored(int32_t stored, const StyleWalkContext& context) {
  ObjectHeader* header = context.object != kNoObject ? Host().GetObjectHeader(context.object) : nullptr;
  if (stored > -100 || header == nullptr) return 0;
  const InkRef kept = header->fillInk;
  const bool found = Host().InkFromDocumentIndex(context.readContext, PlaceOf(stored), -1, context.object) == 0;
  const InkRef ink = found ? header->fillInk : kNoInk;
  header->fillInk = kept;
  return uint32_t(ink);
}
uint32_t StrokeFromStored(int32_t stored, const StyleWalkContext& context) {
  ObjectHeader* header = context.object != kNoObject ? Host().GetObjectHeader(context.object) : nullptr;
  if (stored > -100 || header == nullptr) return 0;
  const StrokeRef kept = header->stroke;
  const bool found = Host().StrokeFromDocumentIndex(context.readContext, PlaceOf(stored), context.object) == 0;
  const StrokeRef stroke = found ? header->stroke : kNoStroke;
  header->stroke = kept;
  return uint32_t(stroke);
}

void WalkField(uint32_t& field, bool stroke, uint32_t flags, const StyleWalkContext& context) {
  StoredReferenceList& list = StoredList();
  if (flags & kWalkTake) stroke ? Host().AddStrokeReference(StrokeRef(field)) : Host().AddInkReference(InkRef(field));
  if (flags & kWalkRelease) {
    stroke ? Host().DropStrokeReference(StrokeRef(field)) : Host().DropInkReference(InkRef(field));
  }
  if (flags & kWalkKeep) stroke ? KeepStrokeForEdit(StrokeRef(field)) : KeepInkForEdit(InkRef(field));
  if (flags & kWalkCollectStored) {
    const int32_t place =
        stroke ? Host().GetStrokeDocumentIndex(StrokeRef(field)) : Host().GetInkDocumentIndex(InkRef(field));
    if (list.position >= list.values.size()) list.values.resize(list.position + 1);
    list.values[list.position++] = StoredValue(place);
  }
  if (flags & kWalkPutStored) {
    field = uint32_t(list.position < list.values.size() ? list.values[list.position++] : 0);
  }
  if (flags & kWalkFromStored) {
    const int32_t stored = int32_t(field);
    field = stroke ? StrokeFromStored(stored, context) : InkFromStored(stored, context);
  }
}

}  // namespace

void RewindStoredReferences() { StoredList().position = 0; }

void WalkStyleReferences(CurveTextRecord* record, uint32_t flags, const StyleWalkContext& context) {
  if (record == nullptr) return;
  CurveTextStyleElement* table = StyleTable(record);
  for (int32_t i = 0; i < record->charArrayOffset; ++i) {
    TextStyle& style = table[i].style;
    if (style.ink != 0) WalkField(style.ink, false, flags, context);
    if (style.frameInk != 0) WalkField(style.frameInk, false, flags, context);
    if (style.frameStroke != 0) WalkField(style.frameStroke, true, flags, context);
  }
}

void CountStyleReferences(const CurveTextRecord* record, const UndoCensusTables* tables) {
  if (record == nullptr || tables == nullptr) return;
  const auto count = [](uint32_t ref, uint32_t* counts, uint32_t size) {
    if (ref != 0 && counts != nullptr && ref < size) ++counts[ref];
  };
  const CurveTextStyleElement* table = StyleTable(const_cast<CurveTextRecord*>(record));
  for (int32_t i = 0; i < record->charArrayOffset; ++i) {
    const TextStyle& style = table[i].style;
    count(style.ink, tables->inkCounts, tables->inkCount);
    count(style.frameInk, tables->inkCounts, tables->inkCount);
    count(style.frameStroke, tables->strokeCounts, tables->strokeCount);
  }
}

CurveTextRecord* UpgradeCurveTextVersion(CurveTextRecord* record) {
  if (record->versionNumber == kVersionNoFlags) record->flags = 0;
  record->versionNumber = kCurrentVersion;
  return record;
}

const char* CheckCurveTextBlock(const void* block, uint32_t size, bool storedReferences) {
  if (block == nullptr || size < kHeaderSize) return "the record is cut short";
  auto* bytes = static_cast<const std::byte*>(block);
  CurveTextHeader header;
  std::memcpy(&header, bytes, kHeaderSize);
  if (header.versionNumber != kCurrentVersion && header.versionNumber != kVersionNoFlags &&
      header.versionNumber != kVersionWithFlags) {
    return "the record's version is not 10564, 10565 or 10566";
  }
  if (!TablesFit(header.charArrayOffset, header.numOfCharacters, size)) {
    return "the style and character counts run past the record";
  }
  if (header.numOfStyles < 0 || header.numOfStyles > header.charArrayOffset) {
    return "numOfStyles is not within the style table";
  }
  const auto* styles = reinterpret_cast<const CurveTextStyleElement*>(bytes + kHeaderSize);
  for (int32_t i = 0; i < header.charArrayOffset; ++i) {
    CurveTextStyleElement element;
    std::memcpy(&element, styles + i, kStyleSize);
    for (int32_t reference :
         {int32_t(element.style.ink), int32_t(element.style.frameInk), int32_t(element.style.frameStroke)}) {
      if (storedReferences && reference != 0 && reference > -100) return "a stored ink or stroke index is not one";
    }
  }
  const auto* chars = reinterpret_cast<const std::byte*>(styles + header.charArrayOffset);
  for (int32_t i = 0; i < header.numOfCharacters; ++i) {
    const int16_t style = Word(chars + size_t(i) * kCharSize, false);
    if (style < 0 || style >= header.numOfStyles) return "a character names a style past numOfStyles";
  }
  return nullptr;
}

bool SwapCurveTextBlock(void* block, uint32_t size, bool foreign) {
  if (block == nullptr || size < kHeaderSize) return false;
  auto* bytes = static_cast<std::byte*>(block);
  const int32_t styles = Word(bytes + offsetof(CurveTextHeader, charArrayOffset), foreign);
  const int32_t characters = Word(bytes + offsetof(CurveTextHeader, numOfCharacters), foreign);
  if (!TablesFit(styles, characters, size)) return false;
  Host().SwapRecordByTemplate(bytes, bytes, kHeaderTemplate, kHeaderSize);
  std::byte* at = bytes + kHeaderSize;
  for (int32_t i = 0; i < styles; ++i, at += kStyleSize)
    Host().SwapRecordByTemplate(at, at, kStyleTemplate, kStyleSize);
  for (int32_t i = 0; i < characters; ++i, at += kCharSize)
    Host().SwapRecordByTemplate(at, at, kCharTemplate, kCharSize);
  return true;
}

bool SwapCurveTextChain(void* chain, uint32_t size) {
  if (chain == nullptr || size < sizeof(CurveChainHead)) return false;
  auto* bytes = static_cast<std::byte*>(chain);
  if (uint8_t(bytes[0]) == kChainNative) return true;
  const int64_t count = Long(bytes + 4, true);
  if (count < 0 || sizeof(CurveChainHead) + 4 * count > size) return false;
  Host().SwapRecordByTemplate(bytes, bytes, kChainTemplate, sizeof(CurveChainHead));
  auto* members = reinterpret_cast<uint32_t*>(bytes + sizeof(CurveChainHead));
  for (int64_t i = 0; i < count; ++i) Host().SwapLong(&members[i]);
  bytes[0] = std::byte{kChainNative};
  return true;
}

}  // namespace lm::pathglyph
