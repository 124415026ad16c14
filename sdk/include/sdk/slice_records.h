// What other modules and the host exchange with the image slicer.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/host_types.h"
#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

// The host asks the slicer to redraw the marks of its selected slices.
inline constexpr uint32_t TM_SELECTION_MARKS = 0x0B00004B;
struct SelectionMarksRecord;
template <>
struct MessageRecord<TM_SELECTION_MARKS> {
  using type = SelectionMarksRecord;
};
// Other modules ask the slicer for a page's slices (SliceRequestRecord).
inline constexpr uint32_t TM_SLICE_REQUEST = 0x0B00004E;
struct SliceRequestRecord;
template <>
struct MessageRecord<TM_SLICE_REQUEST> {
  using type = SliceRequestRecord;
};

// The toolbox's Select All command sent to the current tool.
inline constexpr uint32_t TM_TOOL_SELECT_ALL = FourCC("SALL");

// TM_SELECTION_MARKS: `request` 1 asks for the marks to be drawn again.
struct SelectionMarksRecord {
  uint32_t words[2];
  int16_t request;  // +8
};

// TM_SLICE_REQUEST sub-codes.
inline constexpr uint32_t kSliceRequestParts = 101;
inline constexpr uint32_t kSliceRequestPartInfo = 102;
inline constexpr uint32_t kSliceRequestSelection = 103;

struct SliceRequestRecord {
  uint32_t request;  // +0: a sub-code
  void* arguments;   // +4
  void* reply;       // +8
  uint32_t found;    // +12: out
  uint32_t failed;   // +16: out
};

// kSliceRequestParts: the page (0 or less: the current one) and whether a
// hidden slice layer counts as none.
struct SlicePartsArgs {
  PageRef page;
  uint32_t requireVisible;
};
// The answer to kSliceRequestParts and kSliceRequestSelection: `count`
// entries in `block`, which the sender frees.
struct SliceListReply {
  uint32_t count;
  MemBlock block;
};
// One visible rectangle of a slice: `part` 0 for the slice's one
// rectangle, 1..n for the pieces of a slice cut by the slices above it.
struct SlicePartItem {
  ObjectRef slice;
  uint32_t part;
  int32_t top, left, bottom, right;  // 16.16 page points
};
static_assert(sizeof(SlicePartItem) == 24);

struct PlanarImageRecord;
struct WebImageOptions;
// kSliceRequestPartInfo: one part of a slice and the sender's picture of it.
struct SlicePartInfoArgs {
  ObjectRef slice;
  uint32_t part;
  const PlanarImageRecord* image;
};
struct SlicePartInfo {
  char imageName[32];
  char altText[64];
  char imageTitle[64];
  WebImageOptions* options;  // in: filled with the slice's image options
};

}  // namespace lm
