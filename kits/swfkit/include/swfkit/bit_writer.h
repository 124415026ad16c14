// The output buffer every record and tag writes into: completed bytes, a
// partial byte filled from its most significant bit, and external blocks
// (pixels, sound, JPEG data) spliced in by reference so large data is never
// copied until the file is written.
#pragma once

#include <cstdint>
#include <cstdio>

#include "swfkit/memory.h"

namespace lm::swf {

class SwfBitWriter : public SwfObject {
 public:
  struct Block {
    uint32_t offset;  // completed bytes that precede the block
    const uint8_t* data;
    uint32_t length;
  };

  SwfBitWriter();
  ~SwfBitWriter() override;

  // Appends the low bitCount (0..32) bits of value, most significant first.
  void WriteBits(uint32_t value, uint32_t bitCount);
  // Completes a pending partial byte with zero bits.
  void Flush();
  // Little-endian integers; they do not align first.
  void WriteU8(int32_t value) { WriteBits(static_cast<uint32_t>(value) & 0xFF, 8); }
  void WriteU16(uint32_t value);
  void WriteU32(uint32_t value);
  // The data must outlive every writer that refers to it.
  void AttachData(const uint8_t* data, uint32_t length);
  // Completed bytes plus attached blocks; a pending partial byte is not counted.
  uint32_t TotalLength() const;
  // Moves the body's bytes and blocks to the end of this writer; the body
  // keeps its bytes but loses its blocks, so it is appended once.
  void Append(SwfBitWriter& body);
  // Short header for lengths up to 62, long header otherwise.
  void WriteTag(uint32_t code, uint32_t length, SwfBitWriter* body);

  // Both empty the block list. False when the writer lost data to a failed
  // allocation or, for the file, when the stream took fewer bytes than given.
  bool WriteToFile(std::FILE* file);
  bool CopyTo(uint8_t* destination);

  // Hands every byte range in output order to sink(data, length) -> bool and
  // empties the block list; stops at the first false.
  template <class Sink>
  bool Drain(Sink&& sink);

  // State that a writer streaming to a file reads.
  uint8_t* Bytes() { return bytes_; }
  const uint8_t* Bytes() const { return bytes_; }
  uint32_t ByteCount() const { return count_; }
  uint32_t FreeBits() const { return freeBits_; }
  uint8_t Partial() const { return partial_; }
  uint32_t BlockCount() const { return blockCount_; }
  const Block& BlockAt(uint32_t index) const { return blocks_[index]; }
  // Set once a byte or a block was dropped because memory ran out.
  bool Failed() const { return failed_; }

 protected:
  void DropBlocks() { blockCount_ = 0; }

 private:
  void PutByte(uint8_t byte);
  bool Reserve(uint32_t needed);

  uint8_t* bytes_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  uint32_t freeBits_ = 8;
  uint8_t partial_ = 0;
  Block* blocks_ = nullptr;
  uint32_t blockCount_ = 0;
  uint32_t blockCapacity_ = 0;
  bool failed_ = false;
};

template <class Sink>
bool SwfBitWriter::Drain(Sink&& sink) {
  bool ok = !failed_;
  uint32_t position = 0;
  for (uint32_t i = 0; i < blockCount_ && ok; ++i) {
    const Block& block = blocks_[i];
    if (block.offset != position) ok = sink(bytes_ + position, block.offset - position);
    if (ok && block.length != 0) ok = sink(block.data, block.length);
    position = block.offset;
  }
  if (ok && count_ > position) ok = sink(bytes_ + position, count_ - position);
  DropBlocks();
  return ok;
}

// Number of significant bits of magnitude, plus extra; 33 + extra from 2^31.
uint32_t SwfBitsNeeded(uint32_t magnitude, uint16_t extra);
// The largest absolute value of the four, as an unsigned magnitude (so that
// the most negative value still counts as 2^31).
uint32_t SwfMaxMagnitude(int32_t a, int32_t b, int32_t c, int32_t d);

}  // namespace lm::swf
