// The bit writer of the entropy-coded data and the Huffman tables the coder
// builds from each image's own symbol statistics.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lm::rasterport::jpeg {

// Bits most significant first; a 0xFF byte of entropy-coded data is followed
// by a 0x00 byte. Header bits are written at byte boundaries and never stuffed.
class JpegBitWriter {
 public:
  explicit JpegBitWriter(size_t initialBytes);

  // Entropy-coded bits (at most 32 at a time) gather in the accumulator and
  // leave it four bytes at a time.
  void WriteBits(uint32_t value, int count) {
    accumulator_ = (accumulator_ << count) | (value & ((uint64_t(1) << count) - 1));
    bits_ += count;
    if (bits_ >= 32) DrainWord();
  }
  void WriteHeader(uint32_t value, int count);
  // Completes an open byte with 1-bits, stuffed like entropy data.
  void PadToByte();

  // Bytes written, the open partial byte included.
  size_t ByteLength() const { return bytes_.size() + size_t(bits_ + 7) / 8; }
  // The complete bytes; call after the last PadToByte.
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void DrainWord();
  // Moves every whole byte of the accumulator out.
  void DrainBytes(bool stuff);
  std::vector<uint8_t> bytes_;
  uint64_t accumulator_ = 0;
  int bits_ = 0;
};

// Symbol indexes: DC categories 0..11 are their own index; AC symbol
// (run << 4) | size has index run * 11 + size.
inline constexpr uint32_t kDcSymbols = 12;
inline constexpr uint32_t kAcSymbols = 176;
inline constexpr uint32_t AcIndex(uint32_t run, uint32_t size) { return run * 11 + size; }

// The symbols of a sequential scan in the order they are coded, each with its
// extra bits, kept until the tables are built from their counts: a fraction
// of the memory the coefficients would take. Held in chunks so that growing
// never copies what is there.
class JpegSymbolLog {
 public:
  // index < 256, count <= 16 extra bits.
  void Put(bool ac, uint32_t index, uint32_t bits, int count) {
    if (used_ == kChunk) NewChunk();
    chunks_.back()[used_++] = uint32_t(ac) << 31 | index << 23 | uint32_t(count) << 18 | bits;
  }
  bool empty() const { return chunks_.empty(); }
  // f(ac, index, bits, count) for every symbol in order.
  template <class F>
  void ForEach(F&& f) const {
    for (size_t k = 0; k < chunks_.size(); ++k) {
      const uint32_t* words = chunks_[k].get();
      const size_t n = k + 1 == chunks_.size() ? used_ : kChunk;
      for (size_t i = 0; i < n; ++i) {
        const uint32_t w = words[i];
        f(w >> 31 != 0, (w >> 23) & 0xFF, w & 0x3FFFF, int((w >> 18) & 31));
      }
    }
  }
  void Clear() {
    chunks_.clear();
    used_ = kChunk;
  }

 private:
  static constexpr size_t kChunk = size_t(1) << 16;
  void NewChunk() {
    chunks_.emplace_back(new uint32_t[kChunk]);
    used_ = 0;
  }
  std::vector<std::unique_ptr<uint32_t[]>> chunks_;
  size_t used_ = kChunk;
};

class JpegHuffmanTable {
 public:
  JpegHuffmanTable(uint32_t symbolCount, uint8_t idByte);

  // counts: one per symbol index plus a reserved last entry, which the
  // builder sets to 1 so that no code is all 1-bits.
  void Build(std::vector<uint32_t> counts);

  uint32_t code(uint32_t index) const { return codes_[index]; }
  uint8_t length(uint32_t index) const { return lengths_[index]; }
  // Codes of each length 1..16 and the symbol indexes in code order.
  const std::array<uint8_t, 16>& lengthCounts() const { return lengthCounts_; }
  const std::vector<uint8_t>& order() const { return order_; }

  void WriteDht(JpegBitWriter& out) const;

 private:
  uint32_t symbolCount_;
  uint8_t idByte_;
  std::vector<uint32_t> codes_;
  std::vector<uint8_t> lengths_;
  std::array<uint8_t, 16> lengthCounts_{};
  std::vector<uint8_t> order_;
};

}  // namespace lm::rasterport::jpeg
