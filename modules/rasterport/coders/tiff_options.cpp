#include "coders/tiff_options.h"

#include <utility>

namespace lm::rasterport {

void SwapBytesIfBigEndian(uint8_t* value, uint16_t count, uint16_t byteOrder) {
  if (byteOrder != kTiffBigEndian || !value) return;
  for (uint16_t k = 0; k < count / 2; ++k) std::swap(value[k], value[count - 1 - k]);
}

int32_t TiffByteOrderCode(const uint8_t header[2]) {
  if (header[0] == 'I' && header[1] == 'I') return kTiffLittleEndian;
  if (header[0] == 'M' && header[1] == 'M') return kTiffBigEndian;
  return -1;
}

}  // namespace lm::rasterport
