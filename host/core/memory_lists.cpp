// Host lists: item lists (fixed-size items numbered from 1, searched with the
// module's equality procedure) and keyed lists (a key and a data block per
// entry). Both are accounted to the owner that made them.
#include <algorithm>
#include <cstring>

#include "host/host.h"
#include "host/memory_families.h"

namespace lm::host {
namespace {

constexpr char kListsHostFile[] = "host memory";

void Report(const char* operation, const char* what) {
  CurrentMemory().ReportAssertFailure(std::string(operation) + ": " + what, kListsHostFile, 0);
}

ItemList* ExpectList(ItemList* list, const char* operation) {
  if (list == nullptr) {
    Report(operation, "no list");
    return nullptr;
  }
  ItemList* live = CurrentMemory().lists().FindItemList(list);
  if (live == nullptr) Report(operation, "not a live list");
  return live;
}

uint8_t* ItemAt(ItemList& list, int32_t index) { return list.items.data() + size_t(index - 1) * list.itemSize; }

ItemList* NewList(uint32_t itemSize, uint32_t initialCount) {
  return CurrentMemory().lists().NewItemList(itemSize, initialCount);
}

void DisposeList(ItemList* list) {
  if (list != nullptr && ExpectList(list, "DisposeList")) CurrentMemory().lists().Dispose(list);
}

// The new item's number, 0 when the list cannot grow.
int32_t AddListItem(ItemList* list, const void* item) {
  ItemList* live = ExpectList(list, "AddListItem");
  if (live == nullptr) return 0;
  if (item == nullptr) {
    Report("AddListItem", "no item");
    return 0;
  }
  if (!CurrentMemory().lists().SetItemCount(*live, live->count + 1)) return 0;
  std::memcpy(ItemAt(*live, live->count), item, live->itemSize);
  return live->count;
}

int32_t CountListItems(ItemList* list) {
  ItemList* live = ExpectList(list, "CountListItems");
  return live ? live->count : 0;
}

bool HasItem(ItemList& list, int32_t index, const void* item, const char* operation) {
  if (index >= 1 && index <= list.count && item != nullptr) return true;
  Report(operation, item ? "no such item" : "no item buffer");
  return false;
}

int16_t GetListItem(ItemList* list, int32_t index, void* item) {
  ItemList* live = ExpectList(list, "GetListItem");
  if (live == nullptr || !HasItem(*live, index, item, "GetListItem")) return kListErrorNoItem;
  std::memcpy(item, ItemAt(*live, index), live->itemSize);
  return kMemNoError;
}

int16_t SetListItem(ItemList* list, int32_t index, const void* item) {
  ItemList* live = ExpectList(list, "SetListItem");
  if (live == nullptr || !HasItem(*live, index, item, "SetListItem")) return kListErrorNoItem;
  std::memcpy(ItemAt(*live, index), item, live->itemSize);
  return kMemNoError;
}

// The number of the first item the procedure finds equal to the key; 0 when none.
int32_t FindListItem(ItemList* list, ItemEqualProc equal, const void* key) {
  ItemList* live = ExpectList(list, "FindListItem");
  if (live == nullptr) return 0;
  if (equal == nullptr) {
    Report("FindListItem", "no equality procedure");
    return 0;
  }
  for (int32_t index = 1; index <= live->count; ++index) {
    if (equal(ItemAt(*live, index), key) != 0) return index;
  }
  return 0;
}

HostList* ExpectHostList(HostList* list, const char* operation) {
  if (list == nullptr) {
    Report(operation, "no list");
    return nullptr;
  }
  HostList* live = CurrentMemory().lists().FindHostList(list);
  if (live == nullptr) Report(operation, "not a live list");
  return live;
}

HostListEntry* ExpectEntry(HostList* list, int32_t entry, const char* operation) {
  HostList* live = ExpectHostList(list, operation);
  if (live == nullptr) return nullptr;
  if (entry < 1 || size_t(entry) > live->entries.size()) {
    Report(operation, "no such entry");
    return nullptr;
  }
  return &live->entries[size_t(entry - 1)];
}

HostList* NewHostList(uint32_t keySize, uint32_t initialCount) {
  return CurrentMemory().lists().NewHostList(keySize, initialCount);
}

void DisposeHostList(HostList* list) {
  if (list != nullptr && ExpectHostList(list, "DisposeHostList")) CurrentMemory().lists().Dispose(list);
}

int32_t FindHostListEntry(HostList* list, const void* key) {
  HostList* live = ExpectHostList(list, "FindHostListEntry");
  if (live == nullptr || key == nullptr) return 0;
  for (size_t i = 0; i < live->entries.size(); ++i) {
    if (std::memcmp(live->entries[i].key.data(), key, live->keySize) == 0) return int32_t(i + 1);
  }
  return 0;
}

// An entry with an empty data block; the existing entry when the key is
// already there (one entry per key). 0 when the list cannot grow.
int32_t AddHostListEntry(HostList* list, const void* key) {
  HostList* live = ExpectHostList(list, "AddHostListEntry");
  if (live == nullptr || key == nullptr) return 0;
  if (int32_t found = FindHostListEntry(list, key)) return found;
  if (!CurrentMemory().lists().AddEntry(*live, key)) return 0;
  return int32_t(live->entries.size());
}

// The entry's data keeps its first bytes; what it gains is unset.
int16_t SetHostListEntrySize(HostList* list, int32_t entry, uint32_t size) {
  HostListEntry* found = ExpectEntry(list, entry, "SetHostListEntrySize");
  if (found == nullptr) return kListErrorNoItem;
  return CurrentMemory().lists().SetEntrySize(*list, *found, size) ? kMemNoError : kMemErrorOutOfMemory;
}

uint32_t GetHostListEntrySize(HostList* list, int32_t entry) {
  HostListEntry* found = ExpectEntry(list, entry, "GetHostListEntrySize");
  return found ? found->size : 0;
}

// Moves only when that entry's size is set again.
void* GetHostListEntryData(HostList* list, int32_t entry) {
  HostListEntry* found = ExpectEntry(list, entry, "GetHostListEntryData");
  return found ? found->data.get() : nullptr;
}

void LockHostList(HostList* list) {
  if (HostList* live = ExpectHostList(list, "LockHostList")) ++live->locks;
}

void UnlockHostList(HostList* list) {
  HostList* live = ExpectHostList(list, "UnlockHostList");
  if (live == nullptr) return;
  if (live->locks == 0) {
    Report("UnlockHostList", "the list is not locked");
    return;
  }
  --live->locks;
}

}  // namespace

void InstallListProcs(HostProcs& procs) {
  procs.NewList = &NewList;
  procs.DisposeList = &DisposeList;
  procs.AddListItem = &AddListItem;
  procs.CountListItems = &CountListItems;
  procs.GetListItem = &GetListItem;
  procs.SetListItem = &SetListItem;
  procs.FindListItem = &FindListItem;
  procs.NewHostList = &NewHostList;
  procs.DisposeHostList = &DisposeHostList;
  procs.AddHostListEntry = &AddHostListEntry;
  procs.FindHostListEntry = &FindHostListEntry;
  procs.SetHostListEntrySize = &SetHostListEntrySize;
  procs.GetHostListEntrySize = &GetHostListEntrySize;
  procs.GetHostListEntryData = &GetHostListEntryData;
  procs.LockHostList = &LockHostList;
  procs.UnlockHostList = &UnlockHostList;
}

MemLists::~MemLists() {
  while (!itemLists_.empty()) Dispose(itemLists_.begin()->second.get());
  while (!hostLists_.empty()) Dispose(hostLists_.begin()->second.get());
}

ItemList* MemLists::NewItemList(uint32_t itemSize, uint32_t initialCount) {
  if (itemSize == 0) {
    Report("NewList", "items of no size");
    return nullptr;
  }
  const uint32_t owner = memory_.CurrentOwner();
  if (!memory_.Charge(owner, MemKind::ItemList, 0)) return nullptr;
  auto list = std::make_unique<ItemList>();
  list->itemSize = itemSize;
  list->owner = owner;
  list->items.reserve(std::min<size_t>(initialCount, 4096) * itemSize);
  ItemList* made = list.get();
  itemLists_.emplace(made, std::move(list));
  return made;
}

ItemList* MemLists::FindItemList(const ItemList* list) const {
  auto it = itemLists_.find(list);
  return it == itemLists_.end() ? nullptr : it->second.get();
}

void MemLists::Dispose(ItemList* list) {
  memory_.Release(list->owner, MemKind::ItemList, list->items.size());
  itemLists_.erase(list);
}

bool MemLists::SetItemCount(ItemList& list, int32_t count) {
  const uint64_t bytes = uint64_t(count) * list.itemSize;
  if (!memory_.Resize(list.owner, list.items.size(), bytes)) return false;
  list.items.resize(bytes);
  list.count = count;
  return true;
}

HostList* MemLists::NewHostList(uint32_t keySize, uint32_t initialCount) {
  if (keySize == 0) {
    Report("NewHostList", "keys of no size");
    return nullptr;
  }
  const uint32_t owner = memory_.CurrentOwner();
  if (!memory_.Charge(owner, MemKind::HostList, 0)) return nullptr;
  auto list = std::make_unique<HostList>();
  list->keySize = keySize;
  list->owner = owner;
  list->entries.reserve(std::min<size_t>(initialCount, 4096));
  HostList* made = list.get();
  hostLists_.emplace(made, std::move(list));
  return made;
}

HostList* MemLists::FindHostList(const HostList* list) const {
  auto it = hostLists_.find(list);
  return it == hostLists_.end() ? nullptr : it->second.get();
}

uint64_t MemLists::Bytes(const HostList& list) {
  uint64_t bytes = uint64_t(list.entries.size()) * list.keySize;
  for (const HostListEntry& entry : list.entries) bytes += entry.size;
  return bytes;
}

void MemLists::Dispose(HostList* list) {
  memory_.Release(list->owner, MemKind::HostList, Bytes(*list));
  hostLists_.erase(list);
}

bool MemLists::AddEntry(HostList& list, const void* key) {
  const uint64_t bytes = Bytes(list);
  if (!memory_.Resize(list.owner, bytes, bytes + list.keySize)) return false;
  HostListEntry entry;
  const auto* keyBytes = static_cast<const uint8_t*>(key);
  entry.key.assign(keyBytes, keyBytes + list.keySize);
  entry.data = std::make_unique<uint8_t[]>(1);
  list.entries.push_back(std::move(entry));
  return true;
}

bool MemLists::SetEntrySize(HostList& list, HostListEntry& entry, uint32_t size) {
  const uint64_t bytes = Bytes(list);
  if (!memory_.Resize(list.owner, bytes, bytes - entry.size + size)) return false;
  auto data = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(size, 1));
  std::memset(data.get(), kFreshByte, std::max<size_t>(size, 1));
  std::memcpy(data.get(), entry.data.get(), std::min(entry.size, size));
  entry.data = std::move(data);
  entry.size = size;
  return true;
}

void MemLists::AppendLive(uint32_t owner, std::vector<LiveAllocation>& out) const {
  for (const auto& [key, list] : itemLists_) {
    if (list->owner == owner) out.push_back({MemKind::ItemList, owner, list->items.size(), "", 0});
  }
  for (const auto& [key, list] : hostLists_) {
    if (list->owner == owner) out.push_back({MemKind::HostList, owner, Bytes(*list), "", 0});
  }
}

}  // namespace lm::host
