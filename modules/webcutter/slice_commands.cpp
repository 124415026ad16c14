#include "slice_commands.h"

#include <algorithm>
#include <cstring>

#include "sdk/sdk.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "slice_changes.h"
#include "slice_clipboard.h"
#include "slice_export.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_moves.h"
#include "slice_objects.h"
#include "slice_properties.h"
#include "slice_record.h"
#include "slice_selection.h"
#include "slicer_dialogs.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

namespace lm::webcutter {
namespace {

constexpr const char* kSeparator = "-------------";

int32_t VisiblePieces(ObjectRef slice) {
  const SliceRecord* record = GetSliceRecord(slice, true);
  return record != nullptr ? record->visiblePieces() : 0;
}

// Whether the selected slices, read from the top (or the bottom), are
// exactly the topmost (bottommost) slices of the page in that order.
bool FillTheEnd(const std::vector<ObjectRef>& selected, const std::vector<ObjectRef>& all, bool top) {
  if (selected.size() > all.size()) return false;
  for (size_t i = 0; i < selected.size(); ++i) {
    const ObjectRef s = top ? selected[selected.size() - 1 - i] : selected[i];
    const ObjectRef a = top ? all[all.size() - 1 - i] : all[i];
    if (s != a) return false;
  }
  return true;
}

bool CanShuffle(const SliceMenuContext& c, bool up) {
  const ObjectRef k = std::abs(c.clicked);
  if (c.selected.empty()) {
    if (k == 0 || c.all.empty()) return false;
    return up ? c.all.back() != k : c.all.front() != k;
  }
  return !FillTheEnd(c.selected, c.all, up);
}

// The slice a single-slice command acts on.
ObjectRef SingleSlice(const SliceMenuContext& c) {
  if (c.clicked != 0) return std::abs(c.clicked);
  return c.selected.size() == 1 ? c.selected.front() : 0;
}

const char* Text(uint32_t id) { return SlicerText(id); }

MemBlock ListOrNull(const std::vector<ObjectRef>& slices) { return slices.empty() ? nullptr : MakeSliceList(slices); }

void FreeList(MemBlock list) {
  if (list != nullptr) Host().FreeMemBlock(list);
}

Fixed WholePoint(Fixed value) { return Fixed((value + 0x4000) & ~0xFFFF); }

bool SetName(ObjectRef slice, const char* name) {
  const SliceRecord* live = GetSliceRecord(slice, true);
  if (live == nullptr) return false;
  SliceRecord changed = *live;
  changed.SetSliceName(name);
  SliceRecord old{};
  if (!SetSliceRecord(slice, changed, &old)) return false;
  PostSliceUndo(kUndoSliceRecordChanged, slice, old, nullptr);
  return true;
}

// Applies the first rectangle to the slice itself and makes a slice of the
// record for each other; the whole change is one step or none.
bool CutIntoPieces(ObjectRef slice, const std::vector<FixedRect>& pieces, uint32_t undoText, uint32_t failedText) {
  const SliceRecord* live = GetSliceRecord(slice, true);
  if (live == nullptr || pieces.size() < 2 || !BeginSliceChange()) return false;
  char name[kSliceNameSize];
  std::memcpy(name, live->sliceName(), kSliceNameSize);
  name[kSliceNameSize - 1] = '\0';
  NamePieces(name, sizeof name);
  bool failed = !SetName(slice, name);
  SliceRecord copy = *GetSliceRecord(slice, true);
  copy.bytes[kFieldSelected] = 0;
  failed = failed || SetSliceRect(slice, pieces.front()) != 1;
  for (size_t i = 1; i < pieces.size() && !failed; ++i) {
    SliceRecord record = copy;
    failed = CreateSlice(pieces[i], record, true) <= 0;
  }
  FinishSliceCommand(failed, undoText, failedText);
  return !failed;
}

int32_t SplitOne(ObjectRef slice, uint32_t undoText) {
  if (VisiblePieces(slice) <= 0) return 0;
  FixedRect whole{};
  MemBlock block = nullptr;
  const int32_t count = GetVisibleSliceParts(0, slice, &whole, &block, false, nullptr);
  std::vector<FixedRect> pieces;
  for (int32_t i = 0; block != nullptr && i < count; ++i) {
    int32_t v[4];
    std::memcpy(v, static_cast<const uint8_t*>(block) + 16 * size_t(i), 16);
    pieces.push_back(FixedRect{v[0], v[1], v[2], v[3]});
  }
  if (block != nullptr) Host().FreeMemBlock(block);
  if (pieces.size() < 2) return 0;
  return CutIntoPieces(slice, pieces, undoText, kMsgSplitFailed) ? 1 : 0;
}

int32_t SplitSlices(ObjectRef slice, const std::vector<ObjectRef>& list) {
  if (list.empty()) return SplitOne(slice, kMsgSplitSlice);
  int32_t result = 0;
  for (ObjectRef each : list) result = SplitOne(each, kMsgSplitSlices);
  return result;
}

int32_t SelectList(const std::vector<ObjectRef>& list, int32_t mode) {
  for (ObjectRef slice : list) SetSliceSelected(slice, mode);
  return list.empty() ? 0 : 1;
}

PageService& OrderPages() { return *Services().page; }

bool PositionOf(ObjectRef slice, ObjectPosition& where) {
  return OrderPages().FindObjectLayer(OrderPages().GetCurrentPage(), slice, &where) != 0;
}

// Takes the slice off its layer and puts it back at `index` (1 the bottom).
bool MoveToIndex(ObjectRef slice, int32_t index) {
  ObjectPosition where{};
  if (!PositionOf(slice, where)) return false;
  RefreshOverlappedSlices(slice, 1, nullptr, false);
  if (OrderPages().RemoveObjectAt(&where) != 0) return false;
  where.index = index;
  const bool placed = OrderPages().InsertObjectAt(&where, slice) == 0;
  RefreshOverlappedSlices(slice, 0, nullptr, false);
  return placed;
}

int32_t FinishZOrder(bool failed) {
  FinishSliceCommand(failed, kMsgModifyZOrder, kMsgZOrderFailed);
  return failed ? 0 : 1;
}

// The slice alone, or the list together, put at the index.
int32_t MoveSlicesToPosition(ObjectRef slice, const std::vector<ObjectRef>& list, int32_t index) {
  if (!BeginSliceChange()) return 0;
  if (list.empty()) return FinishZOrder(!MoveToIndex(slice, index));
  ObjectPosition where{};
  for (ObjectRef each : list) {
    if (!PositionOf(each, where) || OrderPages().RemoveObjectAt(&where) != 0) return FinishZOrder(true);
  }
  where.index = index;
  const bool placed = OrderPages().InsertObjectsAt(&where, list.data(), int32_t(list.size())) == 0;
  for (ObjectRef each : list) RefreshOverlappedSlices(each, 0, nullptr, false);
  return FinishZOrder(!placed);
}

int32_t IndexOf(ObjectRef slice) {
  ObjectPosition where{};
  return PositionOf(slice, where) ? where.index : 0;
}

// One step towards the front (or the back) for the slice or every selected
// slice not already packed at that end.
int32_t ShuffleSlices(ObjectRef slice, const SliceMenuContext& c, bool up) {
  const std::vector<ObjectRef>& all = c.all;
  if (all.empty()) return 0;
  if (c.selected.empty()) {
    const auto at = std::find(all.begin(), all.end(), slice);
    if (at == all.end()) return 0;
    if (up ? at + 1 == all.end() : at == all.begin()) return 1;
    return MoveSlicesToPosition(slice, {}, IndexOf(up ? *(at + 1) : *(at - 1)));
  }
  // The selected slices that already fill the end, in order, stay.
  std::vector<ObjectRef> moving = c.selected;
  if (!up) std::reverse(moving.begin(), moving.end());  // the end first
  size_t packed = 0;
  while (packed < moving.size() && packed < all.size() &&
         moving[moving.size() - 1 - packed] == (up ? all[all.size() - 1 - packed] : all[packed]))
    ++packed;
  moving.resize(moving.size() - packed);
  if (moving.empty() || !BeginSliceChange()) return 0;
  bool failed = false;
  for (size_t i = moving.size(); i-- > 0 && !failed;) {
    const int32_t index = IndexOf(moving[i]);
    failed = index == 0 || !MoveToIndex(moving[i], up ? index + 1 : index - 1);
  }
  return FinishZOrder(failed);
}

int32_t ToEnd(ObjectRef slice, const SliceMenuContext& c, bool front) {
  if (c.all.empty()) return 0;
  return MoveSlicesToPosition(slice, c.selected, IndexOf(front ? c.all.back() : c.all.front()));
}

}  // namespace

void NamePieces(char* name, size_t size) {
  const size_t length = strnlen(name, size - 1);
  if (length == 0 || (std::strchr(name, '#') != nullptr && std::strchr(name, '&') != nullptr)) return;
  if (length < 30 && length + 3 <= size) {
    std::memcpy(name + length, "_#", 3);
  } else {
    // A long name gives up its last two characters to the number.
    name[length - 2] = '_';
    name[length - 1] = '#';
  }
}

SliceMenuContext GetSliceMenuContext(FixedPoint point) {
  SliceMenuContext c;
  MemBlock all = ListSlices(0, true, 0);
  c.all = SlicesOf(all);
  ObjectRef hit = 0;
  if (AnySliceSelected(all)) {
    if (MemBlock kept = GetKeptSliceSelection(true); kept == nullptr || HitHandleOfList(point, kept, &hit) == 0) {
      hit = SliceAtPoint(point, all, nullptr);
    }
    for (ObjectRef slice : c.all) (IsSliceSelected(slice) ? c.selected : c.unselected).push_back(slice);
    if (c.selected.size() == 1 && c.selected.front() == hit) c.selected.clear();
  } else {
    c.unselected = c.all;
    hit = SliceAtPoint(point, all, nullptr);
  }
  if (c.unselected.size() == 1 && c.unselected.front() == hit) c.unselected.clear();
  c.clicked = hit != 0 && !IsSliceSelected(hit) ? -hit : hit;
  FreeList(all);
  return c;
}

std::vector<SliceMenuItem> SliceMenuItems(const SliceMenuContext& c) {
  std::vector<SliceMenuItem> items;
  const auto add = [&](uint32_t text, int32_t command, bool enabled = true) {
    items.push_back({Text(text), command, enabled});
  };
  const auto separator = [&] { items.push_back({kSeparator, 0, true}); };
  const size_t S = c.selected.size(), U = c.unselected.size();
  const ObjectRef k = c.clicked;
  const bool sliceContext = S > 0 || k != 0, single = k != 0 || S == 1;
  const int32_t onClipboard = CountClipboardSlices(nullptr);
  if (sliceContext) {
    add(kMsgCut, kCmdCut);
    add(kMsgCopy, kCmdCopy);
    if (onClipboard > 0) {
      add(kMsgPaste, kCmdPaste);
      add(kMsgPasteProperties, kCmdPasteProperties, onClipboard == 1);
    }
    separator();
  } else if (onClipboard > 0) {
    add(kMsgPaste, kCmdPaste);
    separator();
  }
  if (k < 0 && S > 0) add(kMsgAddToSelection, kCmdSelect);
  if (k < 0 && S == 0) add(kMsgSelectThisSlice, kCmdSelect);
  if (k > 0 && S > 0) add(kMsgRemoveFromSelection, kCmdDeselect);
  if (k > 0 && S == 0) add(kMsgDeselectThisSlice, kCmdDeselect);
  if (U > 0) add(kMsgSelectAllSlices, kCmdSelectAll);
  if (S > 0) add(kMsgDeselectAllSlices, kCmdDeselectAll);
  if (S > 1) {
    separator();
    add(kMsgDeleteSlices, kCmdDelete);
    const bool pieces =
        std::any_of(c.selected.begin(), c.selected.end(), [](ObjectRef s) { return VisiblePieces(s) > 0; });
    add(kMsgSplitSlices, kCmdSplit, pieces);
    add(kMsgExportSlices, kCmdExport);
  } else if (single) {
    const ObjectRef slice = SingleSlice(c);
    separator();
    add(kMsgDeleteSlice, kCmdDelete);
    if (VisiblePieces(slice) > 0) {
      add(kMsgSplitSlice, kCmdSplit);
    } else {
      add(kMsgDivideSlice, kCmdDivide, GetSliceRecord(slice, true) != nullptr);
    }
    add(kMsgExportSlice, kCmdExport);
  }
  if (sliceContext) {
    separator();
    const bool up = CanShuffle(c, true), down = CanShuffle(c, false);
    if (!(U == 0 && k >= 0) && (up || down)) {
      add(kMsgShuffleUp, kCmdShuffleUp, up);
      add(kMsgShuffleDown, kCmdShuffleDown, down);
      add(kMsgBringToFront, kCmdBringToFront, up);
      add(kMsgSendToBack, kCmdSendToBack, down);
      separator();
    }
    add(kMsgSliceProperties, kCmdProperties);
  }
  return items;
}

int32_t DivideSlice(ObjectRef slice) {
  int32_t across = 1, down = 1;
  if (RunSliceDivider(&across, &down) != 1 || (across <= 1 && down <= 1)) return 0;
  across = std::clamp(across, 1, 9);
  down = std::clamp(down, 1, 9);
  FixedRect r{};
  if (GetSliceRecord(slice, true) == nullptr || Services().object->GetObjectRect(slice, &r) != 0) return 0;
  const Fixed width = across > 1 ? WholePoint(Host().FixedDiv(r.right - r.left, across << 16)) : r.right - r.left;
  const Fixed height = down > 1 ? WholePoint(Host().FixedDiv(r.bottom - r.top, down << 16)) : r.bottom - r.top;
  std::vector<FixedRect> pieces;
  for (int32_t row = 0; row < down; ++row) {
    for (int32_t column = 0; column < across; ++column) {
      const Fixed top = r.top + row * height, left = r.left + column * width;
      const Fixed bottom = row == down - 1 ? r.bottom : top + height;
      const Fixed right = column == across - 1 ? r.right : left + width;
      pieces.push_back(FixedRect{top, left, bottom, right});
    }
  }
  // Every piece must be a slice before the first is made: all or none.
  for (const FixedRect& p : pieces) {
    if (p.right - p.left < kMinimumSliceSize || p.bottom - p.top < kMinimumSliceSize) {
      Host().ShowAlert(ToolString(Text(kMsgDivideTooSmall)), ToolString(Text(kMsgOk)), ToolString(""), ToolString(""));
      return 0;
    }
  }
  return CutIntoPieces(slice, pieces, kMsgDivideSlice, kMsgDivideFailed) ? 1 : 0;
}

int32_t RunSliceCommand(int32_t command, const SliceMenuContext& c) {
  const ObjectRef slice = SingleSlice(c);
  MemBlock list = ListOrNull(c.selected);
  MemBlock one = slice > 0 ? MakeSliceList({slice}) : nullptr;
  MemBlock all = ListOrNull(c.all);
  int32_t result = 0;
  switch (command) {
    case kCmdSelect: result = SetSliceSelected(slice, kSelect); break;
    case kCmdDeselect: result = SetSliceSelected(slice, kDeselect); break;
    case kCmdSelectAll: result = SelectList(c.unselected, kSelect); break;
    case kCmdDeselectAll: result = SelectList(c.selected, kDeselect); break;
    case kCmdDelete: result = DeleteSlice(list != nullptr ? list : one, false) == 1 ? 1 : 0; break;
    case kCmdDivide: result = DivideSlice(slice); break;
    case kCmdExport: result = ExportSlices(list != nullptr ? list : one); break;
    case kCmdProperties: result = EditSliceProperties(list != nullptr ? 0 : slice, list, all); break;
    case kCmdSplit: result = SplitSlices(slice, c.selected); break;
    case kCmdCut:
    case kCmdCopy: result = CopySlicesToClipboard(slice, list, command == kCmdCut); break;
    case kCmdPaste: result = PasteSlices(nullptr); break;
    case kCmdPasteProperties: result = PasteSliceProperties(slice, list); break;
    case kCmdShuffleUp: result = ShuffleSlices(slice, c, true); break;
    case kCmdShuffleDown: result = ShuffleSlices(slice, c, false); break;
    case kCmdBringToFront: result = ToEnd(slice, c, true); break;
    case kCmdSendToBack: result = ToEnd(slice, c, false); break;
    default: break;
  }
  FreeList(list);
  FreeList(one);
  FreeList(all);
  SyncSliceSelection(false);
  return result;
}

}  // namespace lm::webcutter
