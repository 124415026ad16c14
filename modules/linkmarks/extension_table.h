// Finding and appending records of the document's extension
// table, turning a whole table around, and the purge pass that drops the
// records no text uses any more. Record numbers run from 1 and never change.
#pragma once

#include <cstdint>

#include "sdk/procs/messages_types.h"

namespace lm::linkmarks {

// The first record whose 72 header bytes equal `header` (use count
// included) and whose first `dataSize` bytes after it equal `data`; 0 when none.
int32_t FindEqualExtensionRecord(uint32_t dataSize, const void* header, const void* data);
// The first record whose first `dataSize` bytes after its header equal
// `data`, whatever its header; 0 when none. `header` is not read.
int32_t FindExtensionRecordByData(uint32_t dataSize, const void* header, const void* data);
// The first link record (part A empty) whose text, its NUL included, is `text`.
int32_t FindExtensionRecordByText(const char* text);
// Gives record `number` `text` (with its NUL) as its part B; the records
// after it move by the change in size and keep their numbers. 0; -108 when
// the table cannot take the new size, -1 when there is no such record: the
// table is then unchanged.
int16_t ReplaceExtensionRecordText(const char* text, int32_t number);
// Appends a record (the header carries its own sizes); its number, 0 when
// the table cannot grow.
int32_t AppendExtensionRecord(uint32_t dataSize, const void* header, const void* data);
// Brings a stored table of `size` bytes to this machine's order: its
// header, then each record's header that fits.
void SwapExtensionTable(uint8_t* bytes, uint32_t size);

// The purge listener (begin, visit, end of the host's purge pass) and its
// subscription, made once at start-up; a failure leaves it out.
int32_t PurgeExtensionRecords(ProcRecord* listener, int32_t word, uint32_t code, void* data);
void ListenForPurge();

}  // namespace lm::linkmarks
