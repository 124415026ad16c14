#include "sharing/share_rows.h"

#include <cstring>
#include <functional>

#include "macros_ids.h"
#include "platform/gdi.h"
#include "sdk/byte_order.h"
#include "sharing/share_ids.h"
#include "sharing/share_state.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

struct EntryView {
  uint32_t idLow;
  uint32_t idHigh;
  uint32_t tag;
  uint32_t offset;  // of the payload in the block
  uint32_t length;
};

uint8_t* RowBlock(DialogWindow* dialog, int32_t item, int32_t row, uint32_t* size) {
  auto* block = reinterpret_cast<uint8_t*>(Host().GetListRowData(dialog, item, row));
  *size = block != nullptr ? Host().GetBlockSize(block) : 0;
  return block;
}

// Calls `visit` for each whole entry of the block in order until it answers
// true; answers that entry. An entry whose length runs past the block ends the walk.
std::optional<EntryView> WalkEntries(const uint8_t* block, uint32_t size,
                                     const std::function<bool(const EntryView&)>& visit) {
  uint32_t at = 0;
  while (block != nullptr && size - at >= kRowEntryHeader) {
    ByteReader in(block + at, kRowEntryHeader, kNative);
    EntryView entry{in.U32(), in.U32(), in.U32(), at + kRowEntryHeader, in.U32()};
    if (entry.length > size - entry.offset) return std::nullopt;
    if (visit(entry)) return entry;
    at = entry.offset + entry.length;
  }
  return std::nullopt;
}

std::optional<EntryView> FindEntry(const uint8_t* block, uint32_t size, uint32_t tag) {
  return WalkEntries(block, size, [tag](const EntryView& entry) { return entry.tag == tag; });
}

// Grows the row's block by `bytes` (a new block for a row without one); false
// when memory ran out, and the row is as it was.
bool AppendToRow(DialogWindow* dialog, int32_t item, int32_t row, const void* bytes, uint32_t size) {
  uint32_t old = 0;
  MemBlock block = RowBlock(dialog, item, row, &old);
  if (block == nullptr) {
    block = Host().AllocMemBlock(size, kZeroFilledBlock);
    if (block == nullptr) return false;
  } else if (Host().ResizeMemBlock(&block, old + size) != 0) {
    return false;
  }
  std::memcpy(static_cast<uint8_t*>(block) + old, bytes, size);
  Host().SetListRowData(dialog, item, row, reinterpret_cast<uintptr_t>(block));
  return true;
}

