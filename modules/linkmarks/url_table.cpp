#include "url_table.h"

#include <cstring>

#include "linkmarks_ids.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

UrlEntry* Slots(UrlTable table) {
  return reinterpret_cast<UrlEntry*>(static_cast<std::byte*>(table) + sizeof(UrlTableHeader));
}

uint32_t TableBytes(int32_t slotCount) {
  return uint32_t(sizeof(UrlTableHeader) + sizeof(UrlEntry) * (uint32_t(slotCount) + 1));
}

constexpr uint32_t kFreeSlotMark = 0xFFFFFFFF;
constexpr uint32_t kStreamVersion = 1;
// Each slot takes at least 8 bytes of the stream; without a stored size the
// count is still kept to what a document can sensibly hold.
constexpr int32_t kMaxSlotsWithoutSize = 1 << 20;

int16_t WriteWord(OutputPipe* pipe, uint32_t value) { return Host().WritePipeLong(pipe, &value); }
int16_t ReadWord(InputPipe* pipe, uint32_t& value) { return Host().ReadPipeLong(pipe, &value); }

SharedSlot UrlTableSlot() {
  const auto* data = static_cast<const UrlToolData*>(Host().GetToolDataBlock(ModuleToolId));
  return data != nullptr ? data->urlTableSlot : 0;
}

}  // namespace

int16_t NewUrlTable(UrlTable* table) {
  *table = nullptr;
  MemBlock block = nullptr;
  if (int16_t e = Host().NewMemBlock(&block, TableBytes(0))) return e;
  std::memset(block, 0, TableBytes(0));
  *table = block;
  return 0;
}

void DisposeUrlTable(UrlTable table) {
  if (table == nullptr) return;
  UrlEntry* slots = Slots(table);
  for (int32_t i = 1; i <= TableHeader(table).slotCount; ++i) {
    if (slots[i].text != nullptr) Host().FreeMemBlock(slots[i].text);
  }
  Host().FreeMemBlock(table);
}

UrlTableHeader& TableHeader(UrlTable table) { return *static_cast<UrlTableHeader*>(table); }

UrlEntry* UsedEntry(UrlTable table, int32_t number) {
  if (table == nullptr || number < 1 || number > TableHeader(table).slotCount) return nullptr;
  UrlEntry& entry = Slots(table)[number];
  return entry.text != nullptr ? &entry : nullptr;
}

int16_t AddUrlEntry(UrlTable* table, int32_t* number) {
  if (table == nullptr || *table == nullptr) return int16_t(kResultRefused);
  MemBlock text = nullptr;
  if (int16_t e = Host().NewMemBlock(&text, 0)) return e;
  UrlTableHeader* header = &TableHeader(*table);
  int32_t slot = header->freeHead;
  if (slot != 0) {
    header->freeHead = Slots(*table)[slot].nextFree;
  } else {
    MemBlock grown = *table;
    if (int16_t e = Host().ResizeMemBlock(&grown, TableBytes(header->slotCount + 1))) {
      Host().FreeMemBlock(text);
      return e;
    }
    *table = grown;
    header = &TableHeader(*table);
    slot = ++header->slotCount;
  }
  header->usedCount += 1;
  Slots(*table)[slot] = UrlEntry{text, 0, 0};
  *number = slot;
  return 0;
}

bool RemoveUrlEntry(UrlTable table, int32_t number) {
  UrlEntry* entry = UsedEntry(table, number);
  if (entry == nullptr) return false;
  Host().FreeMemBlock(entry->text);
  UrlTableHeader& header = TableHeader(table);
  *entry = UrlEntry{nullptr, header.freeHead, 0};
  header.freeHead = number;
  header.usedCount -= 1;
  return true;
}

const char* UrlEntryText(UrlTable table, int32_t number) {
  const UrlEntry* entry = UsedEntry(table, number);
  return entry != nullptr ? static_cast<const char*>(entry->text) : nullptr;
}

