// A module hands a new object to the host to go into the document: sent
// with SendHostMessage and a PlaceObjectRecord, the host puts the object on
// top of the current layer; when it cannot (no layer, a locked layer) it
// sets the record's `object` to -1 and the object stays the module's.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr uint32_t TM_PLACE_OBJECT = 0x03000035;

#pragma pack(push, 2)
struct PlaceObjectRecord {
  uint32_t object;
  uint32_t reserved[3];
  int16_t one;  // 1
};
#pragma pack(pop)
static_assert(sizeof(PlaceObjectRecord) == 18);

}  // namespace lm
