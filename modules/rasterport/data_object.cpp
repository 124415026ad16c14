#include "data_object.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/resources.h"
#include "shell/module_globals.h"

namespace lm::rasterport {

// --- ResourceDataObject

ResourceDataObject::ResourceDataObject() : DataObject(kResourceKind, kResourceTag) {
  data_ = new (std::nothrow) uint8_t[1]{};
  size_ = data_ ? 1 : 0;
}

ResourceDataObject::~ResourceDataObject() { delete[] data_; }

int32_t ResourceDataObject::LoadFromResource(InstanceHandle module, uint32_t resourceId, const char* typeName) {
  if (module == nullptr || resourceId == 0 || typeName == nullptr) return kDataOk;
  platform::HRSRC found = platform::FindResourceA(module, resourceId, typeName);
  if (found == nullptr) return kDataOk;
  const uint32_t size = platform::SizeofResource(module, found);
  platform::HGLOBAL loaded = platform::LoadResource(module, found);
  const void* bytes = platform::LockResource(loaded);
  if (bytes == nullptr) return kDataOk;
  auto* copy = new (std::nothrow) uint8_t[std::max<uint32_t>(size, 1)];
  if (copy == nullptr) {
    platform::FreeResource(loaded);
    return kDataNoMemory;
  }
  std::memcpy(copy, bytes, size);
  delete[] data_;
  data_ = copy;
  size_ = size;
  resourceId_ = resourceId;
  std::memset(typeName_, 0, sizeof typeName_);
  std::strncpy(typeName_, typeName, 4);
  platform::FreeResource(loaded);
  return kDataOk;
}

// --- PairTableDataObject

PairTableDataObject::~PairTableDataObject() { delete[] pairs_; }

int32_t PairTableDataObject::Parse() {
  if (data_ == nullptr || size_ == 0) return kDataOk;
  const uint32_t values = size_ / 2;
  if (values % 2 != 0) return kDataBad;
  auto* pairs = new (std::nothrow) Pair[std::max<uint32_t>(values / 2, 1)];
  if (pairs == nullptr) return kDataNoMemory;
  for (uint32_t k = 0; k < values / 2; ++k) {
    const uint8_t* at = data_ + 4 * k;
    pairs[k].first = int16_t(uint16_t(at[0] | at[1] << 8));
    pairs[k].second = int16_t(uint16_t(at[2] | at[3] << 8));
  }
  delete[] pairs_;
  pairs_ = pairs;
  pairCount_ = values / 2;
  return kDataOk;
}

uint32_t PairTableDataObject::PointAt(int32_t index) const {
  if (index < 0 || uint32_t(index) >= pairCount_) return 0;
  return uint32_t(uint16_t(pairs_[index].first)) << 16 | uint16_t(pairs_[index].second);
}

// --- StringDataObject

void StringDataObject::CopyFrom(const char* text, uint32_t size) {
  text_ = new (std::nothrow) char[size];
  if (text_ == nullptr) {
    size_ = 0;
    return;
  }
  std::memcpy(text_, text, size);
  size_ = size;
}

StringDataObject::StringDataObject() : DataObject(kStringKind, kStringTag) { CopyFrom("", 1); }

StringDataObject::StringDataObject(const char* text) : DataObject(kStringKind, kStringTag) {
  if (text != nullptr) CopyFrom(text, uint32_t(std::strlen(text) + 1));
}

StringDataObject::StringDataObject(char character) : DataObject(kStringKind, kStringTag) {
  const char pair[2] = {character, '\0'};
  CopyFrom(pair, 2);
}

StringDataObject::StringDataObject(const StringDataObject& other) : DataObject(other) {
  if (other.text_ != nullptr) CopyFrom(other.text_, other.size_);
}

StringDataObject::~StringDataObject() { delete[] text_; }

int32_t StringDataObject::Assign(const StringDataObject& other) {
  if (text_ == nullptr) return kDataOk;
  if (other.text_ == nullptr || other.size_ == 0) return kDataBad;
  auto* copy = new (std::nothrow) char[other.size_];
  if (copy == nullptr) return kDataNoMemory;
  std::memcpy(copy, other.text_, other.size_);
  copy[other.size_ - 1] = '\0';
  delete[] text_;
  text_ = copy;
  size_ = other.size_;
  return kDataOk;
}

int32_t StringDataObject::Concat(const StringDataObject& other) {
  const char* mine = text_ ? text_ : "";
  const char* theirs = other.text_ ? other.text_ : "";
  const size_t a = std::strlen(mine), b = std::strlen(theirs);
  auto* joined = new (std::nothrow) char[a + b + 1];
  if (joined == nullptr) return kDataNoMemory;
  std::memcpy(joined, mine, a);
  std::memcpy(joined + a, theirs, b + 1);
  delete[] text_;
  text_ = joined;
  size_ = uint32_t(a + b + 1);
  return kDataOk;
}

int32_t StringDataObject::Equals(const DataObject& other) const {
  if (other.Kind() != kStringKind && other.Kind() != kTextKind) return 0;
  const auto* string = dynamic_cast<const StringDataObject*>(&other);
  if (string == nullptr || string->size_ != size_) return 0;
  if (size_ == 0) return 1;
  return std::memcmp(string->text_, text_, size_) == 0 ? 1 : 0;
}

int32_t StringDataObject::Write(OutputPipe* pipe) {
  const HostProcs& host = *ModuleHostProcs;
  const uint32_t words[] = {tag_, kind_, size_};
  for (const uint32_t& word : words) {
    if (int16_t status = host.WritePipeLong(pipe, &word)) return status;
  }
  return host.WritePipeBytes(pipe, text_, size_);
}

int32_t StringDataObject::Read(InputPipe* pipe, uint32_t tag) {
  if (tag != kStringTag || kind_ != kStringKind) return kDataOk;
  const HostProcs& host = *ModuleHostProcs;
  uint32_t size = 0;
  if (int16_t status = host.ReadPipeLong(pipe, &size)) return status;
  // A stored text is never larger than the stream it came from; refuse a
  // size that cannot be a text before it sizes a buffer.
  if (size == 0 || size > (1u << 24)) return kDataBad;
  auto* text = new (std::nothrow) char[size];
  if (text == nullptr) return kDataNoMemory;
  if (int16_t status = host.ReadPipeBytes(pipe, text, size)) {
    delete[] text;
    return status;
  }
  text[size - 1] = '\0';
  delete[] text_;
  text_ = text;
  size_ = size;
  return kDataOk;
}

}  // namespace lm::rasterport
