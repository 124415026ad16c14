// Envelopes: the effect record an enveloped object carries (owner 'Enve'),
// the settings of the envelope module, and the messages through which the
// host has an effect's owner map or turn it.
//
// EnvelopeData is stored with the document, little-endian:
//   +0 style, +4 n1 (base points), +8 n2 (shape points), +12 rows,
//   +16 columns, +20 frameRect, +36 objectRect (each top, left, bottom,
//   right in 16.16), +52 the base mesh as a point block {0, n1, n1 points
//   (v, h)}, then the shape mesh {0, n2, n2 points}: 68 + 8 (n1 + n2) bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/message_record.h"

namespace lm {

inline constexpr uint32_t kEnvelopeOwner = FourCC("Enve");

enum EnvelopeStyle : int32_t {
  kEnvelopeTemplate = 1,
  kEnvelopeWarp = 2,
  kEnvelopeDistort = 3,
  kEnvelopeStraightLine = 4,
  kEnvelopeSingleCusp = 5,
  kEnvelopeDoubleCusp = 6,
  kEnvelopeBezier = 7,
};

struct EnvelopeDataHeader {
  int32_t style;
  int32_t baseCount;
  int32_t shapeCount;
  int32_t rows;
  int32_t columns;
  FixedRect frameRect;
  FixedRect objectRect;
};
static_assert(sizeof(EnvelopeDataHeader) == 52);
inline constexpr uint32_t kEnvelopeDataFixedBytes = 68;
// The size a record of n1 base and n2 shape points has.
constexpr uint64_t EnvelopeDataSize(uint64_t baseCount, uint64_t shapeCount) {
  return kEnvelopeDataFixedBytes + 8 * (baseCount + shapeCount);
}

// The envelope module's settings: preference block ('Enve', 1001), its tool
// data and every recorded envelope step (16 bytes, little-endian).
struct EnvelopeSettings {
  int32_t style;           // EnvelopeStyle
  int32_t templateNumber;  // 16-bit in a 32-bit word: the template of style 1, from 1
  int32_t rows;            // of the Warp grid
  int32_t columns;
};
static_assert(sizeof(EnvelopeSettings) == 16);

// Sent to the owner of an object's effect when the host draws the object:
// map the path in place; the owner sets `mapped` when it did.
inline constexpr uint32_t TM_EFFECT_MAP_PATH = 164;
struct EffectMapPathRecord;
template <>
struct MessageRecord<TM_EFFECT_MAP_PATH> {
  using type = EffectMapPathRecord;
};
struct EffectMapPathRecord {
  int32_t effect;
  FixedPoint* points;  // 4 points a segment
  int32_t segmentCount;
  uint8_t mapped;  // out
};

// Sent to the owner of an effect record read in the other byte order: turn
// the record in place; `turned` 1 when it could.
inline constexpr uint32_t TM_SWAP_EFFECT_BLOCK = 193;
struct EffectSwapRecord;
template <>
struct MessageRecord<TM_SWAP_EFFECT_BLOCK> {
  using type = EffectSwapRecord;
};
struct EffectSwapRecord {
  void* data;
  uint32_t size;
  uint8_t turned;  // out
};

// Broadcast while MakeEffectObject builds an effect object's path, before
// it is stored: listeners may replace the block (a host memory block of a
// PointBlockHeader and its points), which the host then takes.
inline constexpr uint32_t TM_EFFECT_PATH_BUILT = 0x2C000041;
struct EffectPathBuiltRecord;
template <>
struct MessageRecord<TM_EFFECT_PATH_BUILT> {
  using type = EffectPathBuiltRecord;
};
template <>
struct MessageDoor<TM_EFFECT_PATH_BUILT> : EventDoor {};
struct EffectPathBuiltRecord {
  int32_t object;  // the object being converted
  void* path;      // MemBlock, in and out
};

}  // namespace lm
