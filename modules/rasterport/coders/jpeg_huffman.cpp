#include "coders/jpeg_huffman.h"

#include <algorithm>
#include <new>
#include <utility>

namespace lm::rasterport::jpeg {

JpegBitWriter::JpegBitWriter(size_t initialBytes) {
  bytes_.reset(static_cast<uint8_t*>(std::malloc(std::max<size_t>(initialBytes, 10))));
  if (!bytes_) throw std::bad_alloc();
  capacity_ = std::max<size_t>(initialBytes, 10);
}

void JpegBitWriter::Room(size_t count) {
  if (capacity_ - used_ >= count) return;
  size_t capacity = std::max({count, std::min(2 * capacity_, kLargestPiece), size_t(256)});
  std::unique_ptr<uint8_t[], FreeBytes> piece;
  if (spare_ && spareCapacity_ >= count) {
    piece = std::move(spare_);
    capacity = spareCapacity_;
  } else {
    piece.reset(static_cast<uint8_t*>(std::malloc(capacity)));
    if (!piece) throw std::bad_alloc();
  }
  if (used_ > 0) {
    full_.push_back(std::move(bytes_));
    fullSizes_.push_back(used_);
    fullBytes_ += used_;
  }
  bytes_ = std::move(piece);
  capacity_ = capacity;
  used_ = 0;
}

void JpegBitWriter::TakeBlock(uint8_t* block, size_t capacity) {
  std::unique_ptr<uint8_t[], FreeBytes> taken(block);
  // One spare is kept: the stream of a photo grows slower than its log
  // shrinks; when it does not, its room comes from malloc.
  if (!spare_ || capacity > spareCapacity_) {
    spare_ = std::move(taken);
    spareCapacity_ = capacity;
  }
}

std::vector<uint8_t> JpegBitWriter::bytes() const {
  std::vector<uint8_t> all;
  all.reserve(size());
  ForEachPiece([&all](const uint8_t* piece, size_t count) {
    all.insert(all.end(), piece, piece + count);
    return 0;
  });
  return all;
}

void JpegBitWriter::DrainWord() {
  // A run moves the whole bytes out as it starts.
  JpegBitRun run(*this);
}

void JpegBitWriter::DrainBytes(bool stuff) {
  Room(size_t(bits_ / 8) * 2);
  while (bits_ >= 8) {
    bits_ -= 8;
    const uint8_t byte = uint8_t(accumulator_ >> bits_);
    bytes_[used_++] = byte;
    if (stuff && byte == 0xFF) bytes_[used_++] = 0;
  }
  accumulator_ &= (uint64_t(1) << bits_) - 1;
}

void JpegBitWriter::WriteHeader(uint32_t value, int count) {
  // Headers follow a PadToByte; whole bytes still held are entropy data.
  DrainBytes(true);
  accumulator_ = (accumulator_ << count) | (value & ((uint64_t(1) << count) - 1));
  bits_ += count;
  DrainBytes(false);
}

void JpegBitWriter::PadToByte() {
  DrainBytes(true);
  if (bits_ > 0) WriteBits(0xFFu, 8 - bits_);
  DrainBytes(true);
}

void JpegSymbolLog::NewChunk() {
  if (!chunks_.empty()) used_.push_back(size_t(next_ - chunks_.back().get()));
  std::unique_ptr<uint8_t[], FreeChunk> chunk(static_cast<uint8_t*>(std::malloc(kChunk)));
  if (!chunk) throw std::bad_alloc();
  chunks_.push_back(std::move(chunk));
  next_ = chunks_.back().get();
  end_ = next_ + kChunk;
}

JpegHuffmanTable::JpegHuffmanTable(uint32_t symbolCount, uint8_t idByte)
    : symbolCount_(symbolCount), idByte_(idByte), codes_(symbolCount, 0), lengths_(symbolCount, 0) {}

void JpegHuffmanTable::Build(std::vector<uint32_t> freq) {
  const size_t n = symbolCount_ + 1;
  freq.resize(n);
  freq[symbolCount_] = 1;
  std::vector<int> codeSize(n, 0);
  std::vector<int> others(n, -1);
  // Code sizes: merge the two least frequent trees until one is left. Ties go
  // to the larger index, which keeps the reserved symbol deepest.
  for (;;) {
    int v1 = -1;
    for (size_t i = 0; i < n; ++i)
      if (freq[i] && (v1 < 0 || freq[i] <= freq[size_t(v1)])) v1 = int(i);
    int v2 = -1;
    for (size_t i = 0; i < n; ++i)
      if (freq[i] && int(i) != v1 && (v2 < 0 || freq[i] <= freq[size_t(v2)])) v2 = int(i);
    if (v2 < 0) break;
    freq[size_t(v1)] += freq[size_t(v2)];
    freq[size_t(v2)] = 0;
    ++codeSize[size_t(v1)];
    while (others[size_t(v1)] >= 0) {
      v1 = others[size_t(v1)];
      ++codeSize[size_t(v1)];
    }
    others[size_t(v1)] = v2;
    ++codeSize[size_t(v2)];
    while (others[size_t(v2)] >= 0) {
      v2 = others[size_t(v2)];
      ++codeSize[size_t(v2)];
    }
  }
  // Sizes can pass 32 only with extreme statistics; the array is sized for
  // every tree of n symbols.
  std::vector<uint32_t> bits(std::max<size_t>(n + 1, 17), 0);
  for (size_t i = 0; i < n; ++i)
    if (codeSize[i]) ++bits[size_t(codeSize[i])];
  // Limit the sizes to 16: two codes of size i become one of size i - 1 and a
  // code of a shorter size j becomes two of size j + 1.
  for (size_t i = bits.size() - 1; i > 16; --i) {
    while (bits[i] > 0) {
      size_t j = i - 2;
      while (bits[j] == 0) --j;
      bits[i] -= 2;
      bits[i - 1] += 1;
      bits[j + 1] += 2;
      bits[j] -= 1;
    }
  }
  // Drop the reserved symbol's code, one of the longest.
  size_t longest = 16;
  while (longest > 0 && bits[longest] == 0) --longest;
  if (longest > 0) --bits[longest];

  // Symbols by code size, then index; the sizes stop at the deepest leaf.
  const size_t deepest = size_t(*std::max_element(codeSize.begin(), codeSize.end()));
  order_.clear();
  for (size_t size = 1; size <= deepest; ++size)
    for (uint32_t i = 0; i < symbolCount_; ++i)
      if (size_t(codeSize[i]) == size) order_.push_back(uint8_t(i));

  std::fill(codes_.begin(), codes_.end(), 0);
  std::fill(lengths_.begin(), lengths_.end(), 0);
  uint32_t code = 0;
  size_t k = 0;
  for (int size = 1; size <= 16; ++size) {
    lengthCounts_[size_t(size - 1)] = uint8_t(bits[size_t(size)]);
    for (uint32_t c = 0; c < bits[size_t(size)] && k < order_.size(); ++c, ++k) {
      codes_[order_[k]] = code++;
      lengths_[order_[k]] = uint8_t(size);
    }
    code <<= 1;
  }
}

void JpegHuffmanTable::WriteDht(JpegBitWriter& out) const {
  out.WriteHeader(0xFFC4, 16);
  out.WriteHeader(uint32_t(19 + order_.size()), 16);
  out.WriteHeader(idByte_, 8);
  for (uint8_t count : lengthCounts_) out.WriteHeader(count, 8);
  for (uint8_t index : order_) {
    const uint32_t symbol = symbolCount_ == kAcSymbols ? ((index / 11u) << 4) | (index % 11u) : index;
    out.WriteHeader(symbol, 8);
  }
}

}  // namespace lm::rasterport::jpeg
