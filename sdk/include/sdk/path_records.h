// Path blocks and the path-combination request.
//
// A point block (and a path block, which is a point block whose points form
// cubic segments) is one memory block: a reserved word (0), a point count n,
// then n points of two 16.16 values, vertical first. In a path block every
// segment takes four points in a row: start, first control, second control,
// end; a straight segment from a to b is written a, a, b, b, and a closed
// path ends at its first point.
//
// The combine request travels with TM_COMBINE_PATHS to the host tool 'COMB'.
// Its words that refer to memory blocks are native references here, so the
// record is read in place and never at raw 32-bit offsets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

// The header of a point block is PointBlockHeader {0, n}.
inline constexpr uint32_t PointBlockBytes(uint32_t count) {
  return uint32_t(sizeof(PointBlockHeader) + sizeof(FixedPoint) * uint64_t(count));
}
inline FixedPoint* PointBlockPoints(void* block) {
  return reinterpret_cast<FixedPoint*>(static_cast<std::byte*>(block) + sizeof(PointBlockHeader));
}
inline const FixedPoint* PointBlockPoints(const void* block) {
  return reinterpret_cast<const FixedPoint*>(static_cast<const std::byte*>(block) + sizeof(PointBlockHeader));
}
inline int32_t PointBlockCount(const void* block) { return static_cast<const PointBlockHeader*>(block)->count; }

// A list block of block references: a count word, then the references, each
// word as wide as a reference. Piece lists and text lists of a combine
// result have this form; in a text list entry 0 is the result's first text
// and entry 1 its second.
inline constexpr uint32_t RefListBytes(uint32_t count) { return uint32_t(sizeof(uintptr_t) * (1 + uint64_t(count))); }
inline uintptr_t& RefListCount(void* list) { return *static_cast<uintptr_t*>(list); }
inline MemBlock* RefListEntries(void* list) {
  return reinterpret_cast<MemBlock*>(static_cast<std::byte*>(list) + sizeof(uintptr_t));
}
static_assert(sizeof(uintptr_t) == sizeof(MemBlock));

inline constexpr uint32_t kCombineToolCode = FourCC("COMB");
inline constexpr uint32_t TM_COMBINE_PATHS = 0x0B000033;

enum PathCombineOperation : int32_t {
  kCombineUnion = 3,      // one result: the area any input covers
  kCombineIntersect = 4,  // one result: the area every input covers
  // The inputs cut into pieces that do not overlap: one result per set of
  // inputs that covers a piece, its texts from the topmost input down.
  kCombineSeparate = 10,
};

// Errors in the request's error word; 0 is success.
enum PathCombineError : int32_t {
  kCombineErrorNone = 0,
  kCombineErrorBadRequest = 1,  // unknown operation, no inputs, or a list block too short
  kCombineErrorBadPath = 2,     // missing path, count not a multiple of 4, or past its block
  kCombineErrorFailed = 3,      // the clipping engine gave up
  kCombineErrorOutOfMemory = -108,
};

struct PathCombineRequest {
  int32_t operation;     // PathCombineOperation
  int32_t count;         // number of inputs n
  MemBlock paths;        // block of n path block references
  MemBlock texts;        // block of n text block references (entries may be 0)
  int32_t resultCount;   // out: r
  MemBlock pieces;       // out: block of r piece lists (RefList of path blocks)
  MemBlock resultTexts;  // out: block of r text lists (RefList of text blocks)
  int32_t error;         // out: PathCombineError; the sender sets it to 0
};

// The knife module ('KNIF') cuts the selected objects along the outline of
// `object`; `status` is 0 when done, else the first failing status.
inline constexpr uint32_t kKnifeToolCode = FourCC("KNIF");
inline constexpr uint32_t TM_KNIFE_CUT_ALONG = 0x0B000052;
struct KnifeCutAlongRecord;
template <>
struct MessageRecord<TM_KNIFE_CUT_ALONG> {
  using type = KnifeCutAlongRecord;
};
struct KnifeCutAlongRecord {
  ObjectRef object;
  int32_t status;  // out
};

}  // namespace lm
