#include "swfkit/bit_writer.h"

#include <cstring>
#include <initializer_list>

namespace lm::swf {
namespace {

constexpr uint32_t kInitialBytes = 1024;

uint32_t Magnitude(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

}  // namespace

SwfBitWriter::SwfBitWriter() {
  bytes_ = static_cast<uint8_t*>(SwfAlloc(kInitialBytes));
  if (bytes_ != nullptr) capacity_ = kInitialBytes;
}

SwfBitWriter::~SwfBitWriter() {
  SwfFree(bytes_);
  SwfFree(blocks_);
}

bool SwfBitWriter::Reserve(uint32_t needed) {
  if (needed <= capacity_) return true;
  uint64_t capacity = capacity_ == 0 ? kInitialBytes : capacity_;
  while (capacity < needed) capacity *= 2;
  if (capacity > UINT32_MAX) return false;
  auto* bytes = static_cast<uint8_t*>(SwfAlloc(static_cast<uint32_t>(capacity)));
  if (bytes == nullptr) return false;
  if (count_ != 0) std::memcpy(bytes, bytes_, count_);
  SwfFree(bytes_);
  bytes_ = bytes;
  capacity_ = static_cast<uint32_t>(capacity);
  return true;
}

void SwfBitWriter::PutByte(uint8_t byte) {
  // A writer that could not grow keeps its bytes so far and stays failed;
  // it never writes past its buffer.
  if (failed_ || !Reserve(count_ + 1)) {
    failed_ = true;
    return;
  }
  bytes_[count_++] = byte;
}

void SwfBitWriter::WriteBits(uint32_t value, uint32_t bitCount) {
  if (bitCount > 32) bitCount = 32;
  const uint64_t mask = (uint64_t{1} << bitCount) - 1;
  SwfDiagnostic(value <= mask || static_cast<uint64_t>(Magnitude(static_cast<int32_t>(value))) <= mask);
  uint64_t remaining = value & mask;
  uint32_t n = bitCount;
  while (n > 0) {
    if (n <= freeBits_) {
      partial_ |= static_cast<uint8_t>(remaining << (freeBits_ - n));
      freeBits_ -= n;
      n = 0;
      if (freeBits_ == 0) {
        PutByte(partial_);
        partial_ = 0;
        freeBits_ = 8;
      }
    } else {
      partial_ |= static_cast<uint8_t>(remaining >> (n - freeBits_));
      PutByte(partial_);
      n -= freeBits_;
      remaining &= (uint64_t{1} << n) - 1;
      partial_ = 0;
      freeBits_ = 8;
    }
  }
}

void SwfBitWriter::Flush() {
  if (freeBits_ == 8) return;
  PutByte(partial_);
  partial_ = 0;
  freeBits_ = 8;
}

void SwfBitWriter::WriteU16(uint32_t value) {
  WriteBits(value & 0xFF, 8);
  WriteBits((value >> 8) & 0xFF, 8);
}

void SwfBitWriter::WriteU32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) WriteBits((value >> shift) & 0xFF, 8);
}

void SwfBitWriter::AttachData(const uint8_t* data, uint32_t length) {
  if (failed_) return;
  if (blockCount_ == blockCapacity_) {
    uint32_t capacity = blockCapacity_ == 0 ? 4 : blockCapacity_ * 2;
    auto* blocks = static_cast<Block*>(SwfAlloc(capacity * static_cast<uint32_t>(sizeof(Block))));
    if (blocks == nullptr) {
      failed_ = true;
      return;
    }
    for (uint32_t i = 0; i < blockCount_; ++i) blocks[i] = blocks_[i];
    SwfFree(blocks_);
    blocks_ = blocks;
    blockCapacity_ = capacity;
  }
  blocks_[blockCount_++] = Block{count_, data, length};
}

uint32_t SwfBitWriter::TotalLength() const {
  uint32_t total = count_;
  for (uint32_t i = 0; i < blockCount_; ++i) total += blocks_[i].length;
  return total;
}

void SwfBitWriter::Append(SwfBitWriter& body) {
  if (body.failed_) failed_ = true;
  uint32_t position = 0;
  for (uint32_t i = 0; i < body.blockCount_; ++i) {
    const Block block = body.blocks_[i];
    for (; position < block.offset; ++position) WriteBits(body.bytes_[position], 8);
    AttachData(block.data, block.length);
  }
  body.DropBlocks();
  for (; position < body.count_; ++position) WriteBits(body.bytes_[position], 8);
}

void SwfBitWriter::WriteTag(uint32_t code, uint32_t length, SwfBitWriter* body) {
  if (length <= 62) {
    WriteU16(((code << 6) | length) & 0xFFFF);
  } else {
    WriteU16(((code << 6) | 0x3F) & 0xFFFF);
    WriteU32(length);
  }
  if (body != nullptr) Append(*body);
}

bool SwfBitWriter::WriteToFile(std::FILE* file) {
  return Drain([file](const uint8_t* data, uint32_t length) { return std::fwrite(data, 1, length, file) == length; });
}

bool SwfBitWriter::CopyTo(uint8_t* destination) {
  return Drain([&destination](const uint8_t* data, uint32_t length) {
    std::memcpy(destination, data, length);
    destination += length;
    return true;
  });
}

uint32_t SwfBitsNeeded(uint32_t magnitude, uint16_t extra) {
  if (magnitude == 0) return extra;
  uint32_t n = 1;
  uint64_t p = 1;
  while (n < 33) {
    p *= 2;
    if (p > magnitude) break;
    ++n;
  }
  // A 32-bit doubling wraps at 2^32, so magnitudes from 2^31 count as 33 bits,
  // which no field holds; the diagnostic sees them.
  if (magnitude >= 0x80000000u) n = 33;
  uint32_t bits = extra + n;
  SwfDiagnostic(bits <= 32);
  return bits;
}

uint32_t SwfMaxMagnitude(int32_t a, int32_t b, int32_t c, int32_t d) {
  uint32_t largest = Magnitude(a);
  for (int32_t v : {b, c, d}) {
    uint32_t m = Magnitude(v);
    if (m > largest) largest = m;
  }
  return largest;
}

}  // namespace lm::swf
