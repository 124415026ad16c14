// What other modules and the host exchange with the image slicer.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/message_record.h"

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

}  // namespace lm
