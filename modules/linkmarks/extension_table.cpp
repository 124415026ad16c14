#include "extension_table.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "curve_text_links.h"
#include "link_records.h"
#include "linkmarks_ids.h"
#include "sdk/gradient_records.h"
#include "sdk/sdk.h"
#include "sdk/text_records.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

constexpr uint32_t kRecordHeaderSize = sizeof(ExtensionRecordHeader);

ExtensionTableHeader* TableHeader(uint8_t* bytes) { return reinterpret_cast<ExtensionTableHeader*>(bytes); }

// Calls `visit` (number, record) for each record in order until it answers true;
// the number it stopped at, 0 when it went through.
template <typename Visit>
int32_t ForEachExtensionRecord(Visit visit) {
  uint32_t total = 0;
  uint8_t* bytes = ExtensionTableBytes(&total);
  if (bytes == nullptr) return 0;
  uint32_t at = sizeof(ExtensionTableHeader);
  for (uint32_t n = 1; n <= TableHeader(bytes)->count; ++n) {
    if (visit(int32_t(n), bytes + at)) return int32_t(n);
    at += ExtensionRecordLength(bytes + at);
  }
  return 0;
}

bool DataEquals(const uint8_t* record, uint32_t dataSize, const void* data) {
  return ExtensionRecordLength(record) - kRecordHeaderSize >= dataSize &&
         (dataSize == 0 || std::memcmp(record + kRecordHeaderSize, data, dataSize) == 0);
}

// --- the purge pass

void CountUse(int32_t reference) {
  if (uint8_t* record = ExtensionRecord(reference)) {
    ExtensionRecordHeader header = ReadRecordHeader(record);
    if (header.useCount < UINT16_MAX) ++header.useCount;
    WriteRecordHeader(record, header);
  }
}

int32_t CountStyleUses(ObjectRef object, void* /*data*/) {
  // Curve text: each linked character counts once.
  for (const LinkedCurveChar& c : ReadCurveTextLinks(object).linked) CountUse(c.reference);
  const int32_t kind = Host().GetObjectKind(object);
  if (kind != kObjectText) return 0;
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.runs == nullptr || info.styles == nullptr) return 0;
  for (uint16_t s = 0; s < info.runs->styleCount; ++s) {
    const TextStyle& style = info.styles[s];
    if (style.useCount == 0 || (style.flags & kRunExtensionMask) == 0 || style.extension <= 0) continue;
    CountUse(style.extension);
  }
  return 0;
}

void BeginPurge() {
  uint32_t total = 0;
  uint8_t* bytes = ExtensionTableBytes(&total);
  if (bytes == nullptr || TableHeader(bytes)->count == 0) return;
  ForEachExtensionRecord([](int32_t, uint8_t* record) {
    ExtensionRecordHeader header = ReadRecordHeader(record);
    header.useCount = 0;
    WriteRecordHeader(record, header);
    return false;
  });
  Host().ForEachDocumentObject(&CountStyleUses, nullptr);
}

// Empties unused records in place (their numbers stay valid) and drops the
// unused ones at the end.
void EndPurge() {
  const DocBlock block = Host().FindDocBlock(kOwner, kExtensionStream);
  uint32_t total = 0;
  uint8_t* bytes = ExtensionTableBytes(&total);
  if (block == 0 || bytes == nullptr) return;
  ExtensionTableHeader* table = TableHeader(bytes);
  uint32_t trailing = 0;
  uint32_t at = sizeof *table;
  for (uint32_t n = 1; n <= table->count; ++n) {
    ExtensionRecordHeader header = ReadRecordHeader(bytes + at);
    if (header.useCount == 0) {
      const uint32_t data = header.partASize + header.partBSize;
      std::memmove(bytes + at + kRecordHeaderSize, bytes + at + kRecordHeaderSize + data,
                   table->totalSize - at - kRecordHeaderSize - data);
      table->totalSize -= data;
      header.partASize = 0;
      header.partBSize = 0;
      WriteRecordHeader(bytes + at, header);
      ++trailing;
    } else {
      trailing = 0;
    }
    at += ExtensionRecordLength(bytes + at);
  }
  table->count -= trailing;
  table->totalSize -= kRecordHeaderSize * trailing;
  Host().SetDocBlockSize(block, int32_t(table->totalSize));
}

}  // namespace

int32_t FindEqualExtensionRecord(uint32_t dataSize, const void* header, const void* data) {
  return ForEachExtensionRecord([&](int32_t, uint8_t* record) {
    return std::memcmp(record, header, kRecordHeaderSize) == 0 && DataEquals(record, dataSize, data);
  });
}

int32_t FindExtensionRecordByData(uint32_t dataSize, const void* /*header*/, const void* data) {
  return ForEachExtensionRecord([&](int32_t, uint8_t* record) { return DataEquals(record, dataSize, data); });
}

