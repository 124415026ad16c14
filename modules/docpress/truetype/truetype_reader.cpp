// The table reader: one source at a time, every read bounded by what the
// source holds, the file's directory taken whole and checked against the
// file's length.
#include "truetype/truetype_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/fonts.h"
#include "sdk/byte_order.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::docpress {

const uint8_t kTtHeadFields[] = {17, 4, 4, 4, 4, 2, 2, 8, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const uint8_t kTtHheaFields[] = {17, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const uint8_t kTtPostFields[] = {9, 4, 4, 2, 2, 4, 4, 4, 4, 4};
const uint8_t kTtNameHeaderFields[] = {3, 2, 2, 2};
const uint8_t kTtNameRecordFields[] = {6, 2, 2, 2, 2, 2, 2};
const uint8_t kTtCmapHeaderFields[] = {2, 2, 2};
const uint8_t kTtCmapRecordFields[] = {3, 2, 2, 4};
namespace {

const uint8_t kTtMaxpFields[] = {15, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const uint8_t kTtOs2Fields[] = {51, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1,
                                1,  1, 4, 4, 4, 4, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 2, 2, 2, 2, 2};
constexpr uint32_t kOtto = 0x4F54544F;  // "OTTO"
constexpr uint32_t kFileMaxTables = 4096;

FileSystemService& TrueTypeFiles() { return *Services().fileSystem; }

}  // namespace

void SwapFields(uint8_t* data, size_t length, FieldSizeTemplate fields) {
  if (fields == nullptr || fields[0] == 0) return;
  size_t field = 0;
  for (size_t at = 0; at < length;) {
    const uint8_t size = fields[1 + field];
    if (at + size > length) break;
    std::reverse(data + at, data + at + size);
    at += size;
    field = (field + 1) % fields[0];
  }
}

TrueTypeFontContext& CurrentTrueTypeFont() {
  static TrueTypeFontContext context;
  return context;
}

bool TrueTypeReader::AttachDC(platform::HDC dc) {
  Reset();
  uint8_t first[4];
  if (platform::GetFontData(dc, 0, 0, first, 4) != 4) return false;
  const uint32_t version = LoadBE32(first);
  if (version != 0x00010000 && version != kOtto) return false;
  dc_ = dc;
  return true;
}

bool TrueTypeReader::OpenFile(FileSpec spec) {
  Reset();
  FileRef file = 0;
  if (TrueTypeFiles().OpenFile(spec, 2209, &file) != 0) return false;
  spec_ = spec;
  open_ = file;
  int32_t length = 0;
  if (TrueTypeFiles().GetFileLength(file, &length) != 0 || length <= 0 || !ReadDirectory(uint32_t(length))) {
    Reset();
    return false;
  }
  return true;
}

bool TrueTypeReader::OpenMemory(const uint8_t* data, size_t size) {
  Reset();
  if (data == nullptr || size > 0x7FFFFFFF) return false;
  memory_ = data;
  memorySize_ = size;
  if (!ReadDirectory(uint32_t(size))) {
    Reset();
    return false;
  }
  return true;
}

// Every entry of the directory, refusing one that lies outside the file.
bool TrueTypeReader::ReadDirectory(uint32_t fileLength) {
  fileLength_ = fileLength;
  uint8_t header[12];
  if (ReadSource(0, header, 12) != 12) return false;
  const uint32_t version = LoadBE32(header);
  if (version != 0x00010000 && version != kOtto) return false;
  const uint32_t count = LoadBE16(header + 4);
  if (count == 0 || count > kFileMaxTables || 12 + uint64_t(count) * 16 > fileLength) return false;
  std::vector<uint8_t> directory(size_t(count) * 16);
  if (ReadSource(12, directory.data(), uint32_t(directory.size())) != directory.size()) return false;
  tables_.clear();
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = directory.data() + i * 16;
    TableEntry entry{LoadBE32(e), LoadBE32(e + 4), LoadBE32(e + 8), LoadBE32(e + 12)};
    if (uint64_t(entry.offset) + entry.length > fileLength) return false;
    tables_.push_back(entry);
  }
  return true;
}

void TrueTypeReader::Reset() {
  if (open_ != 0) TrueTypeFiles().CloseFile(open_);
  open_ = 0;
  spec_ = 0;
  dc_ = nullptr;
  memory_ = nullptr;
  memorySize_ = 0;
  fileLength_ = 0;
  tables_.clear();
}

const TrueTypeReader::TableEntry* TrueTypeReader::Entry(uint32_t tag) const {
  for (const TableEntry& e : tables_) {
    if (e.tag == tag) return &e;
  }
  return nullptr;
}

int64_t TrueTypeReader::FindTable(uint32_t tag) const {
  const TableEntry* e = Entry(tag);
  return e != nullptr && e->offset != 0 ? int64_t(e->offset) : -1;
}

uint32_t TrueTypeReader::TableLength(uint32_t tag) const {
  const TableEntry* e = Entry(tag);
  return e != nullptr ? e->length : 0;
}

uint32_t TrueTypeReader::ReadSource(uint32_t position, void* buffer, uint32_t length) {
  if (memory_ != nullptr) {
    if (position > memorySize_ || length > memorySize_ - position) return 0;
    std::memcpy(buffer, memory_ + position, length);
    return length;
  }
  if (open_ == 0) return 0;
  int32_t count = int32_t(length);
  if (TrueTypeFiles().SetFilePosition(open_, 1, int32_t(position), nullptr) != 0) return 0;
  if (TrueTypeFiles().ReadFile(open_, &count, buffer) != 0 || count != int32_t(length)) return 0;
  return length;
}

uint32_t TrueTypeReader::ReadTable(uint32_t tag, uint32_t offset, void* buffer, uint32_t length) {
  if (dc_ != nullptr) {
    // GetFontData takes the tag's letters in memory order.
    const uint32_t table = tag == 0 ? 0 : (tag >> 24) | (tag >> 8 & 0xFF00) | (tag << 8 & 0xFF0000) | (tag << 24);
    const platform::DWORD n = platform::GetFontData(dc_, table, offset, buffer, length);
    return n == platform::GDI_ERROR ? 0 : n;
  }
  if (memory_ == nullptr && open_ == 0) return 0;
  uint32_t start = 0, size = fileLength_;
  if (tag != 0) {
    const TableEntry* e = Entry(tag);
    if (e == nullptr) return 0;
    start = e->offset;
    size = e->length;
  }
  if (buffer == nullptr || length == 0) return size;
  // A read never leaves the table it names.
  if (offset > size || length > size - offset) return 0;
  return ReadSource(start + offset, buffer, length);
}

bool TrueTypeReader::ReadSwapped(uint32_t tag, void* buffer, FieldSizeTemplate fields, uint32_t length,
                                 uint32_t offset) {
  if (length == 0 || ReadTable(tag, offset, buffer, length) != length) return false;
  SwapFields(static_cast<uint8_t*>(buffer), length, fields);
  return true;
}

bool TrueTypeReader::ReadArray(uint32_t tag, void* buffer, uint8_t elementSize, uint32_t length, uint32_t offset) {
  const uint8_t fields[] = {1, elementSize};
  return ReadSwapped(tag, buffer, fields, length, offset);
}

bool TrueTypeReader::ReadOS2(TtOs2* out) {
  constexpr uint32_t kTag = TrueTypeTag("OS/2");
  *out = TtOs2{};
  uint16_t version = 0;
  if (!ReadArray(kTag, &version, 2, 2, 0)) return false;
  const uint32_t size = version >= 2 ? 96 : version == 1 ? 86 : 78;
  return ReadSwapped(kTag, out, kTtOs2Fields, size, 0);
}

bool TrueTypeReader::ReadMaxp(TtMaxp* out) {
  constexpr uint32_t kTag = TrueTypeTag("maxp");
  *out = TtMaxp{};
  if (!ReadArray(kTag, &out->version, 4, 4, 0)) return false;
  if (out->version == 0x00005000) return ReadArray(kTag, &out->numGlyphs, 2, 2, 4);
  return ReadSwapped(kTag, out, kTtMaxpFields, 32, 0);
}

}  // namespace lm::docpress
