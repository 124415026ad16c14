// A macro set: the macros of a document or of the application, in the
// host's order, each its record and its picture bytes; and the set's stored
// form, used by macro-set files and by the application set kept in the
// settings folder.
//
// Stored form, little-endian, written field by field:
//
//   "LMMS", u16 format 1, u16 0, u32 count, then count times:
//     the 88-byte MacroRecord: name (32 bytes, NUL-terminated), u8
//     anchorAtPoint, u8 unlinkOnCreate, 2 reserved bytes, sourceBounds (4 x
//     i32), entry (8 x u16), u32 listed, pictureFrame (4 x i32);
//     u32 picture size, the picture's bytes
//
// and nothing after. Entries are unique and never all zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "sdk/procs/macros_types.h"

namespace lm::host {

// Thrown when stored bytes are not a macro set; the message says where.
class MacroSetFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool IsNoEntry(const MacroEntry& entry);
bool SameEntry(const MacroEntry& a, const MacroEntry& b);

class MacroSet {
 public:
  // The largest picture the host keeps (as out of memory beyond).
  static constexpr uint32_t kMaxPictureSize = 64u << 20;

  struct Macro {
    MacroRecord record{};
    std::vector<std::byte> picture;
    int32_t locks = 0;
  };

  MacroSet() = default;
  MacroSet(MacroSet&&) = default;
  MacroSet& operator=(MacroSet&&) = default;

  size_t size() const { return macros_.size(); }
  bool empty() const { return macros_.empty(); }
  // From 1; null out of range.
  Macro* At(int32_t index);
  const Macro* At(int32_t index) const;
  Macro* Find(const MacroEntry& entry);

  // False for an entry of none, one the set holds, or a picture too large.
  bool Add(const MacroRecord& record, const void* picture, uint32_t size);
  // False when there is no such macro or its picture is locked.
  bool Remove(const MacroEntry& entry);
  bool Resize(const MacroEntry& entry, uint32_t size);
  // Appends copies of the other set's macros whose entries this one lacks;
  // answers how many.
  size_t Append(const MacroSet& other);
  void Clear() { macros_.clear(); }

  // The stored form; with `listedOnly` the macros kept only for undo are left out.
  std::vector<uint8_t> Serialize(bool listedOnly) const;
  static MacroSet Parse(std::span<const uint8_t> bytes);

 private:
  std::vector<std::unique_ptr<Macro>> macros_;
};

}  // namespace lm::host
