// Record lists: growing lists of fixed-size records in one host memory block
// ({32-bit element size, 32-bit count, elements from 1}); pair lists hold
// {32-bit first value, 16-bit second value, 2 bytes not compared}.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm::legacydoc {

using RecordList = MemBlock;

struct Pair {
  int32_t first;
  int16_t second;
  int16_t unused;
};
static_assert(sizeof(Pair) == 8);

RecordList NewRecordList(uint32_t elementSize);
inline RecordList NewPairList() { return NewRecordList(sizeof(Pair)); }
uint8_t SetRecordListBytes(RecordList* list, uint32_t bytes);
uint8_t AppendToRecordList(RecordList* list, const void* element);
inline uint8_t AppendPair(RecordList* list, const Pair& pair) { return AppendToRecordList(list, &pair); }
// Null outside 1..count.
void* RecordListItem(RecordList list, int32_t n);
int32_t RecordListCount(RecordList list);
// False (out untouched) outside 1..count.
bool GetRecordListItem(RecordList list, int32_t n, void* out);
inline void LockRecordList(RecordList) {}
inline void UnlockRecordList(RecordList) {}
void FreeRecordList(RecordList list);
// The first pair that matches (-1 in either value matches anything), or -1.
int32_t FindPair(RecordList list, const Pair& pattern);

}  // namespace lm::legacydoc
