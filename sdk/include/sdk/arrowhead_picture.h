// The 24-byte header of an arrowhead block (ArrowheadPicture), little-endian,
// read and written field by field.
#pragma once

#include "sdk/byte_order.h"
#include "sdk/procs/documents_types.h"

namespace lm {

inline ArrowheadPicture LoadArrowheadPicture(const void* block) {
  const auto* p = static_cast<const uint8_t*>(block);
  ArrowheadPicture h{};
  h.pictureSize = LoadLE32(p);
  h.acrossOffset = Fixed(LoadLE32(p + 4));
  h.alongOffset = Fixed(LoadLE32(p + 8));
  h.axisOffset = Fixed(LoadLE32(p + 12));
  h.usePenSize = p[16];
  h.usePenInk = p[17];
  h.reserved = LoadLE16(p + 18);
  h.placeOnSegments = LoadLE32(p + 20);
  return h;
}

inline void StoreArrowheadPicture(void* block, const ArrowheadPicture& h) {
  auto* p = static_cast<uint8_t*>(block);
  StoreLE32(p, h.pictureSize);
  StoreLE32(p + 4, uint32_t(h.acrossOffset));
  StoreLE32(p + 8, uint32_t(h.alongOffset));
  StoreLE32(p + 12, uint32_t(h.axisOffset));
  p[16] = h.usePenSize;
  p[17] = h.usePenInk;
  StoreLE16(p + 18, h.reserved);
  StoreLE32(p + 20, h.placeOnSegments);
}

}  // namespace lm
