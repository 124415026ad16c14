#include "macro_object_swap.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "macro_object_data.h"

namespace lm::macros {
namespace {

// Swaps what of the block lies inside its size.
class BlockSwapper {
 public:
  BlockSwapper(uint8_t* block, size_t size) : block_(block), size_(size) {}
  void Word(size_t at) {
    if (at + 4 > size_) return;
    uint32_t value = 0;
    std::memcpy(&value, block_ + at, 4);
    value = __builtin_bswap32(value);
    std::memcpy(block_ + at, &value, 4);
  }
  // A macro's entry: a time stamp of eight 16-bit fields.
  void Entry(size_t at) {
    for (size_t field = 0; field < 8; ++field) {
      if (at + 2 * field + 2 > size_) return;
      std::swap(block_[at + 2 * field], block_[at + 2 * field + 1]);
    }
  }
  void Record(size_t at) {
    for (size_t word : {36, 44, 48, 40}) Word(at + word);
    Entry(at + offsetof(MacroRecord, entry));
    for (size_t word : {72, 84, 76, 80}) Word(at + word);
  }
  void Picture(size_t at) {
    if (at < size_) Host().SwapPicture(block_ + at, uint32_t(size_ - at));
  }

 private:
  uint8_t* block_;
  size_t size_;
};

}  // namespace

int32_t SwapMacroObjectStream(ObjectSwapBlockRecord& record) {
  if (record.block == nullptr || record.size < 4) return 0;
  auto* bytes = static_cast<uint8_t*>(record.block);
  uint32_t version = 0;
  std::memcpy(&version, bytes, 4);
  version = __builtin_bswap32(version);
  BlockSwapper swap(bytes, record.size);
  if (version >= kRecordStreamVersion && version <= kStreamVersion) {
    // The record forms: the version, the draw option (current form only),
    // the macro's record, the picture's size and the picture.
    swap.Word(0);
    const size_t at = version == kStreamVersion ? 8 : 4;
    if (version == kStreamVersion) swap.Word(4);
    swap.Record(at);
    swap.Word(at + sizeof(MacroRecord));
    swap.Picture(at + sizeof(MacroRecord) + 4);
  } else {
    // The oldest form: the entry, then the picture.
    swap.Entry(0);
    swap.Picture(sizeof(MacroEntry));
  }
  return 1;
}

int32_t SwapMacroObjectRecord(ObjectRef object) {
  HostProcs& host = Host();
  auto* data = static_cast<uint8_t*>(host.GetObjectRecord(object));
  if (data == nullptr) return 1;
  BlockSwapper swap(data, host.GetPluginObjectDataSize(object));
  swap.Entry(offsetof(MacroObjectData, macro));
  for (size_t word : {88, 20, 24, 32, 28, 4, 8, 16, 12, 0, 36}) swap.Word(word);
  return 1;
}

}  // namespace lm::macros
