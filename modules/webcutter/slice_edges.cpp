#include "slice_edges.h"

#include <cstring>

#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_record.h"

namespace lm::webcutter {
namespace {

constexpr uint32_t kEdgeRoom = 100;
constexpr uint32_t kEdgeGrowth = 50;

// Header word: low 16 bits the count, high 16 bits the room.
MemBlock gVertical = nullptr;    // tops and bottoms
MemBlock gHorizontal = nullptr;  // lefts and rights

MemBlock& ListOf(Axis axis) { return axis == Axis::kX ? gHorizontal : gVertical; }

uint32_t Header(MemBlock list) {
  uint32_t header = 0;
  std::memcpy(&header, list, 4);
  return header;
}

Fixed* Values(MemBlock list) { return reinterpret_cast<Fixed*>(static_cast<uint8_t*>(list) + 4); }

MemBlock NewEdgeList() {
  MemBlock block = nullptr;
  if (Host().NewMemBlock(&block, 4 + 4 * kEdgeRoom) != 0 || block == nullptr) return nullptr;
  const uint32_t header = kEdgeRoom << 16;
  std::memcpy(block, &header, 4);
  return block;
}

void InsertEdgeValue(Fixed v, MemBlock& list) {
  uint32_t header = Header(list);
  uint32_t count = header & 0xFFFF, room = header >> 16;
  Fixed* values = Values(list);
  uint32_t at = 0;
  while (at < count && values[at] < v) ++at;
  if (at < count && values[at] == v) return;
  if (count == room) {
    MemBlock grown = list;
    if (Host().ResizeMemBlock(&grown, 4 * (room + kEdgeGrowth) + 4) != 0) return;
    list = grown;
    room += kEdgeGrowth;
    values = Values(list);
  }
  std::memmove(values + at + 1, values + at, 4 * (count - at));
  values[at] = v;
  header = (room << 16) | (count + 1);
  std::memcpy(list, &header, 4);
}

Fixed Distance(Fixed a, Fixed b) { return a > b ? a - b : b - a; }

}  // namespace

void FreeSliceEdgeLists() {
  for (MemBlock* list : {&gVertical, &gHorizontal}) {
    if (*list != nullptr) Host().FreeMemBlock(*list);
    *list = nullptr;
  }
}

void AddRectToEdgeLists(const FixedRect& rect) {
  if (gVertical == nullptr) gVertical = NewEdgeList();
  if (gHorizontal == nullptr) gHorizontal = NewEdgeList();
  if (gVertical == nullptr || gHorizontal == nullptr) return;
  InsertEdgeValue(rect.top, gVertical);
  InsertEdgeValue(rect.bottom, gVertical);
  InsertEdgeValue(rect.left, gHorizontal);
  InsertEdgeValue(rect.right, gHorizontal);
}

void RebuildSliceEdgeLists(bool withoutSelected) {
  FreeSliceEdgeLists();
  gVertical = NewEdgeList();
  gHorizontal = NewEdgeList();
  if (gVertical == nullptr || gHorizontal == nullptr) {
    FreeSliceEdgeLists();
    return;
  }
  if (FindSliceLayer(0, true) == 0) return;
  MemBlock slices = ListSlices(0, true, 0);
  for (uint32_t i = 0; i < SliceCount(slices); ++i) {
    const ObjectRef slice = SliceAt(slices, i);
    const SliceRecord* record = GetSliceRecord(slice, true);
    if (withoutSelected && record != nullptr && record->bytes[kFieldSelected] != 0) continue;
    FixedRect bounds{};
    if (Host().GetObjectBounds(slice, &bounds) == 0) AddRectToEdgeLists(bounds);
  }
  if (slices != nullptr) Host().FreeMemBlock(slices);
}

std::vector<Fixed> EdgeValues(Axis axis) {
  const MemBlock list = ListOf(axis);
  if (list == nullptr) return {};
  const Fixed* values = Values(list);
  return std::vector<Fixed>(values, values + (Header(list) & 0xFFFF));
}

bool SnapToEdgeList(Fixed& c, Axis axis) {
  bool snapped = false;
  const MemBlock list = ListOf(axis);
  const uint32_t count = list != nullptr ? Header(list) & 0xFFFF : 0;
  if (count > 0) {
    const Fixed* values = Values(list);
    Fixed lower = c - 2 * kSnapTolerance, upper = c + 2 * kSnapTolerance;
    bool exact = false;
    for (uint32_t i = 0; i < count; ++i) {
      if (values[i] < c) {
        lower = values[i];
        continue;
      }
      exact = values[i] == c;
      upper = values[i];
      break;
    }
    if (exact) {
      snapped = true;
    } else {
      const Fixed nearer = Distance(c, lower) <= Distance(upper, c) ? lower : upper;
      if (Distance(nearer, c) <= kSnapTolerance) {
        c = nearer;
        snapped = true;
      }
    }
  }
  if (!snapped) {
    // The host's grid and guides have their say when no slice edge is near.
    DocumentService& documents = *Services().document;
    const int32_t redraw = documents.SetRedrawEnabled(0);
    FixedPoint probe{c, c};
    Host().GetMousePosition(&probe, kHostSnapMode);
    documents.SetRedrawEnabled(redraw);
    const Fixed moved = axis == Axis::kX ? probe.h : probe.v;
    snapped = moved != c;
    c = moved;
  }
  c = SnapToPixel(c);
  return snapped;
}

void SnapPointToEdges(FixedPoint& point) {
  if (gVertical == nullptr || gHorizontal == nullptr) return;
  SnapToEdgeList(point.v, Axis::kY);
  SnapToEdgeList(point.h, Axis::kX);
}

SnappedAxes SnapMovedEdges(FixedPoint& point, std::vector<Fixed>& xEdges, std::vector<Fixed>& yEdges) {
  SnappedAxes result;
  const auto snapAxis = [](std::vector<Fixed>& edges, Axis axis, Fixed& coordinate) {
    bool any = false;
    Fixed best = 0;
    for (Fixed edge : edges) {
      Fixed tried = edge;
      if (!SnapToEdgeList(tried, axis)) continue;
      const Fixed shift = tried - edge;
      if (!any || Distance(shift, 0) < Distance(best, 0)) best = shift;
      any = true;
      if (shift == 0) break;
    }
    if (!any) return false;
    coordinate += best;
    for (Fixed& edge : edges) edge += best;
    return true;
  };
  result.x = snapAxis(xEdges, Axis::kX, point.h);
  result.y = snapAxis(yEdges, Axis::kY, point.v);
  return result;
}

void SnapMouseState(MouseState& state) {
  FixedPoint point{};
  Host().WindowToDocPoint(&state.point, &point);
  point = DocumentToSlicePoint(point, false);
  SnapPointToEdges(point);
  point = SliceToDocumentPoint(point, false);
  Host().DocToWindowPoint(&point, &state.point);
}

}  // namespace lm::webcutter
