// Record lists.
#include "v3/record_lists.h"

#include "sdk/byte_order.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kHead = 8;

uint32_t ElementSize(RecordList list) { return LoadLE32(list); }

}  // namespace

RecordList NewRecordList(uint32_t elementSize) {
  if (elementSize == 0) return nullptr;
  RecordList list = Host().AllocMemBlock(kHead, kMemFlagPlain);
  if (list == nullptr) return nullptr;
  StoreLE32(list, elementSize);
  StoreLE32(static_cast<uint8_t*>(list) + 4, 0);
  return list;
}

uint8_t SetRecordListBytes(RecordList* list, uint32_t bytes) {
  if (list == nullptr || *list == nullptr || bytes > UINT32_MAX - kHead) return 0;
  if (Host().ResizeMemBlock(list, kHead + bytes) != 0) return 0;
  StoreLE32(static_cast<uint8_t*>(*list) + 4, bytes / ElementSize(*list));
  return 1;
}

uint8_t AppendToRecordList(RecordList* list, const void* element) {
  if (list == nullptr || *list == nullptr) return 0;
  const uint32_t size = ElementSize(*list);
  const uint32_t old = Host().GetBlockSize(*list);
  if (old > UINT32_MAX - size || Host().ResizeMemBlock(list, old + size) != 0) return 0;
  Host().MoveBytes(element, static_cast<uint8_t*>(*list) + old, size);
  StoreLE32(static_cast<uint8_t*>(*list) + 4, LoadLE32(static_cast<uint8_t*>(*list) + 4) + 1);
  return 1;
}

int32_t RecordListCount(RecordList list) {
  return list != nullptr ? int32_t(LoadLE32(static_cast<uint8_t*>(list) + 4)) : 0;
}

void* RecordListItem(RecordList list, int32_t n) {
  if (n < 1 || n > RecordListCount(list)) return nullptr;
  return static_cast<uint8_t*>(list) + kHead + uint64_t(ElementSize(list)) * uint32_t(n - 1);
}

bool GetRecordListItem(RecordList list, int32_t n, void* out) {
  const void* item = RecordListItem(list, n);
  if (item == nullptr) return false;
  Host().MoveBytes(item, out, ElementSize(list));
  return true;
}

void FreeRecordList(RecordList list) {
  if (list != nullptr) Host().FreeMemBlock(list);
}

int32_t FindPair(RecordList list, const Pair& pattern) {
  const int32_t count = RecordListCount(list);
  for (int32_t n = 1; n <= count; ++n) {
    const auto* item = static_cast<const uint8_t*>(RecordListItem(list, n));
    const int32_t first = int32_t(LoadLE32(item));
    const int16_t second = int16_t(LoadLE16(item + 4));
    const bool firstMatches = first == pattern.first || first == -1 || pattern.first == -1;
    const bool secondMatches = second == pattern.second || second == -1 || pattern.second == -1;
    if (firstMatches && secondMatches) return n;
  }
  return -1;
}

}  // namespace lm::legacydoc
