// The macro set and its stored form (host/macro_set.h).
#include "host/macro_set.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/byte_order.h"

namespace lm::host {
namespace {

constexpr uint8_t kMagic[4] = {'L', 'M', 'M', 'S'};
constexpr uint16_t kFormat = 1;

void WriteRect(ByteWriter& out, const FixedRect& r) { out.I32(r.top).I32(r.left).I32(r.bottom).I32(r.right); }
FixedRect ReadRect(ByteReader& in) {
  FixedRect r{};
  r.top = in.I32();
  r.left = in.I32();
  r.bottom = in.I32();
  r.right = in.I32();
  return r;
}

void WriteRecord(ByteWriter& out, const MacroRecord& record) {
  out.FixedText(std::string_view(record.name, strnlen(record.name, sizeof record.name)), sizeof record.name);
  out.U8(record.anchorAtPoint).U8(record.unlinkOnCreate).U8(record.reserved[0]).U8(record.reserved[1]);
  WriteRect(out, record.sourceBounds);
  const MacroEntry& e = record.entry;
  out.U16(e.year).U16(e.month).U16(e.dayOfWeek).U16(e.day).U16(e.hour).U16(e.minute).U16(e.second);
  out.U16(e.milliseconds);
  out.U32(record.listed);
  WriteRect(out, record.pictureFrame);
}

MacroRecord ReadRecord(ByteReader& in) {
  MacroRecord record{};
  in.Bytes(record.name, sizeof record.name);
  record.name[sizeof record.name - 1] = '\0';
  record.anchorAtPoint = in.U8();
  record.unlinkOnCreate = in.U8();
  record.reserved[0] = in.U8();
  record.reserved[1] = in.U8();
  record.sourceBounds = ReadRect(in);
  MacroEntry& e = record.entry;
  e.year = in.U16();
  e.month = in.U16();
  e.dayOfWeek = in.U16();
  e.day = in.U16();
  e.hour = in.U16();
  e.minute = in.U16();
  e.second = in.U16();
  e.milliseconds = in.U16();
  record.listed = in.U32();
  record.pictureFrame = ReadRect(in);
  return record;
}

}  // namespace

bool IsNoEntry(const MacroEntry& entry) { return entry.year == 0 && entry.month == 0; }

bool SameEntry(const MacroEntry& a, const MacroEntry& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

MacroSet::Macro* MacroSet::At(int32_t index) {
  return index >= 1 && size_t(index) <= macros_.size() ? macros_[size_t(index - 1)].get() : nullptr;
}

const MacroSet::Macro* MacroSet::At(int32_t index) const {
  return index >= 1 && size_t(index) <= macros_.size() ? macros_[size_t(index - 1)].get() : nullptr;
}

MacroSet::Macro* MacroSet::Find(const MacroEntry& entry) {
  for (auto& macro : macros_) {
    if (SameEntry(macro->record.entry, entry)) return macro.get();
  }
  return nullptr;
}

bool MacroSet::Add(const MacroRecord& record, const void* picture, uint32_t size) {
  if (IsNoEntry(record.entry) || Find(record.entry) != nullptr || size > kMaxPictureSize) return false;
  if (picture == nullptr && size != 0) return false;
  auto macro = std::make_unique<Macro>();
  macro->record = record;
  macro->record.name[sizeof record.name - 1] = '\0';
  const auto* bytes = static_cast<const std::byte*>(picture);
  macro->picture.assign(bytes, bytes + size);
  macros_.push_back(std::move(macro));
  return true;
}

bool MacroSet::Remove(const MacroEntry& entry) {
  auto it = std::find_if(macros_.begin(), macros_.end(),
                         [&entry](const auto& macro) { return SameEntry(macro->record.entry, entry); });
  if (it == macros_.end() || (*it)->locks > 0) return false;
  macros_.erase(it);
  return true;
}

bool MacroSet::Resize(const MacroEntry& entry, uint32_t size) {
  Macro* macro = Find(entry);
  if (macro == nullptr || macro->locks > 0 || size > kMaxPictureSize) return false;
  macro->picture.resize(size);
  return true;
}

size_t MacroSet::Append(const MacroSet& other) {
  size_t added = 0;
  for (const auto& macro : other.macros_) {
    if (Add(macro->record, macro->picture.data(), uint32_t(macro->picture.size()))) ++added;
  }
  return added;
}

std::vector<uint8_t> MacroSet::Serialize(bool listedOnly) const {
  std::vector<const Macro*> kept;
  for (const auto& macro : macros_) {
    if (!listedOnly || macro->record.listed != 0) kept.push_back(macro.get());
  }
  ByteWriter out;
  out.Bytes(kMagic, sizeof kMagic).U16(kFormat).U16(0).U32(uint32_t(kept.size()));
  for (const Macro* macro : kept) {
    WriteRecord(out, macro->record);
    out.U32(uint32_t(macro->picture.size())).Bytes(macro->picture.data(), macro->picture.size());
  }
  return out.Take();
}

MacroSet MacroSet::Parse(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  uint32_t count = 0;
  try {
    uint8_t magic[4];
    in.Bytes(magic, sizeof magic);
    if (!std::equal(std::begin(magic), std::end(magic), std::begin(kMagic))) {
      throw MacroSetFormatError("not a macro set");
    }
    if (const uint16_t format = in.U16(); format != kFormat) {
      throw MacroSetFormatError("macro set format " + std::to_string(format) + " is not known");
    }
    in.Skip(2);
    count = in.U32();
  } catch (const ShortRecordError&) {
    throw MacroSetFormatError("not a macro set (truncated header)");
  }
  // Each macro takes at least its record and its size word.
  if (count > in.remaining() / (sizeof(MacroRecord) + 4)) throw MacroSetFormatError("the count exceeds the data");
  MacroSet set;
  for (uint32_t i = 0; i < count; ++i) {
    const std::string where = "macro " + std::to_string(i + 1) + ": ";
    MacroRecord record{};
    std::span<const uint8_t> picture;
    try {
      record = ReadRecord(in);
      const uint32_t size = in.U32();
      if (size > in.remaining()) throw MacroSetFormatError(where + "the picture size exceeds the data");
      picture = in.Span(size);
    } catch (const ShortRecordError&) {
      throw MacroSetFormatError(where + "truncated");
    }
    if (IsNoEntry(record.entry)) throw MacroSetFormatError(where + "has no entry");
    if (set.Find(record.entry) != nullptr) throw MacroSetFormatError(where + "has the entry of an earlier macro");
    if (!set.Add(record, picture.data(), uint32_t(picture.size()))) {
      throw MacroSetFormatError(where + "the picture is too large");
    }
  }
  if (in.remaining() != 0) throw MacroSetFormatError("bytes after the last macro");
  return set;
}

}  // namespace lm::host
