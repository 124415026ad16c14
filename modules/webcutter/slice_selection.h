// The Slice Selector's selection: each slice's own selected flag, the kept
// list of the selected slices the commands read, and finding slices and
// their handles under a point.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "slice_record.h"

namespace lm::webcutter {

enum SelectMode : int32_t { kDeselect = 0, kSelect = 1, kToggle = 2, kRedrawOnly = 3 };

// The topmost slice of `list` (the visible slices of the current page when
// null) whose bounds hold `point`, edges included; 0 when none. With
// `record` a slice without a sound record does not count.
ObjectRef SliceAtPoint(FixedPoint point, MemBlock list, SliceRecord** record);
// The handle code under `point` (11 + 10 x column + row), 0 when none.
int32_t HitHandle(FixedPoint point, ObjectRef slice);
// The code when exactly one slice of the list has a handle under `point`.
int32_t HitHandleOfList(FixedPoint point, MemBlock list, ObjectRef* hit);
// The host cursor shown over a handle.
int32_t ResizeCursorFor(int32_t handle);

int32_t SetSliceSelected(ObjectRef slice, int32_t mode);
bool IsSliceSelected(ObjectRef slice);
bool AnySliceSelected(MemBlock list);
// The kept selection, built from the flags when missing and `build` is set.
MemBlock GetKeptSliceSelection(bool build);
void DropKeptSliceSelection();
// Makes the slices of `list` (none when null) the host's selection, so that
// what follows the host selection (the URL palette) follows the slices;
// 0 when the host took it.
int32_t ApplySliceSelection(MemBlock list);
// With `clear` every slice is deselected and the kept selection dropped;
// otherwise the kept selection is rebuilt and a single selected slice
// shown in the status line. Either way the host selection becomes the
// selected slices.
void SyncSliceSelection(bool clear);

// A 32-bit count and the slices, as the layer lists are.
MemBlock MakeSliceList(const std::vector<ObjectRef>& slices);
std::vector<ObjectRef> SlicesOf(MemBlock list);
FixedRect BoundsOf(ObjectRef slice);

}  // namespace lm::webcutter
