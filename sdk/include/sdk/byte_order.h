// One set of byte-order readers and writers for every stored or exchanged
// record: files, streams, preference and document blocks, clipboard, network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace lm {

enum class ByteOrder { Little, Big };

template <typename T>
inline T LoadUnsigned(const uint8_t* p, ByteOrder order) {
  T value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) {
    const size_t shift = order == ByteOrder::Little ? 8 * i : 8 * (sizeof(T) - 1 - i);
    value = T(value | (T(p[i]) << shift));
  }
  return value;
}

template <typename T>
inline void StoreUnsigned(uint8_t* p, T value, ByteOrder order) {
  for (size_t i = 0; i < sizeof(T); ++i) {
    const size_t shift = order == ByteOrder::Little ? 8 * i : 8 * (sizeof(T) - 1 - i);
    p[i] = uint8_t(value >> shift);
  }
}

inline uint16_t LoadLE16(const void* p) {
  return LoadUnsigned<uint16_t>(static_cast<const uint8_t*>(p), ByteOrder::Little);
}
inline uint32_t LoadLE32(const void* p) {
  return LoadUnsigned<uint32_t>(static_cast<const uint8_t*>(p), ByteOrder::Little);
}
inline uint64_t LoadLE64(const void* p) {
  return LoadUnsigned<uint64_t>(static_cast<const uint8_t*>(p), ByteOrder::Little);
}
inline uint16_t LoadBE16(const void* p) {
  return LoadUnsigned<uint16_t>(static_cast<const uint8_t*>(p), ByteOrder::Big);
}
inline uint32_t LoadBE32(const void* p) {
  return LoadUnsigned<uint32_t>(static_cast<const uint8_t*>(p), ByteOrder::Big);
}
inline uint64_t LoadBE64(const void* p) {
  return LoadUnsigned<uint64_t>(static_cast<const uint8_t*>(p), ByteOrder::Big);
}
inline void StoreLE16(void* p, uint16_t v) { StoreUnsigned(static_cast<uint8_t*>(p), v, ByteOrder::Little); }
inline void StoreLE32(void* p, uint32_t v) { StoreUnsigned(static_cast<uint8_t*>(p), v, ByteOrder::Little); }
inline void StoreLE64(void* p, uint64_t v) { StoreUnsigned(static_cast<uint8_t*>(p), v, ByteOrder::Little); }
inline void StoreBE16(void* p, uint16_t v) { StoreUnsigned(static_cast<uint8_t*>(p), v, ByteOrder::Big); }
inline void StoreBE32(void* p, uint32_t v) { StoreUnsigned(static_cast<uint8_t*>(p), v, ByteOrder::Big); }
inline void StoreBE64(void* p, uint64_t v) { StoreUnsigned(static_cast<uint8_t*>(p), v, ByteOrder::Big); }

// Copies `text` into a fixed text field of `size` bytes: cut to size - 1
// characters and NUL-padded, as stored records keep their text fields.
inline void CopyFixedText(char* out, size_t size, const char* text) {
  if (size == 0) return;
  const size_t length = text ? strnlen(text, size - 1) : 0;
  std::memset(out, 0, size);
  std::memcpy(out, text, length);
}

// Thrown by ByteReader when a record is shorter than its layout.
class ShortRecordError : public std::runtime_error {
 public:
  ShortRecordError() : std::runtime_error("record is shorter than its layout") {}
};

// Appends fields in a fixed byte order.
class ByteWriter {
 public:
  explicit ByteWriter(ByteOrder order = ByteOrder::Little) : order_(order) {}

  ByteWriter& U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  ByteWriter& U16(uint16_t v) { return Put(v); }
  ByteWriter& U32(uint32_t v) { return Put(v); }
  ByteWriter& U64(uint64_t v) { return Put(v); }
  ByteWriter& I16(int16_t v) { return Put(uint16_t(v)); }
  ByteWriter& I32(int32_t v) { return Put(uint32_t(v)); }
  ByteWriter& F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Put(bits);
  }
  ByteWriter& Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return *this;
  }
  ByteWriter& Zeros(size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
  }
  // Text in a fixed field: cut to size - 1 characters, NUL-padded to size.
  ByteWriter& FixedText(std::string_view text, size_t size) {
    const size_t n = text.size() < size ? text.size() : (size ? size - 1 : 0);
    Bytes(text.data(), n);
    return Zeros(size - n);
  }

  size_t size() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  template <typename T>
  ByteWriter& Put(T v) {
    uint8_t buf[sizeof(T)];
    StoreUnsigned(buf, v, order_);
    return Bytes(buf, sizeof buf);
  }

  ByteOrder order_;
  std::vector<uint8_t> bytes_;
};

// Reads fields in a fixed byte order; throws ShortRecordError past the end.
class ByteReader {
 public:
  ByteReader(std::span<const uint8_t> bytes, ByteOrder order = ByteOrder::Little) : bytes_(bytes), order_(order) {}
  ByteReader(const void* data, size_t size, ByteOrder order = ByteOrder::Little)
      : ByteReader(std::span<const uint8_t>(static_cast<const uint8_t*>(data), size), order) {}

  uint8_t U8() { return *Take(1); }
  uint16_t U16() { return LoadUnsigned<uint16_t>(Take(2), order_); }
  uint32_t U32() { return LoadUnsigned<uint32_t>(Take(4), order_); }
  uint64_t U64() { return LoadUnsigned<uint64_t>(Take(8), order_); }
  int16_t I16() { return int16_t(U16()); }
  int32_t I32() { return int32_t(U32()); }
  double F64() {
    const uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void Bytes(void* out, size_t size) { std::memcpy(out, Take(size), size); }
  std::span<const uint8_t> Span(size_t size) { return {Take(size), size}; }
  // Text of a fixed field, up to its first NUL.
  std::string FixedText(size_t size) {
    const auto* p = reinterpret_cast<const char*>(Take(size));
    return std::string(p, strnlen(p, size));
  }
  void Skip(size_t size) { Take(size); }

  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }

 private:
  const uint8_t* Take(size_t size) {
    if (size > remaining()) throw ShortRecordError();
    const uint8_t* p = bytes_.data() + position_;
    position_ += size;
    return p;
  }

  std::span<const uint8_t> bytes_;
  ByteOrder order_;
  size_t position_ = 0;
};

}  // namespace lm
