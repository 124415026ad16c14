#include "coders/lzw.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace lm::rasterport {
namespace {

constexpr uint32_t kCodeLimit = 4096;

// The codes and widths of one coding run. Kept per run rather than
// process-wide so that two coders may run at once.
struct LzwCodes {
  uint16_t clear = 0;
  uint16_t end = 0;
  uint16_t initialWidth = 0;
};

int32_t SetupCodes(uint8_t codeSpec, uint8_t format, LzwCodes* codes) {
  const uint16_t minimum = codeSpec & 15;
  if (minimum < 2 || minimum > 8) return kLzwBadData;
  codes->clear = uint16_t(1u << minimum);
  codes->end = uint16_t(codes->clear + 1);
  codes->initialWidth = format ? uint16_t(minimum + 1) : uint16_t(codeSpec >> 4);
  if (codes->initialWidth <= minimum || codes->initialWidth > 12) return kLzwBadData;
  return kLzwOk;
}

// Encoder strings: open addressing, each slot a string's prefix code and
// suffix byte above its own code (never 0: codes start above the end
// code), 0 for a free slot. At most half the slots fill, and the table is
// no larger than the picture's pixels need: a small picture's table is
// made and cleared in a fraction of the full one's time.
class LzwHashTable {
 public:
  // `pixels`: the most strings the run can add before the table is full.
  LzwHashTable(const LzwCodes& codes, uint32_t pixels) : codes_(codes) {
    const uint32_t strings = pixels < kCodeLimit ? pixels : kCodeLimit;
    while ((1u << bits_) < strings * 2) ++bits_;
  }

  int32_t Reset() {
    if (slots_.empty()) {
      try {
        slots_.assign(size_t(1) << bits_, 0);
      } catch (const std::bad_alloc&) {
        return kLzwNoRoom;
      }
    } else {
      std::fill(slots_.begin(), slots_.end(), 0u);
    }
    next_ = codes_.end;
    return kLzwOk;
  }

  // 0 or 2 (table now full); *code is the found code or the clear code when added.
  int32_t FindOrAdd(uint16_t prefix, uint8_t suffix, uint16_t* code) {
    const uint32_t key = uint32_t(prefix) << 8 | suffix;
    const uint32_t mask = (1u << bits_) - 1;
    uint32_t slot = (key * 2654435761u) >> (32 - bits_);
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
      if (slots_[slot] >> kCodeBits == key) {
        *code = uint16_t(slots_[slot] & (kCodeLimit - 1));
        return 0;
      }
    }
    *code = codes_.clear;
    slots_[slot] = key << kCodeBits | ++next_;
    return next_ >= kCodeLimit - 1 ? 2 : 0;
  }

 private:
  static constexpr int kCodeBits = 12;
  const LzwCodes& codes_;
  std::vector<uint32_t> slots_;
  int bits_ = 6;
  uint16_t next_ = 0;
};

// Decoder strings, indexed by code. A prefix above its own code marks a code
// not defined yet.
class LzwCodeTable {
 public:
  struct Entry {
    uint16_t prefix;
    uint8_t suffix;
    uint8_t spare;
  };

  explicit LzwCodeTable(const LzwCodes& codes) : codes_(codes) {}

  int32_t Reset() {
    if (!entries_) {
      entries_.reset(new (std::nothrow) Entry[kCodeLimit]);
      if (!entries_) return kLzwNoRoom;
    }
    for (uint32_t c = 0; c < codes_.clear; ++c) entries_[c] = Entry{0, uint8_t(c), 0};
    // The clear and end codes have no string: they are marked undefined too.
    for (uint32_t c = codes_.clear; c < kCodeLimit; ++c) entries_[c] = Entry{uint16_t(c + 1), 0, 0};
    next_ = codes_.end;
    return kLzwOk;
  }

