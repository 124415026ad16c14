// GDSF records made in a test: a header for the code and a payload of
// little-endian fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "filterkit/gdsf.h"
#include "sdk/byte_order.h"

namespace lm::import::testing {

class RecordBytes {
 public:
  explicit RecordBytes(int32_t code) : bytes_(filterkit::kGdsfHeaderSize) { code_ = code; }
  RecordBytes& I16(int16_t v) { return Put(&v, 2); }
  RecordBytes& I32(int32_t v) { return Put(&v, 4); }
  RecordBytes& F64(double v) { return Put(&v, 8); }
  RecordBytes& Point(double x, double y) {
    uint8_t p[24];
    filterkit::WriteGdsfPoint(p, x, y);
    return Put(p, 24);
  }
  RecordBytes& Zeros(size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
  }
  RecordBytes& Text(const std::string& text) { return Put(text.c_str(), text.size() + 1); }
  // The record with its header's length.
  uint8_t* data() {
    filterkit::WriteGdsfHeader(bytes_.data(), code_, int32_t(bytes_.size() - filterkit::kGdsfHeaderSize));
    return bytes_.data();
  }
  int32_t code() const { return code_; }

 private:
  RecordBytes& Put(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
    return *this;
  }
  int32_t code_;
  std::vector<uint8_t> bytes_;
};

}  // namespace lm::import::testing
