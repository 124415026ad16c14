#include "align_objects.h"

#include <algorithm>
#include <new>

#include "align_bounds.h"
#include "align_ids.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::align {
namespace {

constexpr int16_t kUndoStateSelection = 6;

// One axis of the moves: its edges and the kinds that name them.
struct Axis {
  Fixed FixedRect::*low;
  Fixed FixedRect::*high;
  int16_t lowKind;
  int16_t highKind;
  int16_t rowKind;
  bool horizontal;
};
constexpr Axis kHorizontal{&FixedRect::left, &FixedRect::right, kKindLeft, kKindRight, kKindHorizontalRow, true};
constexpr Axis kVertical{&FixedRect::top, &FixedRect::bottom, kKindTop, kKindBottom, kKindVerticalRow, false};

int64_t Extent(const FixedRect& r, const Axis& axis) { return int64_t(r.*axis.high) - r.*axis.low; }
int64_t Half(int64_t value) { return value >> 1; }

// Redraws the object's old place and its new one, 8 points around.
void MoveObject(ListedObject& listed, Fixed dh, Fixed dv) {
  if (dh == 0 && dv == 0) return;
  DocumentService& document = *Services().document;
  const Fixed margin = DoubleToFixed(8.0);
  FixedRect around{listed.bounds.top - margin, listed.bounds.left - margin, listed.bounds.bottom + margin,
                   listed.bounds.right + margin};
  document.InvalidateDocumentRect(&around);
  Host().OffsetObject(listed.object, dh, dv);
  document.RefreshObject(listed.object);
  listed.bounds =
      FixedRect{listed.bounds.top + dv, listed.bounds.left + dh, listed.bounds.bottom + dv, listed.bounds.right + dh};
  around = FixedRect{around.top + dv, around.left + dh, around.bottom + dv, around.right + dh};
  document.InvalidateDocumentRect(&around);
}

void MoveAlong(ListedObject& listed, const Axis& axis, int64_t d) {
  const Fixed by = Fixed(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
  if (axis.horizontal) {
    MoveObject(listed, by, 0);
  } else {
    MoveObject(listed, 0, by);
  }
}

FixedRect UnionOf(const std::vector<ListedObject>& list) {
  FixedRect out{};
  for (const ListedObject& listed : list) {
    if (!IsProperRect(out)) {
      out = listed.bounds;
    } else if (IsProperRect(listed.bounds)) {
      out = FixedRect{std::min(out.top, listed.bounds.top), std::min(out.left, listed.bounds.left),
                      std::max(out.bottom, listed.bounds.bottom), std::max(out.right, listed.bounds.right)};
    }
  }
  return out;
}

// Where the first object goes and the step between objects, for distributing.
struct Spacing {
  int64_t position;
  int64_t step;
};

Spacing DistributeSpacing(const std::vector<ListedObject>& list, const FixedRect& r, const Axis& axis, int16_t kind) {
  const int64_t width = Extent(r, axis);
  const int64_t first = Extent(list.front().bounds, axis);
  const int64_t last = Extent(list.back().bounds, axis);
  const int64_t k = int64_t(list.size()) - 1;
  const int64_t low = r.*axis.low;
  if (kind == axis.lowKind) return {low, (width - last) / k};
  if (kind == kKindCentre) return {low + Half(first), (width - Half(last) - Half(first)) / k};
  if (kind == axis.highKind) return {low + first, (width - first) / k};
  int64_t sum = 0;
  for (const ListedObject& listed : list) sum += Extent(listed.bounds, axis);
  return {low, (width - sum) / k};
}

void AlignAlong(std::vector<ListedObject>& list, const FixedRect& r, const Axis& axis, int16_t kind) {
  int64_t position = r.*axis.low;
  for (ListedObject& listed : list) {
    const FixedRect& o = listed.bounds;
    int64_t d = 0;
    if (kind == axis.lowKind) {
      d = int64_t(r.*axis.low) - o.*axis.low;
    } else if (kind == kKindCentre) {
      d = r.*axis.low + Half(Extent(r, axis)) - Half(Extent(o, axis)) - o.*axis.low;
    } else if (kind == axis.highKind) {
      d = int64_t(r.*axis.high) - o.*axis.high;
    } else if (kind == axis.rowKind) {
      d = position - o.*axis.low;
      position = o.*axis.high + d;
    }
    MoveAlong(listed, axis, d);
  }
}

void DistributeAlong(std::vector<ListedObject>& list, const FixedRect& r, const Axis& axis, int16_t kind) {
  // Three or more objects across a reference that has an extent.
  if (list.size() < 3 || Extent(r, axis) <= 0) return;
  if (kind != axis.lowKind && kind != kKindCentre && kind != axis.highKind && kind != axis.rowKind) return;
  Spacing spacing = DistributeSpacing(list, r, axis, kind);
  for (ListedObject& listed : list) {
    const FixedRect& o = listed.bounds;
    const int64_t width = Extent(o, axis);
    int64_t d = 0;
    if (kind == axis.lowKind || kind == axis.rowKind) {
      d = spacing.position - o.*axis.low;
    } else if (kind == kKindCentre) {
      d = spacing.position - Half(width) - o.*axis.low;
    } else {
      d = spacing.position - o.*axis.high;
    }
    spacing.position += spacing.step + (kind == axis.rowKind ? width : 0);
    MoveAlong(listed, axis, d);
  }
}

void Pass(const AlignSettings& settings, FixedRect r, std::vector<ListedObject>& list, const Axis& axis) {
  const int16_t mode = axis.horizontal ? settings.horizontalMode : settings.verticalMode;
  const int16_t kind = axis.horizontal ? settings.horizontalKind : settings.verticalKind;
  if (mode == kModeNone || list.empty()) return;
  if (settings.sortForDistribute == 1 && mode == kModeDistribute) {
    std::stable_sort(list.begin(), list.end(), [&axis](const ListedObject& a, const ListedObject& b) {
      return a.bounds.*axis.low < b.bounds.*axis.low;
    });
    if (settings.reference == kReferenceEachOther) r = UnionOf(list);
  }
  if (mode == kModeAlign) {
    AlignAlong(list, r, axis, kind);
  } else if (mode == kModeDistribute) {
    DistributeAlong(list, r, axis, kind);
  }
}

bool HasDocumentTransform(Matrix& matrix) {
  DocumentService& document = *Services().document;
  return document.HasDocumentTransform() != 0 && document.GetDocumentTransform(&matrix) == 0;
}

bool EachOtherReference(const AlignSettings& settings, FixedRect& r) {
  const bool stroke = settings.outsideStroke != 0;
  const std::vector<ObjectRef> selected = SelectedObjects();
  FixedRect locked{}, all{};
  bool anyLocked = false;
  for (ObjectRef object : selected) {
    if (IsLocked(object)) {
      GetAlignBounds(object, locked, stroke);
      anyLocked = true;
    }
    GetAlignBounds(object, all, stroke);
  }
  r = anyLocked ? locked : all;
  return !selected.empty();
}

bool PrintableAreaReference(const AlignSettings& settings, FixedRect& r) {
  FixedRect selection{};
  if (!EachOtherReference(AlignSettings{.outsideStroke = settings.outsideStroke}, selection)) return false;
  constexpr Fixed kOne = 1 << 16;
  const FixedRect inside{selection.top + kOne, selection.left + kOne, selection.bottom - kOne, selection.right - kOne};
  PageService& pages = *Services().page;
  int32_t page = 0, tile = 0;
  if (pages.PreparePrintLayout() != 0 || pages.FindPrintArea(&inside, &page, &tile) != 0 ||
      pages.GetPrintAreaRect(page, tile, &r) != 0) {
    return false;
  }
  Matrix matrix{};
  if (HasDocumentTransform(matrix)) r = InverseTransformedRectBounds(r, matrix);
  return true;
}

bool DocumentReference(FixedRect& r) {
  PageService& pages = *Services().page;
  if (pages.GetPageRect(pages.GetCurrentPage(), &r) != 0) return false;
  Matrix matrix{};
  if (HasDocumentTransform(matrix) && Host().InvertMatrix(&matrix) == 0) r = InverseTransformedRectBounds(r, matrix);
  return true;
}

bool HasSelectionState() { return Host().HasActiveDocument() != 0 && Host().CountSelectedObjects() > 0; }

}  // namespace

std::vector<ListedObject> CollectAlignObjects(bool includeStroke) {
  const std::vector<ObjectRef> selected = SelectedObjects();
  std::vector<ListedObject> list;
  list.reserve(selected.size());
  for (ObjectRef object : selected) {
    if (!IsLocked(object)) list.push_back({object, AlignBoundsOf(object, includeStroke)});
  }
  return list;
}

bool ReferenceRect(const AlignSettings& settings, FixedRect& reference) {
  switch (settings.reference) {
    case kReferenceEachOther: return EachOtherReference(settings, reference);
    case kReferencePrintableArea: return PrintableAreaReference(settings, reference);
    case kReferenceDocument: return DocumentReference(reference);
    default: return false;
  }
}

void ApplyAlignment(const AlignSettings& settings, const FixedRect& reference, std::vector<ListedObject>& list) {
  Pass(settings, reference, list, kHorizontal);
  Pass(settings, reference, list, kVertical);
  Host().RecalcObjectBounds(kSelection, 1);
}

int32_t AlignObjects(const AlignSettings& settings) {
  DocumentService& document = *Services().document;
  UndoService& undo = *Services().undo;
  document.UpdateObject(kSelection, 1);
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  const AlignSettings run = settings;
  status = Host().SaveUndoState(kUndoStateSelection, nullptr);
  SelectionService& selection = *Services().selection;
  selection.HideSelection();
  selection.UpdateSelection();
  if (status == 0 && (run.verticalMode != kModeNone || run.horizontalMode != kModeNone) && HasSelectionState()) {
    // A list that cannot be made ends the run inside its step, which the
    // failure then takes back.
    try {
      if (run.reference == kReferenceGrid) {
        status = AlignToGrid(run);
      } else if (FixedRect reference{}; ReferenceRect(run, reference)) {
        std::vector<ListedObject> list = CollectAlignObjects(run.outsideStroke != 0);
        ApplyAlignment(run, reference, list);
      }
    } catch (const std::bad_alloc&) {
      status = kResultOutOfMemory;
    }
  }
  Host().EndObjectChanges();
  selection.ShowSelection();
  if (status == 0) {
    undo.SetUndoText(ToolString().FromResource(kStrUndoAlign).Text(), ToolString().FromResource(kStrRedoAlign).Text());
  }
  return undo.EndUndoGroup(status);
}

}  // namespace lm::align
