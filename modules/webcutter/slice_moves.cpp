#include "slice_moves.h"

#include <vector>

#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "slice_changes.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_objects.h"
#include "slice_selection.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

namespace lm::webcutter {
namespace {

FixedRect Moved(FixedRect r, Fixed dh, Fixed dv) {
  return FixedRect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh};
}

}  // namespace

void SaySliceFailure(uint32_t failedText) {
  Host().ShowAlert(ToolString(SlicerText(failedText)), ToolString(SlicerText(kMsgOk)), ToolString(""), ToolString(""));
}

bool FinishSliceCommand(bool failed, uint32_t undoText, uint32_t failedText) {
  const bool closed = EndSliceChange(failed ? -1 : 0, undoText);
  if (failed) SaySliceFailure(failedText);
  return closed && !failed;
}

int32_t SetSliceRect(ObjectRef slice, const FixedRect& rect) {
  if (!BeginSliceChange()) return 0;
  ObjectService& objects = *Services().object;
  RefreshOverlappedSlices(slice, 1, nullptr, false);
  objects.RecordObjectState(slice);
  const int32_t redraw = Services().document->SetRedrawEnabled(0);
  const bool set = objects.SetObjectRect(slice, &rect) == 0;
  Services().document->SetRedrawEnabled(redraw);
  objects.RecordObjectState(slice);
  RefreshOverlappedSlices(slice, 0, nullptr, false);
  // A refused rectangle fails the group, which takes the recorded state back.
  EndSliceChange(set ? 0 : -1, kMsgResizeSlice);
  return set ? 1 : 0;
}

int32_t MoveSlices(MemBlock list, Fixed dh, Fixed dv) {
  if (dh == 0 && dv == 0) return 1;
  const std::vector<ObjectRef> slices = SlicesOf(list);
  if (slices.empty()) return 0;
  if (!BeginSliceChange()) {
    DropKeptSliceSelection();
    return 0;
  }
  bool failed = false;
  for (size_t i = slices.size(); i-- > 0 && !failed;) {
    FixedRect bounds{};
    failed = Host().GetObjectBounds(slices[i], &bounds) != 0 || !IsSliceObject(slices[i]) ||
             SetSliceRect(slices[i], Moved(bounds, dh, dv)) != 1;
  }
  FinishSliceCommand(failed, slices.size() == 1 ? kMsgMoveSlice : kMsgMoveSlices, kMsgMoveFailed);
  DropKeptSliceSelection();
  return failed ? 0 : 1;
}

int32_t CopySlices(MemBlock list, Fixed dh, Fixed dv) {
  const std::vector<ObjectRef> slices = SlicesOf(list);
  if (slices.empty()) return 0;
  LayerRef previous = 0;
  const LayerRef layer = ActivateSliceLayer(&previous);
  if (layer == 0) return 0;
  if (!BeginSliceChange()) {
    if (previous != layer && previous > 0) Services().page->SetCurrentLayer(previous);
    return 0;
  }
  // The selection flags are no undoable state: a failed copy puts them back itself.
  std::vector<ObjectRef> deselected;
  bool failed = false;
  for (ObjectRef slice : slices) {
    const SliceRecord* source = GetSliceRecord(slice, true);
    SliceRecord copy = source != nullptr ? *source : DefaultSliceRecord();
    const ObjectRef made = CreateSlice(Moved(BoundsOf(slice), dh, dv), copy, true);
    if (made <= 0) {
      failed = true;
      break;
    }
    SetSliceSelected(slice, kDeselect);
    deselected.push_back(slice);
    SetSliceSelected(made, kSelect);
  }
  FinishSliceCommand(failed, slices.size() == 1 ? kMsgCopySlice : kMsgCopySlices, kMsgCopyFailed);
  if (failed) {
    for (ObjectRef slice : deselected) SetSliceSelected(slice, kSelect);
  }
  DropKeptSliceSelection();
  if (previous != layer && previous > 0) Services().page->SetCurrentLayer(previous);
  return failed ? 0 : 1;
}

}  // namespace lm::webcutter