  int32_t Add(uint16_t prefix, uint8_t suffix) {
    if (next_ >= kCodeLimit - 1) return kLzwBadData;
    entries_[++next_] = Entry{prefix, suffix, 0};
    return kLzwOk;
  }

  // Writes the string of `code` at dst; 1 when the code is not defined yet.
  int32_t EmitString(uint16_t code, uint8_t* dst, uint32_t room, uint32_t* length) const {
    if (entries_[code].prefix > code) return 1;
    uint32_t n = 1;
    for (uint16_t c = code; c > codes_.end; c = entries_[c].prefix) ++n;
    if (n > room) return kLzwNoRoom;
    uint16_t c = code;
    for (uint32_t k = n; k-- > 0;) {
      dst[k] = entries_[c].suffix;
      c = entries_[c].prefix;
    }
    *length = n;
    return 0;
  }

 private:
  const LzwCodes& codes_;
  std::unique_ptr<Entry[]> entries_;
  uint16_t next_ = 0;
};

// Packs codes into a byte area, or unpacks them, growing the width with the
// number of codes since the last clear.
class LzwCodeStream {
 public:
  LzwCodeStream(uint8_t* area, uint32_t size, uint32_t bitOrder, const LzwCodes& codes)
      : area_(area), size_(size), bitOrder_(bitOrder), codes_(codes) {
    ResetWidth();
  }

  void ResetWidth() {
    width_ = codes_.initialWidth;
    counter_ = codes_.end;
  }

  bool WriteCode(uint16_t code) {
    const uint32_t used = bit_ + width_;
    if (index_ + (used + 7) / 8 > size_) return false;
    const uint32_t v = uint32_t(code) << bit_;
    area_[index_] = bit_ == 0 ? uint8_t(v) : uint8_t(area_[index_] | uint8_t(v));
    if (used > 8) area_[index_ + 1] = uint8_t(v >> 8);
    if (used > 16) area_[index_ + 2] = uint8_t(v >> 16);
    index_ += used / 8;
    bit_ = used % 8;
    if (++counter_ == (1u << width_) && counter_ < kCodeLimit) ++width_;
    return true;
  }

  // False when the source ends inside the code.
  bool ReadCode(uint16_t* code) {
    const uint32_t used = bit_ + width_;
    if (index_ + (used + 7) / 8 > size_) return false;
    uint32_t v;
    if (bitOrder_ == kLzwMsbFirst) {
      v = uint8_t(area_[index_] & (0xFFu >> bit_));
      if (used > 8) v = v << 8 | area_[index_ + 1];
      if (used > 16) v = v << 8 | area_[index_ + 2];
      const uint32_t rest = used % 8;
      if (rest != 0) v >>= 8 - rest;
    } else {
      v = area_[index_];
      if (used > 8) v |= uint32_t(area_[index_ + 1]) << 8;
      if (used > 16) v |= uint32_t(area_[index_ + 2]) << 16;
      v >>= bit_;
    }
    *code = uint16_t(v & ((1u << width_) - 1));
    index_ += used / 8;
    bit_ = used % 8;
    ++counter_;
    // TIFF writers change the width one code earlier than GIF writers.
    if (bitOrder_ == kLzwMsbFirst) {
      if (counter_ == (1u << width_) - 1 && counter_ < kCodeLimit - 1) ++width_;
    } else if (counter_ == (1u << width_) && counter_ < kCodeLimit) {
      ++width_;
    }
    return true;
  }

  // A partly filled last byte counts.
  uint32_t ByteLength() const { return index_ + (bit_ ? 1 : 0); }

 private:
  uint8_t* area_;
  uint32_t size_;
  uint32_t bitOrder_;
  const LzwCodes& codes_;
  uint32_t index_ = 0;
  uint32_t bit_ = 0;
  uint16_t width_ = 0;
  uint32_t counter_ = 0;
};

}  // namespace

uint32_t LzwGifWorstCaseBytes(uint32_t count) {
  const uint64_t codes = uint64_t(count) + 2 + count / 3838 + 1;
  return uint32_t((codes * 12 + 7) / 8);
}

