// "QZX LM Sorted Array Suite" version 1: the host's sorted map from fixed-size
// keys (compared byte by byte) to fixed-size values. Entries keep the id they
// were given until they are removed; ItemAt counts entries in key order from 1.
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"

namespace lm {

inline constexpr const char* kSortedArraySuiteName = "QZX LM Sorted Array Suite";
inline constexpr int32_t kSortedArraySuiteVersion = 1;

struct SortedArrayRecord;
using SortedArray = SortedArrayRecord*;

struct SortedArraySuite {
  // A new empty list in *list; 0, or -108.
  int32_t (*New)(SortedArray* list, int32_t keySize, int32_t valueSize);
  void (*Dispose)(SortedArray list);
  // Nonzero and the entry's id in *id when an entry has the key.
  int32_t (*Find)(SortedArray list, const void* key, int32_t* id);
  // The entry's value bytes (valueSize of them), or null.
  void* (*ValueOf)(SortedArray list, int32_t id);
  // Adds an entry with the key (its first keySize bytes; a shorter text is
  // padded with zeros) and a zeroed value: 0 and *id; 1 when the key is
  // there already (*id names that entry).
  int32_t (*Insert)(SortedArray list, const void* key, int32_t* id);
  int32_t (*Remove)(SortedArray list, int32_t id);
  // The id of the n-th entry in key order (from 1); 0 when there is none.
  int32_t (*ItemAt)(SortedArray list, int32_t n);
  int32_t (*Count)(SortedArray list);
  // The stream form: key size, value size and count (32-bit each), then
  // every key and value in key order.
  int32_t (*StreamSize)(SortedArray list, uint32_t* size);
  int32_t (*Write)(SortedArray list, OutputPipe* pipe);
  // A new list in *list from the stream; 0, or the pipe's status (the list
  // then holds what was read before the failure).
  int32_t (*Read)(SortedArray* list, InputPipe* pipe);
  // The entry's key bytes (keySize of them), or null.
  const void* (*KeyOf)(SortedArray list, int32_t id);
};

}  // namespace lm
