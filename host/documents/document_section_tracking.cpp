// GuideService's hit tests and drags of column sections for the section
// tool: what lies under the pointer on the current page (a section, one of
// its eight handles, a column edge), and the drags that follow the pointer
// until the release and then change the section as one undoable step.
#include <algorithm>
#include <cmath>

#include "document_ops.h"
#include "guide_store_objects.h"
#include "host/host.h"
#include "sdk/fixed.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"

namespace lm::host {
namespace {

// How near a handle or an edge the pointer must be, in points: a handle's
// half side on the screen.
Fixed TrackingReach() {
  const int32_t resolution = CurrentHost().globals().screenResolution;
  const double scale = resolution > 0 ? resolution / 72.0 : 1.0;
  return DoubleToFixed(kHandleHalfSize / scale);
}

const PageSections* CurrentSections(PageSections& kept, PageRef* pageOut) {
  PageService* pages = CurrentHost().services().page;
  const PageRef ref = pages != nullptr ? pages->GetCurrentPage() : kNoRef;
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return nullptr;
  if (pageOut) *pageOut = ref;
  const DrawingObject* object = StoreObject(*page, kSectionsObjectOwner);
  kept = object != nullptr ? SectionsOf(*object) : PageSections{};
  return &kept;
}

bool Near(Fixed a, Fixed b, Fixed reach) { return std::abs(int64_t(a) - int64_t(b)) <= reach; }

bool WithinRect(const FixedRect& rect, const FixedPoint& point, Fixed reach) {
  return point.v >= rect.top - reach && point.v <= rect.bottom + reach && point.h >= rect.left - reach &&
         point.h <= rect.right + reach;
}

// Where handle `handle` of `rect` lies.
FixedPoint HandlePoint(const FixedRect& rect, int32_t handle) {
  const Fixed middleV = rect.top + (rect.bottom - rect.top) / 2, middleH = rect.left + (rect.right - rect.left) / 2;
  switch (handle) {
    case kHandleTop: return {rect.top, middleH};
    case kHandleBottom: return {rect.bottom, middleH};
    case kHandleLeft: return {middleV, rect.left};
    case kHandleRight: return {middleV, rect.right};
    case kHandleTopLeft: return {rect.top, rect.left};
    case kHandleTopRight: return {rect.top, rect.right};
    case kHandleBottomLeft: return {rect.bottom, rect.left};
    default: return {rect.bottom, rect.right};
  }
}

// The section's starting edge along its columns, and a point's place there.
Fixed SectionStart(const PageSection& section) { return section.vertical ? section.rect.top : section.rect.left; }
Fixed SectionExtent(const PageSection& section) {
  return section.vertical ? section.rect.bottom - section.rect.top : section.rect.right - section.rect.left;
}
Fixed Along(const PageSection& section, const FixedPoint& point) { return section.vertical ? point.v : point.h; }

// The current page's sections under `point`, topmost first: `hits` is asked
// of each (its number from 1, the section, the pointer's reach) until it
// answers true, which sets `*hit`. Refused without a page or a point.
template <typename Hits>
int32_t FindTopmostSection(const FixedPoint* point, int32_t* hit, Hits&& hits) {
  if (hit) *hit = 0;
  PageSections kept;
  const PageSections* sections = CurrentSections(kept, nullptr);
  if (sections == nullptr || point == nullptr) return kResultRefused;
  const Fixed reach = TrackingReach();
  for (size_t i = sections->list.size(); i-- > 0;) {
    if (!hits(int32_t(i + 1), sections->list[i], reach)) continue;
    if (hit) *hit = 1;
    break;
  }
  return kResultOk;
}

int32_t FindSectionAtPoint(const FixedPoint* point, int32_t* hit, int32_t* index) {
  if (index) *index = 0;
  return FindTopmostSection(point, hit, [&](int32_t number, const PageSection& section, Fixed reach) {
    if (!WithinRect(section.rect, *point, reach)) return false;
    if (index) *index = number;
    return true;
  });
}

int32_t FindSectionHandleAtPoint(const FixedPoint* point, int32_t* hit, SectionHandleHit* found) {
  return FindTopmostSection(point, hit, [&](int32_t number, const PageSection& section, Fixed reach) {
    // The corners first: on a thin section they lie on the sides' middles.
    for (int32_t handle : {kHandleTopLeft, kHandleTopRight, kHandleBottomLeft, kHandleBottomRight, kHandleTop,
                           kHandleBottom, kHandleLeft, kHandleRight}) {
      const FixedPoint at = HandlePoint(section.rect, handle);
      if (!Near(at.v, point->v, reach) || !Near(at.h, point->h, reach)) continue;
      if (found) *found = SectionHandleHit{number, handle};
      return true;
    }
    return false;
  });
}

int32_t FindColumnEdgeAtPoint(const FixedPoint* point, int32_t* hit, ColumnEdgeHit* found) {
  return FindTopmostSection(point, hit, [&](int32_t number, const PageSection& section, Fixed reach) {
    if (!WithinRect(section.rect, *point, 0)) return false;
    const Fixed along = Along(section, *point) - SectionStart(section);
    for (size_t c = 0; c < section.columns.size(); ++c) {
      const SectionColumn& column = section.columns[c];
      for (int32_t end : {0, 1}) {
        if (!Near(end ? column.end : column.start, along, reach)) continue;
        if (found) *found = ColumnEdgeHit{number, int32_t(c + 1), end};
        return true;
      }
    }
    return false;
  });
}

// Follows the pointer to the release; `*moved` the last place it reached.
int32_t KeepLastPoint(MouseState*, const FixedPoint* pointer, void* data) {
  *static_cast<FixedPoint*>(data) = *pointer;
  return 1;
}
FixedPoint TrackToRelease(const FixedPoint& from) {
  FixedPoint last = from;
  MouseState state{};
  CurrentHost().procs().GetMouseState(&state);
  CurrentHost().procs().TrackMouseDrag(&state, &KeepLastPoint, &last);
  return last;
}
FixedPoint PointerNow() {
  FixedPoint now{};
  CurrentHost().procs().GetMousePosition(&now, 0);
  return now;
}

// Changes section `index` of `page` when `change` answers true.
template <typename Change>
int32_t ChangeTrackedSection(PageRef page, int32_t index, Change&& change) {
  return ChangeStoreRecord<PageSections>(page, kSectionsObjectOwner, &SectionsOf, &SetSections,
                                         [&](PageSections& sections) {
                                           if (index < 1 || size_t(index) > sections.list.size()) return false;
                                           return change(sections.list[size_t(index) - 1]);
                                         });
}

// Columns keep their share of the extent when it changes.
void ScaleColumnEdges(PageSection& section, Fixed oldExtent) {
  const Fixed newExtent = SectionExtent(section);
  if (oldExtent <= 0 || newExtent == oldExtent) return;
  const double ratio = double(newExtent) / double(oldExtent);
  for (SectionColumn& column : section.columns) {
    column.start = Fixed(std::lround(column.start * ratio));
    column.end = Fixed(std::lround(column.end * ratio));
  }
}

int32_t ResizeSection(PageRef page, const SectionHandleHit* handle) {
  if (handle == nullptr || handle->handle < kHandleTop || handle->handle > kHandleBottomRight) return kResultRefused;
  const FixedPoint to = TrackToRelease(PointerNow());
  return ChangeTrackedSection(page, handle->section, [&](PageSection& section) {
    const Fixed oldExtent = SectionExtent(section);
    FixedRect& rect = section.rect;
    const int32_t h = handle->handle;
    if (h == kHandleTop || h == kHandleTopLeft || h == kHandleTopRight) rect.top = to.v;
    if (h == kHandleBottom || h == kHandleBottomLeft || h == kHandleBottomRight) rect.bottom = to.v;
    if (h == kHandleLeft || h == kHandleTopLeft || h == kHandleBottomLeft) rect.left = to.h;
    if (h == kHandleRight || h == kHandleTopRight || h == kHandleBottomRight) rect.right = to.h;
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    ScaleColumnEdges(section, oldExtent);
    return true;
  });
}

int32_t MoveColumnEdge(PageRef page, const ColumnEdgeHit* edge) {
  if (edge == nullptr) return kResultRefused;
  const FixedPoint to = TrackToRelease(PointerNow());
  return ChangeTrackedSection(page, edge->section, [&](PageSection& section) {
    std::vector<SectionColumn>& columns = section.columns;
    if (edge->column < 1 || size_t(edge->column) > columns.size()) return false;
    const size_t c = size_t(edge->column) - 1;
    // An edge stays between its neighbours: the column keeps its order.
    const Fixed low = edge->end ? columns[c].start : (c > 0 ? columns[c - 1].end : 0);
    const Fixed high =
        edge->end ? (c + 1 < columns.size() ? columns[c + 1].start : SectionExtent(section)) : columns[c].end;
    const Fixed place = std::clamp(Along(section, to) - SectionStart(section), low, high);
    (edge->end ? columns[c].end : columns[c].start) = place;
    return true;
  });
}

int32_t DragSection(PageRef page, int32_t index) {
  const FixedPoint from = PointerNow();
  const FixedPoint to = TrackToRelease(from);
  const Fixed dv = to.v - from.v, dh = to.h - from.h;
  return ChangeTrackedSection(page, index, [&](PageSection& section) {
    section.rect = {section.rect.top + dv, section.rect.left + dh, section.rect.bottom + dv, section.rect.right + dh};
    return true;
  });
}

}  // namespace

void FillSectionToolOperations(GuideService& table) {
  table.FindSectionAtPoint = &FindSectionAtPoint;
  table.FindSectionHandleAtPoint = &FindSectionHandleAtPoint;
  table.FindColumnEdgeAtPoint = &FindColumnEdgeAtPoint;
  table.ResizeSection = &ResizeSection;
  table.MoveColumnEdge = &MoveColumnEdge;
  table.DragSection = &DragSection;
}

}  // namespace lm::host