int32_t LzwEncodeGif(const uint8_t* pixels, int32_t count, uint8_t* out, uint32_t capacity, uint32_t* outLength,
                     uint8_t codeSpec, uint8_t format, uint32_t bitOrder) {
  if (outLength) *outLength = 0;
  if (!pixels || !out || !outLength || count < 1 || bitOrder != kLzwLsbFirst) return kLzwBadData;
  LzwCodes codes;
  if (int32_t e = SetupCodes(codeSpec, format, &codes)) return e;
  for (int32_t i = 0; i < count; ++i) {
    if (pixels[i] >= codes.clear) return kLzwBadData;
  }

  LzwHashTable table(codes, uint32_t(count));
  LzwCodeStream stream(out, capacity, bitOrder, codes);
  if (int32_t e = table.Reset()) return e;
  if (!stream.WriteCode(codes.clear)) return kLzwNoRoom;
  stream.ResetWidth();

  uint16_t prefix = pixels[0];
  for (int32_t i = 1; i < count; ++i) {
    const uint8_t c = pixels[i];
    uint16_t code;
    const int32_t result = table.FindOrAdd(prefix, c, &code);
    if (code != codes.clear) {
      prefix = code;
      continue;
    }
    if (!stream.WriteCode(prefix)) return kLzwNoRoom;
    prefix = c;
    if (result == 2) {
      if (!stream.WriteCode(codes.clear)) return kLzwNoRoom;
      if (int32_t e = table.Reset()) return e;
      stream.ResetWidth();
    }
  }
  if (!stream.WriteCode(prefix) || !stream.WriteCode(codes.end)) return kLzwNoRoom;
  *outLength = stream.ByteLength();
  return kLzwOk;
}

int32_t LzwDecode(const uint8_t* src, uint32_t srcLength, uint32_t capacity, uint8_t* dst, uint8_t codeSpec,
                  uint8_t format, uint32_t bitOrder) {
  if (!src || !dst) return kLzwBadData;
  if (bitOrder != kLzwMsbFirst && bitOrder != kLzwLsbFirst) return kLzwBadData;
  LzwCodes codes;
  if (int32_t e = SetupCodes(codeSpec, format, &codes)) return e;

  LzwCodeTable table(codes);
  // The stream only reads from its area.
  LzwCodeStream stream(const_cast<uint8_t*>(src), srcLength, bitOrder, codes);
  if (int32_t e = table.Reset()) return e;

  uint16_t old = codes.clear;
  uint32_t position = 0;
  uint16_t code;
  if (!stream.ReadCode(&code)) return kLzwBadData;
  while (code != codes.end) {
    if (code == codes.clear) {
      if (int32_t e = table.Reset()) return e;
      stream.ResetWidth();
    } else {
      uint32_t length = 0;
      int32_t e = table.EmitString(code, dst + position, capacity - position, &length);
      if (e == 1) {
        // A code defined by the very string being sent: old's string and its
        // own first byte.
        if (old == codes.clear || position == 0) return kLzwBadData;
        e = table.EmitString(old, dst + position, capacity - position, &length);
        if (e == 1) return kLzwBadData;
        if (e) return e;
        if (position + length >= capacity) return kLzwBadData;
        dst[position + length] = dst[position];
        ++length;
      } else if (e) {
        return e;
      }
      const uint8_t first = dst[position];
      position += length;
      if (old != codes.clear) {
        // A GIF writer may go on without a clear code once the table is
        // full (the strings stop growing); a TIFF writer must clear first.
        const int32_t a = table.Add(old, first);
        if (a && bitOrder == kLzwMsbFirst) return a;
      }
    }
    old = code;
    if (!stream.ReadCode(&code)) return kLzwBadData;
  }
  return position == capacity ? kLzwOk : kLzwBadData;
}

}  // namespace lm::rasterport