std::string TextOf(ByteReader& in, uint32_t length) {
  const std::span<const uint8_t> bytes = in.Span(length);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

template <typename Read>
auto ReadPayload(const std::vector<uint8_t>& payload, Read&& read)
    -> std::optional<decltype(read(std::declval<ByteReader&>()))> {
  try {
    ByteReader in(payload.data(), payload.size(), kNative);
    return read(in);
  } catch (const ShortRecordError&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<uint8_t> RowEntryBytes(uint32_t idLow, uint32_t idHigh, uint32_t tag, const void* data, uint32_t size) {
  ByteWriter out(kNative);
  out.U32(idLow).U32(idHigh).U32(tag).U32(size);
  if (size > 0) out.Bytes(data, size);
  return out.Take();
}

std::optional<RowEntry> FindRowEntry(DialogWindow* dialog, int32_t item, int32_t row, uint32_t tag) {
  uint32_t size = 0;
  const uint8_t* block = RowBlock(dialog, item, row, &size);
  const std::optional<EntryView> entry = FindEntry(block, size, tag);
  if (!entry) return std::nullopt;
  RowEntry found;
  found.id = int64_t(int32_t(entry->idLow));
  found.payload.assign(block + entry->offset, block + entry->offset + entry->length);
  return found;
}

int32_t GetRowEntry(DialogWindow* dialog, int32_t item, int32_t row, uint32_t tag, MemBlock* out, int64_t* id) {
  std::optional<RowEntry> entry = FindRowEntry(dialog, item, row, tag);
  if (!entry || out == nullptr) return 0;
  MemBlock copy = Host().AllocMemBlock(uint32_t(entry->payload.size()), kZeroFilledBlock);
  if (copy == nullptr && !entry->payload.empty()) return 0;
  if (!entry->payload.empty()) std::memcpy(copy, entry->payload.data(), entry->payload.size());
  *out = copy;
  if (id != nullptr) *id = entry->id;
  return 1;
}

void WriteRowEntry(DialogWindow* dialog, int32_t item, int32_t row, uint32_t tag, const void* bytes, uint32_t size) {
  uint32_t blockSize = 0;
  uint8_t* block = RowBlock(dialog, item, row, &blockSize);
  const std::optional<EntryView> entry = FindEntry(block, blockSize, tag);
  if (entry && entry->length >= size) std::memcpy(block + entry->offset, bytes, size);
}

int32_t FindRowById(DialogWindow* dialog, int32_t item, uint32_t idLow, uint32_t idHigh) {
  const int32_t count = Host().GetListRowCount(dialog, item);
  for (int32_t row = 1; row <= count; ++row) {
    uint32_t size = 0;
    const uint8_t* block = RowBlock(dialog, item, row, &size);
    if (block == nullptr || size < 8) continue;
    ByteReader in(block, 8, kNative);
    if (in.U32() == idLow && in.U32() == idHigh) return row;
  }
  return 0;
}

int32_t AddRowData(int32_t item, uint32_t idLow, uint32_t idHigh, const void* bytes, uint32_t size) {
  ShareState* share = GetShareGlobals();
  DialogWindow* pane = share != nullptr ? share->sharingPalette : nullptr;
  if (pane == nullptr) return 1;
  int32_t row = FindRowById(pane, item, idLow, idHigh);
  if (row != 0) {
    if (!AppendToRow(pane, item, row, bytes, size)) return 0;
    Host().InvalidateListRow(pane, item, row);
    return 1;
  }
  row = Host().GetListRowCount(pane, item) + 1;
  Host().SetListRowCount(pane, item, row);
  if (!AppendToRow(pane, item, row, bytes, size)) {
    Host().SetListRowCount(pane, item, row - 1);
    return 0;
  }
  return 1;
}

int32_t AppendRowEntry(DialogWindow* dialog, int32_t item, int32_t row, uint32_t tag, const void* data, uint32_t size) {
  const std::vector<uint8_t> entry = RowEntryBytes(kFillerIdLow, 0, tag, data, size);
  return AppendToRow(dialog, item, row, entry.data(), uint32_t(entry.size())) ? 1 : 0;
}

void CacheRowBitmap(DialogWindow* dialog, int32_t row, void* bitmap) {
  AppendRowEntry(dialog, kSharedGrid, row, kTagCachedBitmap, &bitmap, sizeof bitmap);
}

void* GetCachedRowBitmap(DialogWindow* dialog, int32_t row) {
  std::optional<RowEntry> entry = FindRowEntry(dialog, kSharedGrid, row, kTagCachedBitmap);
  void* bitmap = nullptr;
  if (entry && entry->payload.size() == sizeof bitmap) std::memcpy(&bitmap, entry->payload.data(), sizeof bitmap);
  return bitmap;
}

void FreeRowBitmaps(DialogWindow* dialog, int32_t item) {
  const int32_t count = Host().GetListRowCount(dialog, item);
  for (int32_t row = 1; row <= count; ++row) {
    uint32_t size = 0;
    uint8_t* block = RowBlock(dialog, item, row, &size);
    WalkEntries(block, size, [&](const EntryView& entry) {
      if (entry.tag != kTagCachedBitmap || entry.length != sizeof(void*)) return false;
      void* bitmap = nullptr;
      std::memcpy(&bitmap, block + entry.offset, sizeof bitmap);
      if (bitmap != nullptr) platform::DeleteObject(static_cast<platform::HGDIOBJ>(bitmap));
      std::memset(block + entry.offset, 0, sizeof bitmap);
      return false;
    });
  }
}

void ClearShareList(DialogWindow* dialog, int32_t item) {
  if (item == kSharedGrid) FreeRowBitmaps(dialog, item);
  Host().ClearListRows(dialog, item);
}

void FreeSavedRows(MemBlock saved) {
  if (saved == nullptr) return;
  const uint32_t size = Host().GetBlockSize(saved);
  int32_t count = 0;
  if (size >= sizeof count) std::memcpy(&count, saved, sizeof count);
  const auto* rows = static_cast<const uint8_t*>(saved) + sizeof count;
  for (int32_t i = 0; i >= 0 && i < count && sizeof count + (size_t(i) + 1) * sizeof(uintptr_t) <= size; ++i) {
    uintptr_t row = 0;
    std::memcpy(&row, rows + size_t(i) * sizeof row, sizeof row);
    if (row != 0) Host().FreeMemBlock(reinterpret_cast<MemBlock>(row));
  }
  Host().FreeMemBlock(saved);
}

std::optional<SearchResultEntry> ReadSearchResult(const std::vector<uint8_t>& payload) {
  return ReadPayload(payload, [](ByteReader& in) {
    SearchResultEntry entry;
    entry.name = TextOf(in, in.U32());
    entry.size = in.I32();
    entry.user = TextOf(in, in.U32());
    entry.userId = int64_t(in.U64());
    return entry;
  });
}

std::optional<SharedEntry> ReadSharedEntry(const std::vector<uint8_t>& payload) {
  return ReadPayload(payload, [](ByteReader& in) {
    SharedEntry entry;
    entry.id = int64_t(in.U64());
    entry.kind = in.U32();
    entry.privateFlag = in.U32();
    const uint32_t length = in.U32();
    entry.size = in.I32();
    entry.path = TextOf(in, length);
    return entry;
  });
}

std::optional<FriendEntry> ReadFriendEntry(const std::vector<uint8_t>& payload) {
  return ReadPayload(payload, [](ByteReader& in) {
    FriendEntry entry;
    entry.folderId = int64_t(in.U64());
    entry.entryId = int64_t(in.U64());
    entry.kind = in.U32();
    entry.locked = in.U32();
    const uint32_t length = in.U32();
    entry.size = in.I32();
    entry.name = TextOf(in, length);
    entry.ownerId = int64_t(in.U64());
    return entry;
  });
}

}  // namespace lm::macros
