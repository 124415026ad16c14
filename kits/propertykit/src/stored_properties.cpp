#include "propertykit/stored_properties.h"

#include <span>

namespace lm::propertykit {
namespace {

constexpr uint32_t kFixedRecordBytes = 20;
constexpr uint32_t kListHeaderBytes = 12;
constexpr uint32_t kFlagBigEndianWords = 0x00000001;
constexpr uint32_t kFlagBigEndianWordsSwapped = 0x01000000;

// One text: its length counts the NUL, which must end it and be its only one.
bool ReadText(ByteReader& in, std::string& out) {
  const uint32_t length = in.U32();
  if (length == 0 || length > in.remaining() || length > kMaxStoredText + 1) return false;
  const std::span<const uint8_t> bytes = in.Span(length);
  if (bytes[length - 1] != 0) return false;
  out.assign(reinterpret_cast<const char*>(bytes.data()), length - 1);
  return out.find('\0') == std::string::npos;
}

// One record within its entry of `size` bytes, which it must fill exactly.
bool ReadRecord(ByteReader& entry, StoredProperty& record) {
  if (entry.U32() != kPropertyVersion) return false;
  record.id = entry.U32();
  record.type = entry.U32();
  if (record.type < kFirstPropertyType || record.type > kLastPropertyType) return false;
  record.ownerCode = entry.U32();
  record.shown = entry.U32();
  for (std::string* text : {&record.label, &record.format, &record.unit, &record.prompt, &record.value}) {
    if (!ReadText(entry, *text)) return false;
  }
  return entry.remaining() == 0;
}

void WriteText(ByteWriter& out, const std::string& text) {
  out.U32(uint32_t(text.size() + 1)).Bytes(text.data(), text.size()).U8(0);
}

}  // namespace

bool StorableProperties(const std::vector<StoredProperty>& records) {
  for (const StoredProperty& r : records) {
    for (const std::string* text : {&r.label, &r.format, &r.unit, &r.prompt, &r.value}) {
      if (text->size() > kMaxStoredText) return false;
    }
  }
  return true;
}

uint32_t StoredRecordSize(const StoredProperty& r) {
  return kFixedRecordBytes + uint32_t(4 + r.label.size() + 1) + uint32_t(4 + r.format.size() + 1) +
         uint32_t(4 + r.unit.size() + 1) + uint32_t(4 + r.prompt.size() + 1) + uint32_t(4 + r.value.size() + 1);
}

uint32_t StoredListSize(const std::vector<StoredProperty>& records) {
  uint32_t size = kListHeaderBytes;
  for (const StoredProperty& record : records) size += 4 + StoredRecordSize(record);
  return size;
}

DecodedProperties DecodeProperties(const void* bytes, size_t size) {
  DecodedProperties decoded;
  if (bytes == nullptr || size < kListHeaderBytes) {
    decoded.damaged = true;
    return decoded;
  }
  const uint32_t flag = LoadLE32(bytes);
  if (flag != 0 && flag != kFlagBigEndianWords && flag != kFlagBigEndianWordsSwapped) {
    decoded.damaged = true;
    return decoded;
  }
  ByteReader in(bytes, size, flag == 0 ? ByteOrder::Little : ByteOrder::Big);
  try {
    in.Skip(4);
    if (in.U32() != kPropertyVersion) throw ShortRecordError();
    const uint32_t count = in.U32();
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t entrySize = in.U32();
      if (entrySize > in.remaining()) throw ShortRecordError();
      ByteReader entry(in.Span(entrySize), flag == 0 ? ByteOrder::Little : ByteOrder::Big);
      StoredProperty record;
      if (!ReadRecord(entry, record)) throw ShortRecordError();
      decoded.records.push_back(std::move(record));
    }
    decoded.damaged = in.remaining() != 0;
  } catch (const ShortRecordError&) {
    decoded.damaged = true;
  }
  return decoded;
}

std::vector<uint8_t> EncodeProperties(const std::vector<StoredProperty>& records, ByteOrder order) {
  ByteWriter out(order);
  out.U32(order == ByteOrder::Big ? kFlagBigEndianWords : 0).U32(kPropertyVersion).U32(uint32_t(records.size()));
  for (const StoredProperty& r : records) {
    out.U32(StoredRecordSize(r)).U32(kPropertyVersion).U32(r.id).U32(r.type).U32(r.ownerCode).U32(r.shown);
    for (const std::string* text : {&r.label, &r.format, &r.unit, &r.prompt, &r.value}) WriteText(out, *text);
  }
  return out.Take();
}

const std::string* PropertyText(const StoredProperty& record, uint32_t field) {
  return PropertyText(const_cast<StoredProperty&>(record), field);
}

std::string* PropertyText(StoredProperty& record, uint32_t field) {
  switch (field) {
    case kFieldLabel: return &record.label;
    case kFieldFormat: return &record.format;
    case kFieldValue: return &record.value;
    case kFieldPrompt: return &record.prompt;
    default: return nullptr;
  }
}

}  // namespace lm::propertykit
