// The chunks of an easy-shape template (tag, 0, length, data), as the
// module's DTPL resources and the objects' copies of them hold them:
// little-endian words, every chunk checked against the end of its block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sdk/fourcc.h"

namespace lm::shapekit {

inline constexpr uint32_t kTagKind = FourCC("kind");
inline constexpr uint32_t kTagDirection = FourCC("Dirc");
inline constexpr uint32_t kTagSymmetry = FourCC("Symm");
inline constexpr uint32_t kTagControls = FourCC("Ctrl");
inline constexpr uint32_t kTagFreePoints = FourCC("CPts");
inline constexpr uint32_t kTagTakesText = FourCC("WTxt");
inline constexpr uint32_t kTagTextPath = FourCC("TxtP");
inline constexpr uint32_t kTagShadedPaths = FourCC("ShdP");
inline constexpr uint32_t kTagOutline = FourCC("BPts");

inline constexpr size_t kChunkHeaderSize = 12;

// The chunks of a template: `count` chunks from the first byte of `bytes`.
class TemplateChunks {
 public:
  // Empty when a chunk's header or data runs past the block, or its length
  // is not a whole number of words.
  static std::optional<TemplateChunks> Read(std::span<const uint8_t> bytes, uint32_t count);

  // The data words of the first chunk with `tag`; nullopt when there is none.
  std::optional<std::vector<uint32_t>> Words(uint32_t tag) const;
  // The first word of the first chunk with `tag`, or `absent`.
  uint32_t Word(uint32_t tag, uint32_t absent) const;
  bool Has(uint32_t tag) const { return Find(tag) != nullptr; }
  // Bytes taken by all chunks (12 + length each).
  size_t ByteSize() const { return size_; }
  uint32_t Count() const { return uint32_t(chunks_.size()); }

 private:
  struct Chunk {
    uint32_t tag;
    std::span<const uint8_t> data;
  };
  const Chunk* Find(uint32_t tag) const;
  std::vector<Chunk> chunks_;
  size_t size_ = 0;
};

}  // namespace lm::shapekit
