// The bit writer of the entropy-coded data and the Huffman tables the coder
// builds from each image's own symbol statistics.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
  size_t ByteLength() const { return size() + size_t(bits_ + 7) / 8; }
  // The complete bytes, in pieces: f(bytes, count) for each in order, until
  // one answers nonzero, which is answered. Read them after the last PadToByte.
  template <class F>
  int32_t ForEachPiece(F&& f) const {
    for (size_t i = 0; i < full_.size(); ++i)
      if (const int32_t e = f(full_[i].get(), fullSizes_[i])) return e;
    return used_ > 0 ? f(bytes_.get(), used_) : 0;
  }
  size_t size() const { return fullBytes_ + used_; }
  std::vector<uint8_t> bytes() const;
  // Takes a block of `capacity` bytes from malloc, freed once done with, as
  // the room of its next piece: the symbol log's chunks, once written, hold
  // the stream after them, so that the scan takes no fresh memory.
  void TakeBlock(uint8_t* block, size_t capacity);

 private:
  friend class JpegBitRun;
  void DrainWord();
  // Moves every whole byte of the accumulator out.
  void DrainBytes(bool stuff);
  // At least `count` bytes of room after the bytes written.
  void Room(size_t count);
  // Room to write into, capacity_ bytes; the first used_ are written. Held
  // by malloc so that growing never clears the room. A full piece is kept
  // as it is and the bytes go on in a new one, never copied: pieces of a
  // megabyte fit in the blocks the coder has let go of by then (the source
  // window, the symbols written), where one block growing needs fresh memory
  // of its whole size.
  struct FreeBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
  };
  static constexpr size_t kLargestPiece = size_t(1) << 20;
  std::unique_ptr<uint8_t[], FreeBytes> bytes_;
  size_t capacity_ = 0;
  size_t used_ = 0;
  std::vector<std::unique_ptr<uint8_t[], FreeBytes>> full_;  // the pieces before bytes_
  std::vector<size_t> fullSizes_;
  size_t fullBytes_ = 0;
  std::unique_ptr<uint8_t[], FreeBytes> spare_;  // TakeBlock's, not yet used
  size_t spareCapacity_ = 0;
  uint64_t accumulator_ = 0;
  int bits_ = 0;
};

// The entropy-coded bits of a run of symbols, with the writer's state held
// in locals (registers) while the run lasts; it goes back to the writer when
// the run ends. Every Put moves the accumulator's whole bytes out, stuffed as
// the writer stuffs: without a branch on how many there are, which no
// predictor foresees, and a byte at a time only for the rare bytes that hold
// a 0xFF.
class JpegBitRun {
 public:
  explicit JpegBitRun(JpegBitWriter& writer) : writer_(writer), accumulator_(writer.accumulator_), bits_(writer.bits_) {
    writer.Room(kMargin);
    base_ = writer.bytes_.get();
    out_ = base_ + writer.used_;
    end_ = base_ + writer.capacity_;
    // From here on at most seven bits are held between two Puts.
    Put(0, 0);
  }
  ~JpegBitRun() {
    writer_.used_ = size_t(out_ - base_);
    writer_.accumulator_ = accumulator_ & ((uint64_t(1) << bits_) - 1);
    writer_.bits_ = bits_;
  }
  JpegBitRun(const JpegBitRun&) = delete;
  JpegBitRun& operator=(const JpegBitRun&) = delete;

  // `value` holds no bits above its `count` (at most 56) low ones.
  void Put(uint64_t value, int count) {
    // Bits above the held ones are left over from bytes moved out; only
    // the low bits_ count.
    accumulator_ = (accumulator_ << count) | value;
    bits_ += count;  // at most 63: a run holds at most 7, its writer fewer than 32, between two Puts
    const int whole = bits_ >> 3;
    bits_ &= 7;
    // The whole bytes, most significant first, at the top of a word; the
    // bytes below them are zero. Two shifts, as no whole bytes would shift by 64.
    const uint64_t ready = accumulator_ >> bits_;
    const uint64_t word = (ready << 8) << (56 - 8 * whole);
    if (end_ - out_ < kMargin) Grow();
    const uint64_t inverted = ~word;
    if (((inverted - 0x0101010101010101u) & word & 0x8080808080808080u) == 0) {
      // No 0xFF byte: nothing to stuff.
      const uint64_t bigEndian = __builtin_bswap64(word);
      __builtin_memcpy(out_, &bigEndian, 8);
      out_ += whole;
      return;
    }
    for (int shift = 56; shift > 56 - 8 * whole; shift -= 8) {
      const uint8_t byte = uint8_t(word >> shift);
      *out_++ = byte;
      if (byte == 0xFF) *out_++ = 0;
    }
  }

