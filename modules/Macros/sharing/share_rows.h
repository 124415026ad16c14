// The data of the sharing pane's grid rows: each row keeps one host memory
// block holding a run of tagged entries {idLow, idHigh, tag, length,
// payload}. The first entry's id is the row's. Every length is checked
// against the block before an entry is read: a damaged block ends the walk.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/sdk.h"

namespace lm::macros {

inline constexpr uint32_t kRowEntryHeader = 16;
// The row entries keep their fields in the machine's order.
inline constexpr ByteOrder kNative = std::endian::native == std::endian::big ? ByteOrder::Big : ByteOrder::Little;

// A row entry's id, as GetRowEntry hands it out: the first id word widened
// with its sign.
struct RowEntry {
  int64_t id = 0;
  std::vector<uint8_t> payload;
};

// A whole entry: its id words, tag and length, then the payload.
std::vector<uint8_t> RowEntryBytes(uint32_t idLow, uint32_t idHigh, uint32_t tag, const void* data, uint32_t size);
// The first entry of `tag` in the row's block; none for a row without one.
std::optional<RowEntry> FindRowEntry(DialogWindow* dialog, int32_t item, int32_t row, uint32_t tag);
// The same, as the pane's routines hand it on: a new host block (the
// caller's) with the payload, and the id; 1 when found.
int32_t GetRowEntry(DialogWindow* dialog, int32_t item, int32_t row, uint32_t tag, MemBlock* out, int64_t* id);
// Overwrites the start of the first entry of `tag` when its payload is at
// least `size` bytes long; otherwise nothing changes.
void WriteRowEntry(DialogWindow* dialog, int32_t item, int32_t row, uint32_t tag, const void* bytes, uint32_t size);
// The row whose first entry has this id (from 1), 0 when none.
int32_t FindRowById(DialogWindow* dialog, int32_t item, uint32_t idLow, uint32_t idHigh);
// Appends bytes to the row of this id in the open pane, or adds a last row
// holding them; 1 when done or when no pane is open, 0 when memory ran out.
int32_t AddRowData(int32_t item, uint32_t idLow, uint32_t idHigh, const void* bytes, uint32_t size);
// Appends a whole entry with the filler id; 1 when done.
int32_t AppendRowEntry(DialogWindow* dialog, int32_t item, int32_t row, uint32_t tag, const void* data, uint32_t size);
// A bitmap made for a cell of the Shared grid, kept with its row.
void CacheRowBitmap(DialogWindow* dialog, int32_t row, void* bitmap);
void* GetCachedRowBitmap(DialogWindow* dialog, int32_t row);
// Deletes every bitmap kept with the rows of a grid.
void FreeRowBitmaps(DialogWindow* dialog, int32_t item);
// Lets a grid's rows go before it is emptied.
void ClearShareList(DialogWindow* dialog, int32_t item);
// Frees the row blocks a saved Search grid holds, and the saved block.
void FreeSavedRows(MemBlock saved);

// Readers of the entries the pane acts on.
struct SearchResultEntry {
  std::string name;
  int32_t size = 0;
  std::string user;
  int64_t userId = 0;
};
struct SharedEntry {
  int64_t id = 0;
  uint32_t kind = 0;  // 0 folder
  uint32_t privateFlag = 0;
  int32_t size = 0;
  std::string path;  // the full local path
};
struct FriendEntry {
  int64_t folderId = 0;
  int64_t entryId = 0;
  uint32_t kind = 0;  // 0 folder
  uint32_t locked = 0;
  int32_t size = 0;
  std::string name;
  int64_t ownerId = 0;
};
// None when the payload is too short for what its length words claim.
std::optional<SearchResultEntry> ReadSearchResult(const std::vector<uint8_t>& payload);
std::optional<SharedEntry> ReadSharedEntry(const std::vector<uint8_t>& payload);
std::optional<FriendEntry> ReadFriendEntry(const std::vector<uint8_t>& payload);

}  // namespace lm::macros
