// The TIFF reader's option flags, its directory chain and the byte order of
// the values it reads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lm::rasterport {

inline constexpr uint16_t kTiffLittleEndian = 1;  // "II"
inline constexpr uint16_t kTiffBigEndian = 2;     // "MM"

// Reverses the `count` bytes at value in place when byteOrder is big-endian.
void SwapBytesIfBigEndian(uint8_t* value, uint16_t count, uint16_t byteOrder);

// 1 for "II", 2 for "MM", -1 for any other first two bytes of a file.
int32_t TiffByteOrderCode(const uint8_t header[2]);

// One image file directory; each owns the next one.
struct TiffDirectory {
  TiffDirectory() = default;
  ~TiffDirectory();  // destroys the rest of the chain, one directory at a time
  TiffDirectory(const TiffDirectory&) = delete;
  TiffDirectory& operator=(const TiffDirectory&) = delete;

  std::unique_ptr<TiffDirectory> next;
  std::vector<uint8_t> buffer;
};

class TiffReader {
 public:
  // Bits the import sets before reading.
  static constexpr uint32_t kImportOptions = 14;

  void SetFlags(uint32_t bits) { options_ |= bits; }
  uint32_t options() const { return options_; }
  void SetFirstDirectory(std::unique_ptr<TiffDirectory> directory) { first_ = std::move(directory); }
  TiffDirectory* firstDirectory() const { return first_.get(); }

 private:
  std::unique_ptr<TiffDirectory> first_;
  uint32_t options_ = 0;
};

}  // namespace lm::rasterport
