// The style undo record.
#include "style_undo.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "fontstyler_ids.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::fontstyler {
namespace {

// Data: {16-bit kind, 16-bit state, 16-bit ruler held, 16-bit 0, 32-bit
// offset of the ruler's length word, 32-bit n}, n ids, n saved entries, then
// for a paragraph kind the saved ruler's length and bytes when one is held.
struct UndoHead {
  int16_t kind;
  int16_t state;
  int16_t rulerHeld;
  int16_t reserved;
  uint32_t rulerOffset;
  uint32_t count;
};
static_assert(sizeof(UndoHead) == 16);

bool IsCharacterKind(int16_t kind) { return kind == kCharactersRedefined || kind == kCharacterDeleted; }
size_t EntrySize(int16_t kind) {
  return IsCharacterKind(kind) ? sizeof(CharacterStyleEntry) : sizeof(ParagraphStyleEntry);
}

void HoldEntryReferences(const CharacterStyleEntry& entry, bool take) {
  HostProcs& host = Host();
  const auto ink = [&](uint32_t ref) {
    if (ref != 0) take ? host.AddInkReference(InkRef(ref)) : host.DropInkReference(InkRef(ref));
  };
  if (entry.flags & kStyleSetsFill) ink(entry.style.ink);
  if (entry.flags & kStyleSetsFrame) {
    ink(entry.style.frameInk);
    if (entry.style.frameStroke != 0) {
      take ? host.AddStrokeReference(StrokeRef(entry.style.frameStroke))
           : host.DropStrokeReference(StrokeRef(entry.style.frameStroke));
    }
  }
}

std::vector<std::byte> StyleRuler(int32_t id) {
  HostProcs& host = Host();
  const uint32_t size = host.GetTypeStyleDataSize(id);
  std::vector<std::byte> bytes(size);
  if (size == 0) return bytes;
  host.LockTypeStyleData(id);
  std::memcpy(bytes.data(), host.GetTypeStyleData(id), size);
  host.UnlockTypeStyleData(id);
  return bytes;
}

bool SetStyleRuler(int32_t id, const std::vector<std::byte>& bytes) {
  HostProcs& host = Host();
  if (host.SetTypeStyleDataSize(id, uint32_t(bytes.size())) != 0) return false;
  if (!bytes.empty()) {
    host.LockTypeStyleData(id);
    std::memcpy(host.GetTypeStyleData(id), bytes.data(), bytes.size());
    host.UnlockTypeStyleData(id);
  }
  return true;
}

// Exchanges the saved entries with the live ones (and the first paragraph
// entry's ruler); false when the record's data do not hold what its head says.
bool Exchange(UndoRecord* record) {
  HostProcs& host = Host();
  auto* data = static_cast<std::byte*>(host.GetUndoRecordData(record));
  const uint32_t size = host.GetUndoRecordDataSize(record);
  UndoHead head;
  std::memcpy(&head, data, sizeof head);
  const size_t entrySize = EntrySize(head.kind);
  const size_t entriesEnd = sizeof head + head.count * (4 + entrySize);
  if (entriesEnd > size || head.count == 0) return false;
  const bool character = IsCharacterKind(head.kind);
  std::vector<int32_t> ids(head.count);
  std::memcpy(ids.data(), data + sizeof head, head.count * 4);

  // The first paragraph entry's ruler: the held one comes back, the live one goes out.
  std::vector<std::byte> held;
  if (!character && head.rulerHeld) {
    uint32_t length = 0;
    std::memcpy(&length, data + head.rulerOffset, 4);
    held.assign(data + head.rulerOffset + 4, data + head.rulerOffset + 4 + length);
  }
  const std::vector<std::byte> live = character ? std::vector<std::byte>() : StyleRuler(ids[0]);

  character ? host.LockStyleEntries() : host.LockTypeStyles();
  for (uint32_t i = 0; i < head.count; ++i) {
    std::byte* saved = data + sizeof head + head.count * 4 + i * entrySize;
    void* entry = character ? static_cast<void*>(host.GetStyleEntry(ids[i])) : host.GetTypeStyle(ids[i]);
    if (entry == nullptr) continue;
    std::vector<std::byte> swap(entrySize);
    std::memcpy(swap.data(), entry, entrySize);
    std::memcpy(entry, saved, entrySize);
    std::memcpy(saved, swap.data(), entrySize);
  }
  character ? host.UnlockStyleEntries() : host.UnlockTypeStyles();
  if (character) return true;

  ParagraphStyleEntry* first = host.GetTypeStyle(ids[0]);
  if (first != nullptr && first->format.rulerIndex != 0) {
    if (!SetStyleRuler(ids[0], held)) SetStyleRuler(ids[0], {}), first->format.rulerIndex = 0;
  } else {
    SetStyleRuler(ids[0], {});
  }
  const bool keep = !live.empty();
  const uint32_t newSize = uint32_t(entriesEnd + (keep ? 4 + live.size() : 0));
  host.UnlockUndoRecord(record);
  const bool resized = host.SetUndoRecordDataSize(record, newSize) != 0;
  host.LockUndoRecord(record);
  data = static_cast<std::byte*>(host.GetUndoRecordData(record));
  head.rulerHeld = 0;
  head.rulerOffset = 0;
  if (keep && resized) {
    const auto length = uint32_t(live.size());
    std::memcpy(data + entriesEnd, &length, 4);
    std::memcpy(data + entriesEnd + 4, live.data(), live.size());
    head.rulerHeld = 1;
    head.rulerOffset = uint32_t(entriesEnd);
  } else if (keep) {
    // No room for the ruler going out: it is saved without one.
    auto* saved = reinterpret_cast<ParagraphStyleEntry*>(data + sizeof head + head.count * 4);
    uint32_t none = 0;
    std::memcpy(reinterpret_cast<std::byte*>(saved) + offsetof(ParagraphFormat, rulerIndex), &none, 4);
  }
  std::memcpy(data, &head, sizeof head);
  return true;
}

void UndoOrRedo(UndoRecord* record) {
  HostProcs& host = Host();
  auto* data = static_cast<std::byte*>(host.GetUndoRecordData(record));
  if (data == nullptr || host.GetUndoRecordDataSize(record) < sizeof(UndoHead)) return;
  UndoHead head;
  std::memcpy(&head, data, sizeof head);
  head.state = int16_t(head.state ? 0 : 1);
  std::memcpy(data, &head, sizeof head);
  if (!Exchange(record)) return;
  if (head.kind == kCharactersRedefined || head.kind == kParagraphsRedefined) {
    data = static_cast<std::byte*>(host.GetUndoRecordData(record));
    StyleIdList list(head.count);
    std::memcpy(list.data(), data + sizeof head, head.count * 4);
    ChangedTexts changed;
    UpdateTextOfStyles(list, head.kind == kCharactersRedefined, false, changed);
    changed.RefreshAll();
  }
  host.BroadcastMessage(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
}

// The references the saved character entries hold go back.
void DropSavedReferences(const std::byte* data, const UndoHead& head) {
  for (uint32_t i = 0; i < head.count; ++i) {
    CharacterStyleEntry saved;
    std::memcpy(&saved, data + sizeof head + head.count * 4 + i * sizeof saved, sizeof saved);
    HoldEntryReferences(saved, false);
  }
}

void Released(UndoRecord* record) {
  HostProcs& host = Host();
  const auto* data = static_cast<const std::byte*>(host.GetUndoRecordData(record));
  if (data == nullptr || host.GetUndoRecordDataSize(record) < sizeof(UndoHead)) return;
  UndoHead head;
  std::memcpy(&head, data, sizeof head);
  if (sizeof head + head.count * (4 + EntrySize(head.kind)) > host.GetUndoRecordDataSize(record)) return;
  int32_t first = 0;
  std::memcpy(&first, data + sizeof head, 4);
  if ((head.kind == kCharacterDeleted || head.kind == kParagraphDeleted) && head.state == 1) {
    FinishStyleDeletion(first, head.kind == kCharacterDeleted);
  }
  if (head.kind == kCharactersRedefined) DropSavedReferences(data, head);
}

// A redefinition's saved character entries count the references they hold.
void CountSavedReferences(UndoRecord* record, UndoCensusTables* tables) {
  HostProcs& host = Host();
  const auto* data = static_cast<const std::byte*>(host.GetUndoRecordData(record));
  if (tables == nullptr || data == nullptr || host.GetUndoRecordDataSize(record) < sizeof(UndoHead)) return;
  UndoHead head;
  std::memcpy(&head, data, sizeof head);
  if (head.kind != kCharactersRedefined ||
      sizeof head + head.count * (4 + EntrySize(head.kind)) > host.GetUndoRecordDataSize(record)) {
    return;
  }
  const auto count = [](uint32_t* table, uint32_t size, uint32_t ref) {
    if (table != nullptr && ref != 0 && ref < size) ++table[ref];
  };
  for (uint32_t i = 0; i < head.count; ++i) {
    CharacterStyleEntry saved;
    std::memcpy(&saved, data + sizeof head + head.count * 4 + i * sizeof saved, sizeof saved);
    if (saved.flags & kStyleSetsFill) count(tables->inkCounts, tables->inkCount, saved.style.ink);
    if (saved.flags & kStyleSetsFrame) {
      count(tables->inkCounts, tables->inkCount, saved.style.frameInk);
      count(tables->strokeCounts, tables->strokeCount, saved.style.frameStroke);
    }
  }
}

uint8_t StyleUndoCallback(UndoRecord* record, void*, uint32_t code, void* data) {
  HostProcs& host = Host();
  if (code < TM_UNDO || code > TM_UNDO_CENSUS || code == TM_UNDO_QUERY) return 0;
  host.LockUndoRecord(record);
  if (code == TM_UNDO || code == TM_REDO) UndoOrRedo(record);
  if (code == TM_UNDO_FREED_UNDONE || code == TM_UNDO_FREED_DONE) Released(record);
  // One callback answers the whole range of undo codes alike; only the census carries a record.
  if (code == TM_UNDO_CENSUS) CountSavedReferences(record, static_cast<UndoCensusTables*>(data));
  host.UnlockUndoRecord(record);
  return 1;
}

}  // namespace

bool PostStyleUndoRecord(const StyleIdList& list, StyleUndoKind kind) {
  HostProcs& host = Host();
  if (list.empty()) return false;
  const bool character = IsCharacterKind(kind);
  const size_t entrySize = EntrySize(kind);
  const int32_t firstId = std::abs(list.front());
  const std::vector<std::byte> ruler = character ? std::vector<std::byte>() : StyleRuler(firstId);
  const size_t entriesEnd = sizeof(UndoHead) + list.size() * (4 + entrySize);
  const size_t size = entriesEnd + (ruler.empty() ? 0 : 4 + ruler.size());
  const UndoProcHandle proc{Guarded<&StyleUndoCallback>, nullptr};
  UndoRecord* record = host.NewUndoRecord(&proc, kTypeOwner);
  if (record == nullptr) return false;
  if (host.SetUndoRecordDataSize(record, uint32_t(size)) == 0) {
    host.DiscardUndoRecord(record, 0, 0);
    return false;
  }
  host.LockUndoRecord(record);
  auto* data = static_cast<std::byte*>(host.GetUndoRecordData(record));
  UndoHead head{kind, 1, 0, 0, 0, uint32_t(list.size())};
  for (size_t i = 0; i < list.size(); ++i) {
    const int32_t id = std::abs(list[i]);
    std::memcpy(data + sizeof head + i * 4, &id, 4);
    std::byte* saved = data + sizeof head + list.size() * 4 + i * entrySize;
    if (character) {
      const CharacterStyleEntry* entry = host.GetStyleEntry(id);
      if (entry == nullptr) continue;
      std::memcpy(saved, entry, entrySize);
      HoldEntryReferences(*entry, true);
    } else if (const ParagraphStyleEntry* entry = host.GetTypeStyle(id)) {
      std::memcpy(saved, entry, entrySize);
    }
  }
  if (!ruler.empty()) {
    const auto length = uint32_t(ruler.size());
    std::memcpy(data + entriesEnd, &length, 4);
    std::memcpy(data + entriesEnd + 4, ruler.data(), ruler.size());
    head.rulerHeld = 1;
    head.rulerOffset = uint32_t(entriesEnd);
  }
  std::memcpy(data, &head, sizeof head);
  host.UnlockUndoRecord(record);
  if (host.PostUndoRecord(record, kTypeOwner) != 0) {
    if (character) DropSavedReferences(data, head);
    host.DiscardUndoRecord(record, 0, 0);
    return false;
  }
  return true;
}

void FinishStyleDeletion(int32_t id, bool isCharacter) {
  HostProcs& host = Host();
  // Only the deleted entry's id leaves the text: its children stay in use.
  StyleIdList list{id};
  ChangedTexts changed;
  UpdateTextOfStyles(list, isCharacter, true, changed);
  isCharacter ? host.DisposeStyleEntry(id) : host.DisposeTypeStyle(id);
}

}  // namespace lm::fontstyler
