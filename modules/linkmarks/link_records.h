// The document's extension record table, the block ('pceg', 1) of records
// that text runs refer to by number, and the readers of the comment lists
// and link styles those records carry. Records are read only after they are
// checked to lie inside the table, and brought to this machine's order once.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/keyed_blocks_types.h"

namespace lm::linkmarks {

struct ExtensionTableHeader {
  uint32_t count;
  uint32_t totalSize;  // header included
  uint32_t reserved;
  uint8_t byteOrder;  // 2: this machine's order
  uint8_t mark;       // 60
  uint16_t reserved2;
  uint32_t reserved3[10];
};
static_assert(sizeof(ExtensionTableHeader) == 56);

struct ExtensionRecordHeader {
  int32_t width;
  int32_t height;
  uint32_t commentListOffset;  // from the record's start; 0: none
  uint32_t partASize;
  uint32_t partAOffset;
  uint32_t partBSize;
  uint32_t partBOffset;
  uint8_t byteOrder;
  uint8_t mark;
  uint16_t useCount;
  uint32_t linkStyleOffset;  // from the record's start; 0: none
  uint32_t reserved[9];
};
static_assert(sizeof(ExtensionRecordHeader) == 72);

// Records lie back to back at any byte offset: their headers are read and
// written by copy.
inline ExtensionRecordHeader ReadRecordHeader(const uint8_t* record) {
  ExtensionRecordHeader header;
  std::memcpy(&header, record, sizeof header);
  return header;
}
inline void WriteRecordHeader(uint8_t* record, const ExtensionRecordHeader& header) {
  std::memcpy(record, &header, sizeof header);
}

// The 200-byte header of a link style part; its data follows.
struct LinkStyleHeader {
  uint32_t totalSize;
  uint8_t hasPenBlock;
  uint8_t byteOrder;
  uint8_t mark;
  uint8_t zero;
  uint32_t ink1Size;
  uint32_t ink1Kind;
  uint32_t ink2Size;
  uint32_t ink2Kind;
  uint32_t strokeKind;
  uint32_t strokeSize;
  uint32_t stroke2Size;
  uint32_t stroke3Size;
  uint8_t penBlock[64];
  uint32_t reserved[9];
  char ink1Name[30];
  char ink2Name[30];
};
static_assert(sizeof(LinkStyleHeader) == 200);

// The table's block, made (empty) when missing; 0 when it cannot be made.
DocBlock ExtensionTableBlock();
// The table's bytes in this machine's order and its total size; null when
// the document has no table. A table whose count, total or record lengths
// do not fit its block is emptied first (its references then name nothing).
uint8_t* ExtensionTableBytes(uint32_t* total);
// The place in the document file that a damaged table's log line names
// (the text being read when it was found); null: none.
void SetExtensionLogPlace(const char* path);
// The block of the table last found damaged and emptied; 0: none.
DocBlock LastEmptiedExtensionTable();
// A record's length (header and parts), and whether the record at `record`
// fits in `room` bytes (its header brought to this machine's order first).
uint32_t ExtensionRecordLength(const uint8_t* record);
bool CheckExtensionRecord(uint8_t* record, uint32_t room);
// Brings a 56-byte table header written in the other byte order to this
// machine's; a header already in this order, or without the mark, stays.
void SwapExtensionTableHeader(uint8_t* bytes);
int32_t CountExtensionRecords();
// Record `number` (from 1), checked and in this machine's order; null when
// there is none or it does not fit in the table.
uint8_t* ExtensionRecord(int32_t number);
// A copy of the record a link reference names, header and parts in this
// machine's order; empty when the reference names none.
std::vector<uint8_t> CopyOfLinkRecord(int32_t link);
// The number of a stored record equal to `record` (use counts aside), else
// of `record` appended to the table; 0 when the table does not take it.
int32_t StoreExtensionRecord(const std::vector<uint8_t>& record);
// Readers of the record a link reference names.
int32_t CountLinkComments(int32_t link);
int32_t GetLinkComment(int32_t link, int32_t n, const char** reviewer, const char** comment, const void** data,
                       uint32_t* size, int32_t* kind, uint32_t* ticks);
int16_t GetLinkPenSize(int32_t link, Fixed* width, Fixed* height);
int32_t GetLinkRecord(int32_t link, void* record, uint32_t size, void* colour1, void* colour2);
// The current document's inks equal to a link style's two inks (null when none).
int32_t GetLinkInks(int32_t link, void** ink1, void** ink2);
// Loads a link style's inks and plain pen into the current drawing port.
int32_t ApplyLinkStyle(int32_t link);
int16_t LockLinkRecords();
void UnlockLinkRecords();

}  // namespace lm::linkmarks
