// The Sorted Array suite: a sorted map of fixed-size keys to fixed-size values,
// streamed through the host's pipes.
#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "host/broker.h"
#include "host/files.h"
#include "host/host.h"
#include "sdk/services/sorted_array_suite.h"
#include "sdk/suite_broker.h"

namespace lm {

struct SortedArrayRecord {
  uint32_t keySize = 0;
  uint32_t valueSize = 0;
  int32_t nextId = 1;
  std::map<std::string, int32_t> byKey;  // key bytes -> id
  std::map<int32_t, std::pair<std::string, std::vector<uint8_t>>> byId;
};

namespace host {
namespace {

constexpr uint32_t kLargestPart = 1u << 16;

std::string KeyOf(const SortedArrayRecord& list, const void* key) {
  std::string bytes(list.keySize, '\0');
  if (key != nullptr) {
    const char* text = static_cast<const char*>(key);
    // A key is a text: its bytes up to the first NUL, the rest zeros.
    const size_t length = strnlen(text, list.keySize);
    std::memcpy(bytes.data(), text, length);
  }
  return bytes;
}

int32_t New(SortedArray* list, int32_t keySize, int32_t valueSize) {
  if (list == nullptr || keySize <= 0 || valueSize < 0 || uint32_t(keySize) > kLargestPart ||
      uint32_t(valueSize) > kLargestPart) {
    return -50;
  }
  *list = new (std::nothrow) SortedArrayRecord;
  if (*list == nullptr) return -108;
  (*list)->keySize = uint32_t(keySize);
  (*list)->valueSize = uint32_t(valueSize);
  return 0;
}

void Dispose(SortedArray list) { delete list; }

int32_t Find(SortedArray list, const void* key, int32_t* id) {
  if (list == nullptr) return 0;
  const auto found = list->byKey.find(KeyOf(*list, key));
  if (found == list->byKey.end()) return 0;
  if (id != nullptr) *id = found->second;
  return 1;
}

void* ValueOf(SortedArray list, int32_t id) {
  if (list == nullptr) return nullptr;
  const auto found = list->byId.find(id);
  return found == list->byId.end() ? nullptr : found->second.second.data();
}

int32_t Insert(SortedArray list, const void* key, int32_t* id) {
  if (list == nullptr) return -50;
  std::string bytes = KeyOf(*list, key);
  if (const auto found = list->byKey.find(bytes); found != list->byKey.end()) {
    if (id != nullptr) *id = found->second;
    return 1;
  }
  const int32_t made = list->nextId++;
  list->byKey.emplace(bytes, made);
  list->byId.emplace(made, std::make_pair(std::move(bytes), std::vector<uint8_t>(list->valueSize, 0)));
  if (id != nullptr) *id = made;
  return 0;
}

int32_t Remove(SortedArray list, int32_t id) {
  if (list == nullptr) return -50;
  const auto found = list->byId.find(id);
  if (found == list->byId.end()) return -1;
  list->byKey.erase(found->second.first);
  list->byId.erase(found);
  return 0;
}

int32_t ItemAt(SortedArray list, int32_t n) {
  if (list == nullptr || n < 1 || size_t(n) > list->byKey.size()) return 0;
  return std::next(list->byKey.begin(), n - 1)->second;
}

int32_t Count(SortedArray list) { return list == nullptr ? 0 : int32_t(list->byKey.size()); }

int32_t StreamSize(SortedArray list, uint32_t* size) {
  if (list == nullptr || size == nullptr) return -50;
  *size = 12 + uint32_t(list->byKey.size()) * (list->keySize + list->valueSize);
  return 0;
}

int32_t Write(SortedArray list, OutputPipe* pipe) {
  if (list == nullptr) return -50;
  HostProcs& p = CurrentHost().procs();
  const uint32_t head[3] = {list->keySize, list->valueSize, uint32_t(list->byKey.size())};
  for (const uint32_t& value : head) {
    if (const int16_t status = p.WritePipeLong(pipe, &value)) return status;
  }
  for (const auto& [key, id] : list->byKey) {
    const std::vector<uint8_t>& value = list->byId.at(id).second;
    if (const int16_t status = p.WritePipeBytes(pipe, key.data(), list->keySize)) return status;
    if (const int16_t status = p.WritePipeBytes(pipe, value.data(), list->valueSize)) return status;
  }
  return 0;
}

int32_t Read(SortedArray* list, InputPipe* pipe) {
  if (list == nullptr) return -50;
  HostProcs& p = CurrentHost().procs();
  uint32_t head[3] = {};
  for (uint32_t& value : head) {
    if (const int16_t status = p.ReadPipeLong(pipe, &value)) return status;
  }
  if (const int32_t status = New(list, int32_t(head[0]), int32_t(head[1]))) return status;
  // The count is checked against what the pipe still holds before anything is read.
  const uint64_t entry = uint64_t(head[0]) + head[1];
  if (entry * head[2] > p.GetInputPipeRemaining(pipe)) return -39;
  std::vector<uint8_t> key(head[0] + 1, 0);
  for (uint32_t i = 0; i < head[2]; ++i) {
    if (const int16_t status = p.ReadPipeBytes(pipe, key.data(), head[0])) return status;
    int32_t id = 0;
    Insert(*list, key.data(), &id);
    if (const int16_t status = p.ReadPipeBytes(pipe, ValueOf(*list, id), head[1])) return status;
  }
  return 0;
}

const void* KeyOf(SortedArray list, int32_t id) {
  if (list == nullptr) return nullptr;
  const auto found = list->byId.find(id);
  return found == list->byId.end() ? nullptr : found->second.first.data();
}

SortedArraySuite gSortedArrays{&New,    &Dispose, &Find,       &ValueOf, &Insert, &Remove,
                               &ItemAt, &Count,   &StreamSize, &Write,   &Read,   &KeyOf};

}  // namespace

void PublishSortedArraySuite(Host& host) {
  host.broker().PublishHostSuite(kSortedArraySuiteName, kSortedArraySuiteVersion, &gSortedArrays,
                                 sizeof gSortedArrays / sizeof(SuiteProc));
}

}  // namespace host
}  // namespace lm