int32_t FindExtensionRecordByText(const char* text) {
  if (text == nullptr) return 0;
  return FindExtensionRecordByData(uint32_t(std::strlen(text) + 1), nullptr, text);
}

int16_t ReplaceExtensionRecordText(const char* text, int32_t number) {
  const DocBlock block = Host().FindDocBlock(kOwner, kExtensionStream);
  uint8_t* record = block != 0 && text != nullptr ? ExtensionRecord(number) : nullptr;
  if (record == nullptr) return int16_t(kResultRefused);
  uint32_t total = 0;
  const uint8_t* bytes = ExtensionTableBytes(&total);
  ExtensionRecordHeader header = ReadRecordHeader(record);
  // Part B is the record's last part: the new text takes its place, and
  // everything from the record's end moves with it.
  const auto partB = size_t(record - bytes) + kRecordHeaderSize + header.partASize;
  const size_t cut = partB + header.partBSize;
  const size_t textSize = std::strlen(text) + 1;
  // Padded with zeros to 4 bytes, as a new link record is, so that the
  // records after it still start where their parts can be read in place.
  const size_t storedSize = (textSize + 3) & ~size_t(3);
  const uint64_t size = uint64_t(total) - header.partBSize + storedSize;
  if (size > uint64_t(INT32_MAX)) return int16_t(kResultOutOfMemory);
  std::vector<uint8_t> scratch;
  try {
    scratch.reserve(size_t(size));
  } catch (const std::bad_alloc&) {
    return int16_t(kResultOutOfMemory);
  }
  scratch.assign(bytes, bytes + partB);
  scratch.insert(scratch.end(), text, text + textSize);
  scratch.resize(partB + storedSize, 0);
  scratch.insert(scratch.end(), bytes + cut, bytes + total);
  if (Host().SetDocBlockSize(block, int32_t(size)) == 0) return int16_t(kResultOutOfMemory);
  auto* moved = static_cast<uint8_t*>(Host().GetDocBlockData(block));
  std::memcpy(moved, scratch.data(), scratch.size());
  TableHeader(moved)->totalSize = uint32_t(size);
  header.partBSize = uint32_t(storedSize);
  header.partBOffset = kRecordHeaderSize + header.partASize;
  WriteRecordHeader(moved + (partB - kRecordHeaderSize - header.partASize), header);
  return 0;
}

int32_t AppendExtensionRecord(uint32_t dataSize, const void* header, const void* data) {
  const DocBlock block = ExtensionTableBlock();
  uint32_t total = 0;
  uint8_t* bytes = block ? ExtensionTableBytes(&total) : nullptr;
  if (bytes == nullptr) return 0;
  const uint64_t size = uint64_t(total) + kRecordHeaderSize + dataSize;
  if (size > uint64_t(INT32_MAX) || Host().SetDocBlockSize(block, int32_t(size)) == 0) return 0;
  bytes = static_cast<uint8_t*>(Host().GetDocBlockData(block));
  std::memcpy(bytes + total, header, kRecordHeaderSize);
  if (dataSize > 0) std::memcpy(bytes + total + kRecordHeaderSize, data, dataSize);
  ExtensionTableHeader* table = TableHeader(bytes);
  table->totalSize = uint32_t(size);
  return int32_t(++table->count);
}

void SwapExtensionTable(uint8_t* bytes, uint32_t size) {
  if (bytes == nullptr || size < sizeof(ExtensionTableHeader)) return;
  SwapExtensionTableHeader(bytes);
  const ExtensionTableHeader* table = TableHeader(bytes);
  const uint32_t end = std::min(table->totalSize, size);
  uint32_t at = sizeof *table;
  for (uint32_t n = 0; n < table->count && at <= end && CheckExtensionRecord(bytes + at, end - at); ++n) {
    at += ExtensionRecordLength(bytes + at);
  }
}

int32_t PurgeExtensionRecords(ProcRecord* /*listener*/, int32_t /*word*/, uint32_t code, void* /*data*/) {
  if (code == TM_NOTIFY_COLLECT_BEGIN) {
    BeginPurge();
  } else if (code == TM_NOTIFY_COLLECT_END) {
    EndPurge();
  } else {
    return 0;
  }
  return 1;
}

void ListenForPurge() {
  const ProcHandle proc = Host().NewProcHandle(Guarded<&PurgeExtensionRecords>);
  Listener* listener = proc ? Host().NewListener() : nullptr;
  if (listener == nullptr || Host().SetListenerProc(listener, proc) != 0) return;
  Host().ListenForMessage(TM_NOTIFY_COLLECT_BEGIN, listener);
  Host().ListenForMessage(TM_NOTIFY_COLLECT_END, listener);
}

}  // namespace lm::linkmarks