 private:
  static constexpr ptrdiff_t kMargin = 16;  // eight bytes stored, or seven stuffed ones
  void Grow() {
    writer_.used_ = size_t(out_ - base_);
    writer_.Room(kMargin);
    base_ = writer_.bytes_.get();
    out_ = base_ + writer_.used_;
    end_ = base_ + writer_.capacity_;
  }
  JpegBitWriter& writer_;
  uint64_t accumulator_;
  int bits_;
  uint8_t* base_ = nullptr;
  uint8_t* out_ = nullptr;
  uint8_t* end_ = nullptr;
};

// Symbol indexes: DC categories 0..11 are their own index; AC symbol
// (run << 4) | size has index run * 11 + size.
inline constexpr uint32_t kDcSymbols = 12;
inline constexpr uint32_t kAcSymbols = 176;
inline constexpr uint32_t AcIndex(uint32_t run, uint32_t size) { return run * 11 + size; }

// The symbols of a sequential scan in the order they are coded, each with its
// extra bits, kept until the tables are built from their counts: a fraction
// of the memory the coefficients would take. Held in chunks so that growing
// never copies what is there. The bytes' form is LogBlockWords' (most
// symbols one byte each).
class JpegSymbolLog {
 public:
  // More than the bytes one block codes to: a DC and 63 AC values, each
  // escaped with two bytes of bits, or fewer values with up to three runs of
  // sixteen zeros and an end-of-band.
  static constexpr size_t kBlockBytes = 260;

  // Where the next `count` bytes go; Commit hands back the end of those put.
  uint8_t* Room(size_t count) {
    if (size_t(end_ - next_) < count) NewChunk();
    uint8_t* at = next_;
    next_ += count;
    return at;
  }
  void Commit(uint8_t* end) { next_ = end; }
  bool empty() const { return chunks_.empty(); }
  // f(at, end) for the symbols in order, each call taking one or more of
  // the symbols from `at` on that lie before `end` and answering where the
  // next one starts; each chunk once walked goes to done(chunk, bytes),
  // which frees it with std::free, so that the log shrinks as the stream it
  // is written into grows; leaves it empty. A block's symbols never
  // straddle two chunks.
  template <class F, class Done>
  void DrainEntries(F&& f, Done&& done) {
    for (size_t k = 0; k < chunks_.size(); ++k) {
      const uint8_t* bytes = chunks_[k].get();
      const uint8_t* end = k + 1 == chunks_.size() ? next_ : bytes + used_[k];
      for (const uint8_t* at = bytes; at < end;) at = f(at, end);
      done(chunks_[k].release(), kChunk);
    }
    Clear();
  }
  void Clear() {
    chunks_.clear();
    used_.clear();
    next_ = end_ = nullptr;
  }

 private:
  // In bytes: chunks small enough to fit in the free blocks the heap holds
  // by then (it keeps what was freed), where chunks of a megabyte took fresh
  // memory: about 2 MB less at the peak of a 36 MB picture's export. Each
  // chunk once written holds the stream after it.
  // The chunks are plain heap blocks: asking for them aligned to 2 MiB (for
  // huge pages) left a free but resident block of about the same size
  // before each one, and saved no time.
  static constexpr size_t kChunk = size_t(1) << 18;
  struct FreeChunk {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
  };
  void NewChunk();
  std::vector<std::unique_ptr<uint8_t[], FreeChunk>> chunks_;
  std::vector<size_t> used_;  // bytes in each chunk but the last
  uint8_t* next_ = nullptr;   // in the last chunk
  uint8_t* end_ = nullptr;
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
