// The Slice Selector's context menu, built afresh at every right click from
// the slices under and around the pointer, the commands behind it, and the
// double click that opens the slice properties.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::webcutter {

enum SliceCommand : int32_t {
  kCmdSelect = 1001,
  kCmdDeselect = 1002,
  kCmdSelectAll = 1003,
  kCmdDeselectAll = 1004,
  kCmdDelete = 1005,
  kCmdDivide = 1006,
  kCmdExport = 1007,
  kCmdShuffleUp = 1008,
  kCmdShuffleDown = 1009,
  kCmdBringToFront = 1010,
  kCmdSendToBack = 1011,
  kCmdProperties = 1012,
  kCmdSplit = 1013,
  kCmdCut = 1014,
  kCmdCopy = 1015,
  kCmdPaste = 1016,
  kCmdPasteProperties = 1017,
};

// What one right click found: the clicked slice (negated when it is not
// selected), the selected and unselected slices and all of the page's.
struct SliceMenuContext {
  ObjectRef clicked = 0;
  std::vector<ObjectRef> selected, unselected, all;
};
SliceMenuContext GetSliceMenuContext(FixedPoint point);

struct SliceMenuItem {
  std::string text;  // "-------------" for a separator
  int32_t command = 0;
  bool enabled = true;
};
std::vector<SliceMenuItem> SliceMenuItems(const SliceMenuContext& context);

int32_t RunSliceCommand(int32_t command, const SliceMenuContext& context);
// Divides the slice into rows and columns from the divider dialog; all
// pieces or none are made.
int32_t DivideSlice(ObjectRef slice);
// The name pieces of a divided or split slice take: a template numbering
// them, unless the name already holds both '#' and '&'.
void NamePieces(char* name, size_t size);

}  // namespace lm::webcutter
