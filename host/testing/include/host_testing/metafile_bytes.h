// Small metafiles built record by record for tests: a 16-bit one (its
// parameters 16-bit words) and an enhanced one (32-bit words), each closed
// with its end record and a header that counts what was added.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "sdk/byte_order.h"

namespace lm::testing {

class WmfBytes {
 public:
  // A record of `function` whose parameters are `words`.
  WmfBytes& Add(uint16_t function, std::initializer_list<uint16_t> words) {
    return Add(function, std::vector<uint16_t>(words));
  }
  WmfBytes& Add(uint16_t function, const std::vector<uint16_t>& words) {
    Put32(uint32_t(3 + words.size()));
    Put16(function);
    for (uint16_t w : words) Put16(w);
    most_ = std::max<uint32_t>(most_, uint32_t(3 + words.size()));
    return *this;
  }
  // The header (table of `objects` slots), the records, the end record.
  std::vector<uint8_t> Bytes(uint16_t objects) const {
    std::vector<uint8_t> out(18);
    const uint32_t words = uint32_t(9 + records_.size() / 2 + 3);
    StoreLE16(out.data(), 1);
    StoreLE16(out.data() + 2, 9);
    StoreLE16(out.data() + 4, 0x300);
    StoreLE32(out.data() + 6, words);
    StoreLE16(out.data() + 10, objects);
    StoreLE32(out.data() + 12, std::max<uint32_t>(most_, 3));
    out.insert(out.end(), records_.begin(), records_.end());
    const uint8_t end[6] = {3, 0, 0, 0, 0, 0};
    out.insert(out.end(), end, end + 6);
    return out;
  }

 private:
  void Put16(uint16_t v) {
    records_.push_back(uint8_t(v));
    records_.push_back(uint8_t(v >> 8));
  }
  void Put32(uint32_t v) {
    Put16(uint16_t(v));
    Put16(uint16_t(v >> 16));
  }
  std::vector<uint8_t> records_;
  uint32_t most_ = 0;
};

class EmfBytes {
 public:
  // A record of `type` whose body is `words`.
  EmfBytes& Add(uint32_t type, std::initializer_list<uint32_t> words) {
    Put(type);
    Put(uint32_t(8 + 4 * words.size()));
    for (uint32_t w : words) Put(w);
    ++records_;
    return *this;
  }
  // The header for a picture of `width` x `height` device units (as many
  // hundredths of a millimetre), the records, the end record.
  std::vector<uint8_t> Bytes(uint16_t handles, int32_t width, int32_t height) const {
    std::vector<uint8_t> out(88, 0);
    const uint32_t size = uint32_t(88 + body_.size() + 20);
    const uint32_t fields[] = {1,
                               88,
                               0,
                               0,
                               uint32_t(width),
                               uint32_t(height),
                               0,
                               0,
                               uint32_t(width),
                               uint32_t(height),
                               0x464D4520,
                               0x10000,
                               size,
                               uint32_t(records_ + 2)};
    for (size_t i = 0; i < std::size(fields); ++i) StoreLE32(out.data() + 4 * i, fields[i]);
    StoreLE16(out.data() + 56, handles);
    const int32_t device[] = {width, height, width / 100, height / 100};
    for (size_t i = 0; i < 4; ++i) StoreLE32(out.data() + 72 + 4 * i, uint32_t(device[i]));
    out.insert(out.end(), body_.begin(), body_.end());
    const uint32_t end[] = {14, 20, 0, 16, 20};
    for (uint32_t v : end) {
      out.resize(out.size() + 4);
      StoreLE32(out.data() + out.size() - 4, v);
    }
    return out;
  }

 private:
  void Put(uint32_t v) {
    body_.resize(body_.size() + 4);
    StoreLE32(body_.data() + body_.size() - 4, v);
  }
  std::vector<uint8_t> body_;
  uint32_t records_ = 0;
};

}  // namespace lm::testing
