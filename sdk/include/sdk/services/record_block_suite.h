// RecordBlockSuite ("QZX LM Record Block Suite"): the 32-bit word by which a
// record that crosses modules names a memory block (FileRecord::dataBlock of
// an export of listed layers). A block keeps its word for its whole life,
// also when it is resized and moves; once it is freed its word names nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/records.h"

namespace lm {

inline constexpr char kRecordBlockSuiteName[] = "QZX LM Record Block Suite";
inline constexpr int32_t kRecordBlockSuiteVersion = 1;

struct RecordBlockSuite {
  // The block's word; 0 for null or anything that is not a live memory block.
  HostHandle32 (*WordOfBlock)(MemBlock block);
  // The live block the word names; null for 0 and for a freed block's word.
  MemBlock (*BlockOfWord)(HostHandle32 word);
};

// The layers a block of `size` bytes lists: a 32-bit count, then that many
// 32-bit layer references. Empty when the count is negative or the
// references would run past the block.
inline std::vector<LayerRef> LayersInBlock(const void* block, uint32_t size) {
  int32_t count = 0;
  if (block == nullptr || size < sizeof count) return {};
  std::memcpy(&count, block, sizeof count);
  if (count < 0 || uint64_t(count) > (size - sizeof count) / sizeof(LayerRef)) return {};
  std::vector<LayerRef> layers(static_cast<size_t>(count));
  std::memcpy(layers.data(), static_cast<const uint8_t*>(block) + sizeof count, layers.size() * sizeof(LayerRef));
  return layers;
}

}  // namespace lm
