#include "slice_selector.h"

#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_objects.h"
#include "slice_record.h"

namespace lm::webcutter {

int32_t SelectorSetCursor(FixedPoint, bool, bool) { return 0; }
int32_t SelectorMouseDown(const ToolMouseEvent&) { return 0; }
int32_t SelectorHooks(bool) { return 0; }
int32_t HandleSliceKey(void*) { return 0; }
int32_t OpenSlicePropertiesAt(FixedPoint, uint16_t) { return 0; }
int32_t ShowSliceContextMenu(FixedPoint, uint32_t) { return 0; }
int32_t SelectAllSlices() { return 0; }
int32_t SliceClipboardEvent(uint32_t, void*) { return 0; }
int32_t ResetSliceMarks() { return 0; }

void ClearSliceSelection() {
  MemBlock slices = ListSlices(0, false, 0);
  for (uint32_t i = 0; i < SliceCount(slices); ++i) {
    if (SliceRecord* record = GetSliceRecord(SliceAt(slices, i), true)) record->bytes[kFieldSelected] = 0;
  }
  if (slices != nullptr) Host().FreeMemBlock(slices);
  ClearSliceStatus();
}

void PublishSliceSelection() {
  MemBlock selected = CollectSelectedSlices();
  if (SliceCount(selected) == 1) ShowSliceInStatus(SliceAt(selected, 0));
  if (selected != nullptr) Host().FreeMemBlock(selected);
}

}  // namespace lm::webcutter