uint32_t UrlEntrySize(UrlTable table, int32_t number) {
  const UrlEntry* entry = UsedEntry(table, number);
  return entry != nullptr ? Host().GetBlockSize(entry->text) : 0;
}

int16_t ResizeUrlText(UrlTable table, int32_t number, uint32_t size) {
  UrlEntry* entry = UsedEntry(table, number);
  if (entry == nullptr) return int16_t(kResultRefused);
  MemBlock text = entry->text;
  if (int16_t e = Host().ResizeMemBlock(&text, size)) return e;
  entry->text = text;
  return 0;
}

int32_t FindUrlEntry(UrlTable table, const char* text) {
  if (table == nullptr || text == nullptr) return 0;
  for (int32_t i = 1; i <= TableHeader(table).slotCount; ++i) {
    const UrlEntry& entry = Slots(table)[i];
    if (entry.text == nullptr) continue;
    const uint32_t size = Host().GetBlockSize(entry.text);
    const auto* bytes = static_cast<const char*>(entry.text);
    if (size > 0 && std::strlen(text) + 1 == size && std::memcmp(bytes, text, size) == 0) return i;
  }
  return 0;
}

int32_t CountUrlEntries(UrlTable table) { return table != nullptr ? TableHeader(table).usedCount : 0; }

uint32_t UrlTableStreamSize(UrlTable table) {
  uint32_t size = 16;
  if (table == nullptr) return size;
  for (int32_t i = 1; i <= TableHeader(table).slotCount; ++i) {
    const UrlEntry& entry = Slots(table)[i];
    size += 8 + (entry.text != nullptr ? Host().GetBlockSize(entry.text) : 4);
  }
  return size;
}

int16_t WriteUrlTable(UrlTable table, OutputPipe* pipe) {
  const UrlTableHeader empty{};
  const UrlTableHeader& header = table != nullptr ? TableHeader(table) : empty;
  int16_t e = WriteWord(pipe, kStreamVersion);
  if (e == 0) e = WriteWord(pipe, uint32_t(header.slotCount));
  if (e == 0) e = WriteWord(pipe, uint32_t(header.usedCount));
  if (e == 0) e = WriteWord(pipe, uint32_t(header.freeHead));
  for (int32_t i = 1; table != nullptr && e == 0 && i <= header.slotCount; ++i) {
    const UrlEntry& entry = Slots(table)[i];
    e = WriteWord(pipe, uint32_t(entry.refCount));
    if (e != 0) break;
    if (entry.text != nullptr) {
      const uint32_t size = Host().GetBlockSize(entry.text);
      e = WriteWord(pipe, size);
      if (e == 0 && size > 0) e = Host().WritePipeBytes(pipe, entry.text, size);
    } else {
      e = WriteWord(pipe, kFreeSlotMark);
      if (e == 0) e = WriteWord(pipe, uint32_t(entry.nextFree));
    }
  }
  return e;
}

