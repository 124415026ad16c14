#include "template_chunks.h"

#include "sdk/byte_order.h"

namespace lm::shapekit {

std::optional<TemplateChunks> TemplateChunks::Read(std::span<const uint8_t> bytes, uint32_t count) {
  TemplateChunks out;
  size_t at = 0;
  for (uint32_t n = 0; n < count; ++n) {
    if (bytes.size() - at < kChunkHeaderSize) return std::nullopt;
    const uint32_t tag = LoadLE32(bytes.data() + at);
    const uint32_t length = LoadLE32(bytes.data() + at + 8);
    if (length % 4 != 0 || length > bytes.size() - at - kChunkHeaderSize) return std::nullopt;
    out.chunks_.push_back({tag, bytes.subspan(at + kChunkHeaderSize, length)});
    at += kChunkHeaderSize + length;
  }
  out.size_ = at;
  return out;
}

const TemplateChunks::Chunk* TemplateChunks::Find(uint32_t tag) const {
  for (const Chunk& chunk : chunks_) {
    if (chunk.tag == tag) return &chunk;
  }
  return nullptr;
}

std::optional<std::vector<uint32_t>> TemplateChunks::Words(uint32_t tag) const {
  const Chunk* chunk = Find(tag);
  if (chunk == nullptr) return std::nullopt;
  std::vector<uint32_t> words(chunk->data.size() / 4);
  for (size_t i = 0; i < words.size(); ++i) words[i] = LoadLE32(chunk->data.data() + 4 * i);
  return words;
}

uint32_t TemplateChunks::Word(uint32_t tag, uint32_t absent) const {
  const Chunk* chunk = Find(tag);
  if (chunk == nullptr || chunk->data.size() < 4) return absent;
  return LoadLE32(chunk->data.data());
}

}  // namespace lm::shapekit
