// The extrusion record: the data block of an extruded object (a plug-in
// object of kind 52 owned by 'Extr'). An 880-byte header (the view block,
// the part chain, type, material, light and smoothing), then part records
// chained by byte offsets from the block's start: a 176-byte header, the
// contour lengths past the tenth, then pointCount vertices of three doubles.
// Values are little-endian; every field is read and written through the
// byte-order helpers, so a block is only ever touched within its size.
#pragma once

#include <cstdint>
#include <functional>

#include "lighting.h"
#include "view_transforms.h"

namespace lm::extrude {

inline constexpr uint32_t kHeaderSize = 880;
inline constexpr uint32_t kPartHeaderSize = 176;
inline constexpr uint32_t kVertexSize = 24;
inline constexpr int32_t kInlineContours = 10;

// Offsets inside the header.
inline constexpr uint32_t kFirstPartOffsetAt = 704;
inline constexpr uint32_t kPartCountAt = 712;

// `state`: bit 4 marks a record in edit mode.
inline constexpr int32_t kStateSolid = 1;
inline constexpr int32_t kStateWireframe = 2;
inline constexpr int32_t kStateEditBit = 4;

// `extrusionType`.
inline constexpr int16_t kExtrudeParallel = 1;
inline constexpr int16_t kExtrudeCircular = 2;
inline constexpr int16_t kExtrudeSweep = 3;

// Part `kindFlags`.
inline constexpr int32_t kPartExtruded = 1;
inline constexpr int32_t kPartRevolved = 2;
inline constexpr int32_t kPartEditBox = 4;
inline constexpr int32_t kPartWireframe = 8;
inline constexpr int32_t kPartPolyline = 16;

struct ExtrusionHeader {
  ViewTransforms view;
  int32_t firstPartOffset = 0;
  int32_t reserved708 = 0;
  int32_t partCount = 0;
  int32_t rotationAxis = 0;
  int32_t state = 0;
  int32_t reserved724 = 0;
  uint32_t editDatabase = 0;  // run-time: the number of the record's edit state, 0 none
  int32_t extrusionType = 0;
  SurfaceMaterial material;
  LightSource light;
  double smoothness = 0;

  // State changes keep the earlier bits only when the new value has bit 4.
  void SetState(int32_t value) { state = (value & kStateEditBit) ? (state | value) : value; }
};

struct PartHeader {
  double axisRatio = 0;
  double startAngle = 0;
  double sweepAngle = 180.0;
  int32_t axisOrientation = 1;
  int32_t sweepSteps = 0;
  int32_t fullTurn = 1;
  int32_t reserved36 = 0;
  Vector3 offset;
  Vector3 scale{1.0, 1.0, 1.0};
  int32_t kindFlags = 0;
  int32_t surfaceCount = 0;
  int32_t hasContours = 0;
  int32_t contourCount = 0;
  int32_t contourLengths[kInlineContours] = {};
  int32_t pointCount = 0;
  int32_t reserved148[5] = {};
  uint32_t partDatabase = 0;  // run-time, 0 when stored
  int32_t nextPartOffset = 0;

  bool HasExtraContours() const { return (hasContours & 0xFF) != 0 && contourCount > kInlineContours; }
  // Bytes from the part's start to its first vertex.
  uint32_t VertexStart() const {
    return kPartHeaderSize + (HasExtraContours() ? 4 * uint32_t(contourCount - kInlineContours) : 0);
  }
};

ExtrusionHeader LoadHeader(const uint8_t* block);
void StoreHeader(uint8_t* block, const ExtrusionHeader& header);
PartHeader LoadPart(const uint8_t* part);
void StorePart(uint8_t* part, const PartHeader& header);

// Where one part lies in its block.
struct PartSpan {
  uint32_t offset;       // of the part header
  uint32_t vertexStart;  // of the first vertex, from the part header
  int32_t extraContours;
  int32_t pointCount;
};

// The parts of a block in chain order (fields read in `order`), each checked
// to lie inside it: past the header and past the end of the part before, its
// header, extra contour lengths and vertices within `size`. False, with the
// walk stopped, for a short header or a chain that leaves the block, points
// back or loops.
bool WalkParts(const uint8_t* block, uint32_t size, ByteOrder order, const std::function<void(const PartSpan&)>& visit);
// A block that can be read as an extrusion record: a full header, a sound
// part chain and a view that projects without dividing by zero.
bool IsSoundExtrusionBlock(const uint8_t* block, uint32_t size);

// Records are little-endian here; a block arriving from a machine of the
// other order is big-endian.
inline constexpr ByteOrder kForeignOrder = ByteOrder::Big;

// Converts a block stored in order `from` into the other order, in place. A
// block whose header or part chain does not fit `size` read in that order is
// left untouched and refused (false).
bool SwapExtrusionBlock(uint8_t* block, uint32_t size, ByteOrder from = kForeignOrder);

}  // namespace lm::extrude