int16_t ReadUrlTable(InputPipe* pipe, uint32_t storedSize, UrlTable* table) {
  *table = nullptr;
  uint32_t version = 0, slotCount = 0, usedCount = 0, freeHead = 0;
  int16_t e = ReadWord(pipe, version);
  if (e == 0) e = ReadWord(pipe, slotCount);
  if (e == 0) e = ReadWord(pipe, usedCount);
  if (e == 0) e = ReadWord(pipe, freeHead);
  if (e != 0) return e;
  const uint32_t maxSlots = storedSize >= 16 ? (storedSize - 16) / 8 : uint32_t(kMaxSlotsWithoutSize);
  if (version != kStreamVersion || int32_t(slotCount) < 0 || slotCount > maxSlots ||
      slotCount > uint32_t(kMaxSlotsWithoutSize) || usedCount > slotCount || freeHead > slotCount) {
    return int16_t(kResultRefused);
  }
  MemBlock block = nullptr;
  if ((e = Host().NewMemBlock(&block, TableBytes(int32_t(slotCount))))) return e;
  std::memset(block, 0, TableBytes(int32_t(slotCount)));
  UrlTableHeader& header = TableHeader(block);
  header.slotCount = int32_t(slotCount);
  header.freeHead = int32_t(freeHead);
  UrlEntry* slots = Slots(block);
  uint32_t used = 0;
  uint32_t remaining = storedSize >= 16 ? storedSize - 16 : UINT32_MAX;
  for (uint32_t i = 1; e == 0 && i <= slotCount; ++i) {
    uint32_t refCount = 0, size = 0;
    e = ReadWord(pipe, refCount);
    if (e == 0) e = ReadWord(pipe, size);
    if (e != 0) break;
    slots[i].refCount = int32_t(refCount) < 0 ? 0 : int32_t(refCount);
    if (remaining != UINT32_MAX) {
      if (remaining < 8) {
        e = int16_t(kResultRefused);
        break;
      }
      remaining -= 8;
    }
    if (size == kFreeSlotMark) {
      uint32_t next = 0;
      e = ReadWord(pipe, next);
      if (e == 0 && next > slotCount) e = int16_t(kResultRefused);
      slots[i].nextFree = int32_t(next);
      if (remaining != UINT32_MAX) remaining = remaining >= 4 ? remaining - 4 : 0;
      continue;
    }
    if (size == 0 || size > remaining || size > (1u << 24)) {
      e = int16_t(kResultRefused);
      break;
    }
    MemBlock text = nullptr;
    if ((e = Host().NewMemBlock(&text, size))) break;
    slots[i].text = text;
    ++used;
    e = Host().ReadPipeBytes(pipe, text, size);
    if (e == 0 && static_cast<const char*>(text)[size - 1] != 0) e = int16_t(kResultRefused);
    if (remaining != UINT32_MAX) remaining -= size;
  }
  // The free list must run over free slots only, each once, and hold them all.
  if (e == 0 && used != usedCount) e = int16_t(kResultRefused);
  uint32_t walked = 0;
  for (int32_t at = header.freeHead; e == 0 && at != 0; at = slots[at].nextFree) {
    if (slots[at].text != nullptr || ++walked > slotCount - used) e = int16_t(kResultRefused);
  }
  if (e == 0 && walked != slotCount - used) e = int16_t(kResultRefused);
  if (e != 0) {
    DisposeUrlTable(block);
    return e;
  }
  header.usedCount = int32_t(used);
  *table = block;
  return 0;
}

UrlTable CurrentUrlTable() {
  const SharedSlot slot = UrlTableSlot();
  return slot != 0 ? Host().GetSharedSlotValue(slot) : nullptr;
}

void StoreUrlTable(UrlTable table) {
  if (const SharedSlot slot = UrlTableSlot()) Host().SetSharedSlotValue(slot, table);
}

UrlTable EnsureUrlTable() {
  if (UrlTableSlot() == 0) return nullptr;
  UrlTable table = CurrentUrlTable();
  if (table != nullptr) return table;
  if (NewUrlTable(&table) != 0) return nullptr;
  StoreUrlTable(table);
  if (Host().FindDocBlock(kOwner, kUrlTableStream) == 0) Host().NewDocBlock(kOwner, kUrlTableStream);
  return table;
}

void AddReference(int32_t number) {
  UrlTable table = CurrentUrlTable();
  if (table == nullptr || number < 1 || number > TableHeader(table).slotCount) return;
  Slots(table)[number].refCount += 1;
}

void DropReference(int32_t number) {
  UrlTable table = CurrentUrlTable();
  if (table == nullptr || number < 1 || number > TableHeader(table).slotCount) return;
  if (Slots(table)[number].refCount > 0) Slots(table)[number].refCount -= 1;
}

void PurgeIfUnreferenced(int32_t number) {
  UrlTable table = CurrentUrlTable();
  const UrlEntry* entry = UsedEntry(table, number);
  if (entry != nullptr && entry->refCount == 0) RemoveUrlEntry(table, number);
}

}  // namespace lm::linkmarks
