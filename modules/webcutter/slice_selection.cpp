#include "slice_selection.h"

#include <cstring>

#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/suites/url_engine.h"
#include "shell/module_globals.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_objects.h"

namespace lm::webcutter {
namespace {

MemBlock gKept = nullptr;

bool Holds(const FixedRect& b, FixedPoint p) {
  return b.top <= p.v && p.v <= b.bottom && b.left <= p.h && p.h <= b.right;
}

WindowPoint ToWindow(FixedPoint slicePoint) {
  const FixedPoint document = SliceToDocumentPoint(slicePoint, false);
  WindowPoint window{};
  Host().DocToWindowPoint(&document, &window);
  return window;
}

// A view transformation that turns the page a quarter swaps the diagonal
// and the straight resize cursors.
bool ViewTurnsCursors() {
  DocumentService& document = *Services().document;
  if (document.HasDocumentTransform() == 0) return false;
  Matrix matrix{};
  const int32_t state = document.GetDocumentTransform(&matrix);
  return state == 1 || state == 3;
}

}  // namespace

MemBlock MakeSliceList(const std::vector<ObjectRef>& slices) {
  MemBlock block = nullptr;
  const uint32_t count = uint32_t(slices.size());
  if (Host().NewMemBlock(&block, 4 + 4 * count) != 0 || block == nullptr) return nullptr;
  std::memcpy(block, &count, 4);
  if (count > 0) std::memcpy(static_cast<uint8_t*>(block) + 4, slices.data(), 4 * size_t(count));
  return block;
}

std::vector<ObjectRef> SlicesOf(MemBlock list) {
  std::vector<ObjectRef> out;
  for (uint32_t i = 0; i < SliceCount(list); ++i) out.push_back(SliceAt(list, i));
  return out;
}

FixedRect BoundsOf(ObjectRef slice) {
  FixedRect bounds{};
  Host().GetObjectBounds(slice, &bounds);
  return bounds;
}

ObjectRef SliceAtPoint(FixedPoint point, MemBlock list, SliceRecord** record) {
  MemBlock own = list == nullptr ? ListSlices(0, true, 0) : nullptr;
  MemBlock slices = list != nullptr ? list : own;
  ObjectRef found = 0;
  for (uint32_t i = SliceCount(slices); i-- > 0 && found == 0;) {
    const ObjectRef slice = SliceAt(slices, i);
    if (slice <= 0 || !Holds(BoundsOf(slice), point)) continue;
    if (record != nullptr) {
      *record = GetSliceRecord(slice, true);
      if (*record == nullptr) break;
    }
    found = slice;
  }
  if (own != nullptr) Host().FreeMemBlock(own);
  return found;
}

int32_t HitHandle(FixedPoint point, ObjectRef slice) {
  DocumentService& document = *Services().document;
  const int32_t redraw = document.SetRedrawEnabled(0);
  const WindowPoint at = ToWindow(point);
  const FixedRect b = BoundsOf(slice);
  const WindowPoint topLeft = ToWindow(FixedPoint{b.top, b.left});
  const WindowPoint bottomRight = ToWindow(FixedPoint{b.bottom, b.right});
  const int16_t columns[3] = {topLeft.h, int16_t((topLeft.h + bottomRight.h) / 2), bottomRight.h};
  const int16_t rows[3] = {topLeft.v, int16_t((topLeft.v + bottomRight.v) / 2), bottomRight.v};
  int32_t code = 0;
  for (int column = 0; column < 3 && code == 0; ++column) {
    for (int row = 0; row < 3 && code == 0; ++row) {
      if (column == 1 && row == 1) continue;  // the centre is no handle
      if (Host().IsPointOnHandle(at, WindowPoint{rows[row], columns[column]}) != 0) code = 11 + 10 * column + row;
    }
  }
  document.SetRedrawEnabled(redraw);
  return code;
}

int32_t HitHandleOfList(FixedPoint point, MemBlock list, ObjectRef* hit) {
  int32_t code = 0, hits = 0;
  ObjectRef slice = 0;
  for (ObjectRef candidate : SlicesOf(list)) {
    if (const int32_t found = HitHandle(point, candidate); found != 0) {
      code = found;
      slice = candidate;
      ++hits;
    }
  }
  if (hits != 1) return 0;
  if (hit != nullptr) *hit = slice;
  return code;
}

int32_t ResizeCursorFor(int32_t handle) {
  int32_t cursor = 0;
  switch (handle) {
    case 11:
    case 33: cursor = 5035; break;
    case 13:
    case 31: cursor = 5033; break;
    case 12:
    case 32: cursor = 5034; break;
    case 21:
    case 23: cursor = 5032; break;
    default: return 0;
  }
  if (!ViewTurnsCursors()) return cursor;
  switch (cursor) {
    case 5035: return 5033;
    case 5033: return 5035;
    case 5034: return 5032;
    default: return 5034;
  }
}

int32_t SetSliceSelected(ObjectRef slice, int32_t mode) {
  SliceRecord* record = GetSliceRecord(slice, true);
  if (record == nullptr) return 1;
  const bool selected = record->bytes[kFieldSelected] != 0;
  if (mode == kToggle) mode = selected ? kDeselect : kSelect;
  if (mode == kRedrawOnly ? !selected : (mode == kSelect) == selected) return 1;
  // The handles are drawn again in mode 10, so showing and hiding them is
  // the same call.
  const FixedRect b = BoundsOf(slice);
  const Fixed midV = Fixed((int64_t(b.top) + b.bottom) / 2), midH = Fixed((int64_t(b.left) + b.right) / 2);
  const FixedPoint handles[8] = {{b.top, b.left},  {midV, b.left},   {b.bottom, b.left}, {b.top, midH},
                                 {b.bottom, midH}, {b.top, b.right}, {midV, b.right},    {b.bottom, b.right}};
  ViewProcs& view = *ModuleHostGlobals->hostContext->viewProcs;
  view.BeginViewDrawing();
  for (const FixedPoint& handle : handles) {
    const FixedPoint document = SliceToDocumentPoint(handle, false);
    Host().InvalidateHandleAt(&document);
  }
  view.EndViewDrawing();
  if (mode == kSelect) record->bytes[kFieldSelected] = 1;
  if (mode == kDeselect) record->bytes[kFieldSelected] = 0;
  return 1;
}

bool IsSliceSelected(ObjectRef slice) {
  const SliceRecord* record = GetSliceRecord(slice, true);
  return record != nullptr && record->bytes[kFieldSelected] != 0;
}

bool AnySliceSelected(MemBlock list) {
  if (gKept != nullptr) return true;
  MemBlock own = list == nullptr ? ListSlices(0, true, 0) : nullptr;
  bool any = false;
  for (ObjectRef slice : SlicesOf(list != nullptr ? list : own)) {
    const SliceRecord* record = GetSliceRecord(slice, true);
    if (record != nullptr && record->bytes[kFieldSelected] != 0) any = true;
  }
  if (own != nullptr) Host().FreeMemBlock(own);
  return any;
}

void DropKeptSliceSelection() {
  if (gKept != nullptr) Host().FreeMemBlock(gKept);
  gKept = nullptr;
}

MemBlock GetKeptSliceSelection(bool build) {
  if (gKept == nullptr && build) {
    MemBlock all = ListSlices(0, true, 0);
    std::vector<ObjectRef> selected;
    for (ObjectRef slice : SlicesOf(all)) {
      const SliceRecord* record = GetSliceRecord(slice, true);
      if (record != nullptr && record->bytes[kFieldSelected] != 0) selected.push_back(slice);
    }
    if (all != nullptr) Host().FreeMemBlock(all);
    if (!selected.empty()) gKept = MakeSliceList(selected);
  }
  return gKept;
}

int32_t ApplySliceSelection(MemBlock list) {
  SelectionService* selection = Services().selection;
  ObjectList* hostList = nullptr;
  if (selection == nullptr || selection->GetSelectionList(&hostList) != 0 || hostList == nullptr) return 0;
  selection->EmptySelectionList(hostList);
  bool added = true;
  for (ObjectRef slice : SlicesOf(list)) {
    if (selection->AddToSelectionList(hostList, slice) != 0) {
      added = false;
      break;
    }
  }
  int32_t result = -1;
  if (added) result = selection->ApplySelectionList(hostList);
  if (result == 0) {
    Host().UnlockObject(1);
    Host().BeginObjectChanges();
  } else {
    // The URL palette reads the host selection; it hears that it is stale.
    const int16_t urlTool = Host().FindToolByCode(kUrlEngineToolCode);
    if (urlTool > 0) Host().SendToolMessage(urlTool, 0, TM_SELECTION_CHANGED, nullptr);
  }
  selection->EmptySelectionList(hostList);
  selection->DisposeObjectList(hostList);
  return result;
}

void SyncSliceSelection(bool clear) {
  DropKeptSliceSelection();
  if (clear) {
    MemBlock all = ListSlices(0, false, 0);
    for (ObjectRef slice : SlicesOf(all)) SetSliceSelected(slice, kDeselect);
    if (all != nullptr) Host().FreeMemBlock(all);
    ClearSliceStatus();
    ApplySliceSelection(nullptr);
    return;
  }
  MemBlock kept = GetKeptSliceSelection(true);
  if (SliceCount(kept) == 1) {
    ShowSliceInStatus(SliceAt(kept, 0));
  } else if (kept != nullptr) {
    ClearSliceStatus();
  }
  ApplySliceSelection(kept);
}

}  // namespace lm::webcutter
