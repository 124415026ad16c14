#include "tga_fault.h"

#include "sdk/byte_order.h"

namespace lm::rasterport {

std::string TgaHeaderFault(const uint8_t* data, size_t size) {
  if (size < 18) return "the file is shorter than a TGA header (18 bytes)";
  const int mapType = data[1], type = data[2], mapBits = data[7], depth = data[16];
  const int base = type & ~8;
  if (mapType > 1) return "a colour map type of " + std::to_string(mapType) + ", which the format does not have";
  if (base < 1 || base > 3 || (type & ~11) != 0)
    return "image type " + std::to_string(type) + ", which the format does not have";
  if (LoadLE16(data + 12) == 0 || LoadLE16(data + 14) == 0) return "a width or height of 0 in its header";
  if ((data[17] & 0xC0) != 0) return "interleaved rows, which this reader does not take";
  if (mapType == 1 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32)
    return "colour map entries of " + std::to_string(mapBits) + " bits, which the format does not have";
  const bool depthOk = base == 1   ? mapType == 1 && depth == 8
                       : base == 2 ? depth == 15 || depth == 16 || depth == 24 || depth == 32
                                   : depth == 8 || depth == 16;
  if (base == 1 && mapType != 1) return "a colour-mapped image without a colour map";
  if (!depthOk) {
    const char* kind = base == 1 ? "colour-mapped" : base == 2 ? "true-colour" : "grey";
    return std::string("pixels of ") + std::to_string(depth) + " bits in a " + kind +
           " image, which the format does not have";
  }
  return {};
}

}  // namespace lm::rasterport
