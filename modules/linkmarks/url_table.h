// The document's URL table: one host memory block, kept in the shared slot
// ('pceg', 3200) of the current document. Entries are numbered from 1; 0 is
// no URL. Freed slots are chained and reused last freed first; the table
// grows by one slot only when none is free, and never shrinks.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/procs/files_types.h"

namespace lm::linkmarks {

struct UrlTableHeader {
  int32_t slotCount;
  int32_t usedCount;
  int32_t freeHead;  // 0 when no slot is free
  int32_t reserved;
};

struct UrlEntry {
  MemBlock text;  // the URL and its NUL; null = the slot is free
  int32_t nextFree;
  int32_t refCount;
};

using UrlTable = MemBlock;

int16_t NewUrlTable(UrlTable* table);
// Frees every text, then the table; a null table is ignored.
void DisposeUrlTable(UrlTable table);

UrlTableHeader& TableHeader(UrlTable table);
// The slot of a used entry, or null for a free slot, a number outside
// 1..slotCount or a null table.
UrlEntry* UsedEntry(UrlTable table, int32_t number);

// A new entry with an empty text block and no reference; `*table` may move.
int16_t AddUrlEntry(UrlTable* table, int32_t* number);
bool RemoveUrlEntry(UrlTable table, int32_t number);
const char* UrlEntryText(UrlTable table, int32_t number);
uint32_t UrlEntrySize(UrlTable table, int32_t number);
int16_t ResizeUrlText(UrlTable table, int32_t number, uint32_t size);
// The first used slot whose text is `text`; 0 when none.
int32_t FindUrlEntry(UrlTable table, const char* text);
int32_t CountUrlEntries(UrlTable table);

// The stream of settings id 3200 (32-bit words in the machine's order).
uint32_t UrlTableStreamSize(UrlTable table);
int16_t WriteUrlTable(UrlTable table, OutputPipe* pipe);
// Reads a table. The stream is checked before use: slot counts are bounded by
// `storedSize` (when it is not 0), texts must be NUL-terminated and fit, and
// the free list must name free slots only once. On failure nothing is kept.
int16_t ReadUrlTable(InputPipe* pipe, uint32_t storedSize, UrlTable* table);

// The current document's table (null when it has none) and storing it back.
UrlTable CurrentUrlTable();
void StoreUrlTable(UrlTable table);
// The current document's table, made (empty, with its marker block) when
// missing; null when it cannot be made.
UrlTable EnsureUrlTable();

// Reference counts of the current document's table; counts stay at 0 or above.
void AddReference(int32_t number);
void DropReference(int32_t number);
// Removes the entry when it is used and has no reference left.
void PurgeIfUnreferenced(int32_t number);

}  // namespace lm::linkmarks
