#include "slice_selector.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "slice_commands.h"
#include "slice_creator.h"
#include "slice_edges.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_moves.h"
#include "slice_names.h"
#include "slice_objects.h"
#include "slice_record.h"
#include "slice_selection.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

namespace lm::webcutter {
namespace {

// The pointer must leave this square around the press before slices move.
constexpr Fixed kMoveThreshold = 0x30000;

// One stretch of the moving outline, in slice coordinates.
struct Segment {
  FixedPoint a, b;
};

// Adds an edge so that no stretch is drawn twice: in exclusive-or a shared
// edge of two adjacent slices would otherwise vanish.
void AddEdge(std::vector<Segment>& outline, FixedPoint a, FixedPoint b) {
  const bool horizontal = a.v == b.v;
  Fixed lo = horizontal ? std::min(a.h, b.h) : std::min(a.v, b.v);
  Fixed hi = horizontal ? std::max(a.h, b.h) : std::max(a.v, b.v);
  if (lo == hi) return;
  const Fixed line = horizontal ? a.v : a.h;
  for (Segment& s : outline) {
    const bool sameLine = horizontal ? (s.a.v == s.b.v && s.a.v == line && s.a.h != s.b.h)
                                     : (s.a.h == s.b.h && s.a.h == line && s.a.v != s.b.v);
    if (!sameLine) continue;
    Fixed& s0 = horizontal ? s.a.h : s.a.v;
    Fixed& s1 = horizontal ? s.b.h : s.b.v;
    const Fixed sLo = std::min(s0, s1), sHi = std::max(s0, s1);
    if (sLo <= lo && hi <= sHi) return;  // already drawn
    if (lo <= sLo && sHi <= hi) {
      s1 = s0;  // covered: emptied
    } else if (lo < sHi && sHi <= hi) {
      (s0 > s1 ? s0 : s1) = lo;  // the new edge runs on past its end
    } else if (lo <= sLo && sLo < hi) {
      (s0 < s1 ? s0 : s1) = hi;
    }
  }
  outline.push_back(horizontal ? Segment{{line, lo}, {line, hi}} : Segment{{lo, line}, {hi, line}});
}

std::vector<Segment> BuildMoveOutline(const std::vector<FixedRect>& rects) {
  std::vector<Segment> outline;
  for (const FixedRect& r : rects) {
    AddEdge(outline, {r.top, r.left}, {r.top, r.right});
    AddEdge(outline, {r.top, r.right}, {r.bottom, r.right});
    AddEdge(outline, {r.bottom, r.left}, {r.bottom, r.right});
    AddEdge(outline, {r.top, r.left}, {r.bottom, r.left});
  }
  return outline;
}

void DrawOutline(const std::vector<Segment>& outline, FixedPoint offset) {
  SetXorPen();
  DrawingContext().viewProcs->BeginViewDrawing();
  for (const Segment& s : outline) {
    if (s.a == s.b) continue;
    const FixedPoint a = SliceToDocumentPoint({s.a.v + offset.v, s.a.h + offset.h}, false);
    const FixedPoint b = SliceToDocumentPoint({s.b.v + offset.v, s.b.h + offset.h}, false);
    DrawingContext().drawPort->DrawLine(&a, &b);
  }
  DrawingContext().viewProcs->EndViewDrawing();
}

struct MoveTrack {
  FixedPoint anchor{};
  FixedPoint lastPoint{};
  FixedRect rect{};
  std::vector<Fixed> xEdges, yEdges;
  std::vector<Segment> outline;
  FixedPoint outlineOffset{};
  bool copying = false;
};

FixedRect EdgeBounds(const std::vector<Fixed>& x, const std::vector<Fixed>& y) {
  return FixedRect{*std::min_element(y.begin(), y.end()), *std::min_element(x.begin(), x.end()),
                   *std::max_element(y.begin(), y.end()), *std::max_element(x.begin(), x.end())};
}

void OffsetEdges(std::vector<Fixed>& edges, Fixed by) {
  for (Fixed& e : edges) e += by;
}

FixedPoint PixelPoint(FixedPoint p) { return FixedPoint{SnapToPixel(p.v), SnapToPixel(p.h)}; }

int32_t TrackMoveProc(MouseState*, const FixedPoint* pointer, void* data) {
  // The drag procedure's data is the move record TrackMove passed in.
  auto& track = *static_cast<MoveTrack*>(data);
  FixedPoint p = DocumentToSlicePoint(*pointer, true);
  const bool copyKey = Host().IsCopyKeyDown() != 0;
  if (copyKey != track.copying) {
    track.copying = copyKey;
    Host().SetStandardCursor(copyKey ? kCopyingCursor : kMovingCursor);
    RebuildSliceEdgeLists(!copyKey);
  }
  if (Host().IsConstrainKeyDown() != 0) {
    if (std::abs(p.h - track.anchor.h) > std::abs(p.v - track.anchor.v)) {
      p.v = track.anchor.v;
    } else {
      p.h = track.anchor.h;
    }
  }
  p = PixelPoint(p);
  OffsetEdges(track.xEdges, p.h - track.lastPoint.h);
  OffsetEdges(track.yEdges, p.v - track.lastPoint.v);
  if (std::abs(p.h - track.anchor.h) <= kMoveThreshold && std::abs(p.v - track.anchor.v) <= kMoveThreshold) {
    OffsetEdges(track.xEdges, track.anchor.h - p.h);
    OffsetEdges(track.yEdges, track.anchor.v - p.v);
    p = track.anchor;
  } else {
    SnapMovedEdges(p, track.xEdges, track.yEdges);
  }
  if (p != track.lastPoint) {
    DrawOutline(track.outline, track.outlineOffset);
    const Fixed dh = p.h - track.lastPoint.h, dv = p.v - track.lastPoint.v;
    track.outlineOffset = FixedPoint{track.outlineOffset.v + dv, track.outlineOffset.h + dh};
    track.rect = FixedRect{track.rect.top + dv, track.rect.left + dh, track.rect.bottom + dv, track.rect.right + dh};
    ShowPointInStatus(p, true);
    ShowRectInStatus(&track.rect, true);
    DrawOutline(track.outline, track.outlineOffset);
  }
  track.lastPoint = p;
  return 1;
}

// 1 when the pointer ended away from `start`; `copying` tells whether the
// copy key was down at the release.
int32_t TrackMove(const std::vector<FixedRect>& rects, FixedPoint start, FixedPoint& end, bool& copying) {
  MoveTrack track;
  track.outline = BuildMoveOutline(rects);
  track.copying = Host().IsCopyKeyDown() != 0;
  Host().SetStandardCursor(track.copying ? kCopyingCursor : kMovingCursor);
  FixedPoint p = PixelPoint(start);
  for (const FixedRect& r : rects) {
    track.xEdges.insert(track.xEdges.end(), {r.left, r.right});
    track.yEdges.insert(track.yEdges.end(), {r.top, r.bottom});
  }
  const FixedPoint unsnapped = p;
  SnapMovedEdges(p, track.xEdges, track.yEdges);
  // The outline starts where the snapped edges are.
  track.outlineOffset = FixedPoint{p.v - unsnapped.v, p.h - unsnapped.h};
  track.anchor = track.lastPoint = p;
  track.rect = EdgeBounds(track.xEdges, track.yEdges);
  MouseState state{};
  Host().GetMouseState(&state);
  SnapMouseState(state);
  DrawOutline(track.outline, track.outlineOffset);
  Host().TrackMouseDrag(&state, &TrackMoveProc, &track);
  ShowRectInStatus(nullptr, false);
  DrawOutline(track.outline, track.outlineOffset);
  end = track.lastPoint;
  copying = track.copying;
  Host().SetStandardCursor(kSelectorCursor);
  return end != start ? 1 : 0;
}

// 1 with the new rectangle in `rect` when the handle was dragged.
int32_t TrackResize(int32_t code, FixedPoint p, FixedRect& rect) {
  p = PixelPoint(p);
  SnapPointToEdges(p);
  RectTrackRecord track;
  track.keepVertical = code == 12 || code == 32 ? 1 : 0;
  track.keepHorizontal = code == 21 || code == 23 ? 1 : 0;
  switch (code) {
    case 11:
    case 12:
    case 21: track.anchor = {rect.bottom, rect.right}; break;
    case 13:
    case 23: track.anchor = {rect.top, rect.right}; break;
    case 31:
    case 32: track.anchor = {rect.bottom, rect.left}; break;
    case 33: track.anchor = {rect.top, rect.left}; break;
    default: track.anchor = p; break;
  }
  track.lastPoint = p;
  track.rect = rect;
  track.snap = 1;
  MouseState state{};
  Host().GetMouseState(&state);
  SnapMouseState(state);
  DrawingContext().viewProcs->BeginViewDrawing();
  SetXorPen();
  Host().TrackMouseDrag(&state, &TrackRectProc, &track);
  ShowRectInStatus(nullptr, false);
  const FixedRect& band = track.rect;
  int32_t changed = 0;
  if (track.bandShown) {
    SetXorPen();
    DrawSliceRect(band);
  }
  if (band.left != band.right && band.top != band.bottom && !(band == rect)) {
    rect = band;
    changed = 1;
  }
  DrawingContext().viewProcs->EndViewDrawing();
  return changed;
}

// Only a single selected slice is resized: with several selected a press
// on a handle moves them all.
int32_t HandleOfKeptSelection(FixedPoint p, MemBlock kept, ObjectRef* hit) {
  return SliceCount(kept) == 1 ? HitHandleOfList(p, kept, hit) : 0;
}

std::vector<FixedRect> RectsOf(const std::vector<ObjectRef>& slices) {
  std::vector<FixedRect> rects;
  for (ObjectRef slice : slices) rects.push_back(BoundsOf(slice));
  return rects;
}

std::vector<ObjectRef> SelectedOf(const std::vector<ObjectRef>& slices) {
  std::vector<ObjectRef> out;
  for (ObjectRef slice : slices) {
    if (IsSliceSelected(slice)) out.push_back(slice);
  }
  return out;
}

// The selection rectangle, or a click on empty space or with the add key.
void SelectByArea(FixedPoint p, const std::vector<ObjectRef>& slices, bool add) {
  FixedRect area{};
  const bool dragged = TrackRectangle(p, area, false, false) == 1;
  ObjectRef clicked = 0;
  for (ObjectRef slice : slices) {
    const FixedRect b = BoundsOf(slice);
    if (dragged) {
      const bool inside = area.top <= b.top && area.left <= b.left && area.bottom >= b.bottom && area.right >= b.right;
      if (inside) {
        SetSliceSelected(slice, add ? kToggle : kSelect);
      } else if (!add) {
        SetSliceSelected(slice, kDeselect);
      }
    } else {
      if (b.top <= p.v && p.v <= b.bottom && b.left <= p.h && p.h <= b.right) clicked = slice;
      if (!add) SetSliceSelected(slice, kDeselect);
    }
  }
  if (clicked != 0) SetSliceSelected(clicked, kSelect);
}

// The Selector's keys come through the host's tool-event hook.
const MessageTable kSelectorHook = MessageTable{}.On<TM_HOOK_KEY_DOWN>(&HandleSliceKey);

int32_t SelectorKeyHook(uint32_t code, void* data) { return kSelectorHook.Dispatch(code, data); }

}  // namespace

int32_t SelectorSetCursor(FixedPoint p, bool add, bool copy) {
  int32_t cursor = kSelectorCursor;
  uint32_t text = 0;
  char name[32] = {};
  MemBlock kept = GetKeptSliceSelection(true);
  SliceRecord* record = nullptr;
  if (kept != nullptr) {
    const int32_t handle = HandleOfKeptSelection(p, kept, nullptr);
    if (handle != 0) {
      cursor = ResizeCursorFor(handle);
      text = kMsgSelectorResize;
    } else {
      const bool many = SliceCount(kept) > 1;
      if (SliceAtPoint(p, nullptr, &record) != 0 && record != nullptr) {
        SliceName(*record, 0, name, sizeof name);
        if (record->bytes[kFieldSelected] != 0) {
          text = copy  ? (many ? kMsgSelectorCopyAll : kMsgSelectorCopyOne)
                 : add ? kMsgSelectorClickToRemove
                       : (many ? kMsgSelectorMoveAll : kMsgSelectorMoveOne);
        } else {
          text = add ? kMsgSelectorClickToAdd : kMsgSelectorClickToSelect;
        }
      } else {
        text = add ? kMsgSelectorAreaToAdd : kMsgSelectorClickToCancel;
      }
    }
  } else if (SliceAtPoint(p, nullptr, &record) != 0 && record != nullptr) {
    SliceName(*record, 0, name, sizeof name);
    text = copy ? kMsgSelectorCopyOne : kMsgSelectorClickToSelect;
  } else {
    text = kMsgSelectorStatus;
  }
  Host().SetStatusText(name, 2, 1);
  Host().SetStatusText(SlicerText(text), 1, 1);
  Host().SetStandardCursor(cursor);
  return 1;
}

int32_t SelectorMouseDown(const ToolMouseEvent& event) {
  const bool add = (event.modifiers & kEventAddKey) != 0;
  const FixedPoint p = DocumentToSlicePoint(event.point, true);
  if (FindSliceLayer(0, true) == 0) return 1;
  MemBlock list = ListSlices(0, true, 0);
  if (list == nullptr) return 1;
  const std::vector<ObjectRef> slices = SlicesOf(list);
  ObjectRef hit = 0;
  int32_t handle = 0;
  bool done = false;
  std::vector<ObjectRef> moving;
  if (AnySliceSelected(list)) {
    if (MemBlock kept = GetKeptSliceSelection(false)) handle = HandleOfKeptSelection(p, kept, &hit);
    if (handle == 0) {
      SliceRecord* record = nullptr;
      hit = SliceAtPoint(p, list, &record);
      if (hit != 0 && record != nullptr && record->bytes[kFieldSelected] != 0) {
        if (add) {
          SetSliceSelected(hit, kDeselect);
          done = true;
        } else {
          moving = SelectedOf(slices);
        }
      } else if (hit != 0 && record != nullptr) {
        if (!add) SyncSliceSelection(true);
        moving = {hit};
        SetSliceSelected(hit, kSelect);
        done = add;
      } else {
        hit = 0;
      }
    }
  } else {
    hit = SliceAtPoint(p, list, nullptr);
    if (hit != 0) {
      moving = {hit};
      SetSliceSelected(hit, kSelect);
    }
  }
  if (!done) {
    if (handle != 0) {
      RebuildSliceEdgeLists(false);
      FixedRect bounds = BoundsOf(hit);
      if (TrackResize(handle, p, bounds) == 1) {
        SetSliceRect(hit, bounds);
        DropKeptSliceSelection();
      }
    } else if (!moving.empty() && hit != 0) {
      RebuildSliceEdgeLists(Host().IsCopyKeyDown() == 0);
      FixedPoint end{};
      bool copying = false;
      if (TrackMove(RectsOf(moving), p, end, copying) == 1) {
        MemBlock movingList = MakeSliceList(moving);
        if (copying) {
          CopySlices(movingList, end.h - p.h, end.v - p.v);
        } else {
          MoveSlices(movingList, end.h - p.h, end.v - p.v);
        }
        if (movingList != nullptr) Host().FreeMemBlock(movingList);
        DropKeptSliceSelection();
      }
    } else {
      SelectByArea(p, slices, add);
    }
  }
  SyncSliceSelection(false);
  Host().FreeMemBlock(list);
  return 1;
}

int32_t SelectorHooks(bool install) {
  static bool installed = false;
  if (install) {
    RebuildSliceEdgeLists(false);
    if (!installed) installed = Host().InstallToolEventHook(Guarded<&SelectorKeyHook>) != 0;
  } else {
    DropKeptSliceSelection();
    if (installed) Host().RemoveToolEventHook(Guarded<&SelectorKeyHook>);
    installed = false;
  }
  return 1;
}

int32_t MoveSelectedSlices(Fixed dx, Fixed dy) {
  if (FindSliceLayer(0, true) == 0) return 0;
  MemBlock selected = CollectSelectedSlices();
  if (selected == nullptr) return 0;
  std::vector<Fixed> xEdges, yEdges;
  for (ObjectRef slice : SlicesOf(selected)) {
    const FixedRect r = BoundsOf(slice);
    xEdges.insert(xEdges.end(), {r.left + dx, r.right + dx});
    yEdges.insert(yEdges.end(), {r.top + dy, r.bottom + dy});
  }
  RebuildSliceEdgeLists(true);
  FixedPoint shift{dy, dx};
  SnapMovedEdges(shift, xEdges, yEdges);
  int32_t moved = 0;
  if (shift.h != 0 || shift.v != 0) moved = MoveSlices(selected, shift.h, shift.v);
  Host().FreeMemBlock(selected);
  return moved;
}

int32_t NudgeSlices(int32_t key, uint16_t modifiers) {
  const Fixed step = (modifiers & kEventCopyKey) != 0 ? 0xA0000 : 0x10000;
  const int32_t dx = key == kKeyNudgeLeft ? -1 : key == kKeyNudgeRight ? 1 : 0;
  const int32_t dy = key == kKeyNudgeUp ? -1 : key == kKeyNudgeDown ? 1 : 0;
  // With the add key neither the grid nor the guides pull the slices.
  GuideService* guides = Services().guide;
  const PageRef page = Services().page->GetCurrentPage();
  int32_t grid = 0, ruler = 0;
  const bool free = (modifiers & kEventAddKey) != 0 && guides != nullptr;
  if (free && guides->GetGridActive(page, &grid) == 0 && grid != 0) guides->SetGridActive(page, 0);
  if (free && guides->GetGuidesActive(page, &ruler) == 0 && ruler != 0) guides->SetGuidesActive(page, 0);
  int32_t moved = MoveSelectedSlices(dx * step, dy * step);
  // A single point that the snapping took back is tried once more, further.
  if (moved == 0 && step == 0x10000) moved = MoveSelectedSlices(dx * 0x40000, dy * 0x40000);
  if (free && grid != 0) guides->SetGridActive(page, 1);
  if (free && ruler != 0) guides->SetGuidesActive(page, 1);
  return moved;
}

int32_t HandleSliceKey(const ToolKeyRecord& event) {
  const int32_t key = event.command != 0 ? int32_t(event.command) : int32_t(event.key);
  const auto modifiers = uint16_t(event.modifiers);
  if ((modifiers & kEventCommandKey) != 0 && (key == 'A' || key == 'a')) {
    SelectAllSlices();
    return 0;
  }
  if (key == kKeyDeleteSlices) {
    DeleteSlice(nullptr, (modifiers & kEventAddKey) != 0);
    SyncSliceSelection(false);
    return 1;
  }
  if (key >= kKeyNudgeLeft && key <= kKeyNudgeDown) {
    NudgeSlices(key, modifiers);
    SyncSliceSelection(false);
    return 1;
  }
  return 0;
}
int32_t OpenSlicePropertiesAt(FixedPoint p, uint16_t) {
  const SliceMenuContext context = GetSliceMenuContext(p);
  if (context.clicked == 0 && context.selected.empty()) return 0;
  RunSliceCommand(kCmdProperties, context);
  return 1;
}

int32_t ShowSliceContextMenu(FixedPoint p) {
  const SliceMenuContext context = GetSliceMenuContext(p);
  PopUpMenuRecord menuRecord{};
  menuRecord.appInstance = ModuleHostGlobals->appInstance;
  menuRecord.name = "SlicerPopUpMenu";
  MenuHandle menu = Host().NewPopUpMenu(&menuRecord);
  if (menu == nullptr) return 0;
  bool built = true;
  for (const SliceMenuItem& entry : SliceMenuItems(context)) {
    CommandItemRecord record{};
    record.appInstance = ModuleHostGlobals->appInstance;
    record.text = entry.text.c_str();
    record.number = uint32_t(entry.command);
    record.one = 1;
    MenuHandle item = Host().NewCommandItem(&record);
    if (item == nullptr || Host().InsertItemIntoMenu(menu, item, 0) == 0) {
      built = false;
      break;
    }
    if (!entry.enabled) Host().DisableMenuItem(item);
  }
  int32_t command = 0;
  if (built) {
    const FixedPoint document = SliceToDocumentPoint(p, false);
    WindowPoint window{};
    Host().DocToWindowPoint(&document, &window);
    if (MenuHandle chosen = Host().PopUpMenuAt(menu, window, 0)) command = Host().GetMenuItemCommand(chosen);
  }
  Host().DisposeMenu(menu);
  if (command != 0) RunSliceCommand(command, context);
  return 1;
}

int32_t SelectAllSlices() {
  MemBlock list = ListSlices(0, true, 0);
  for (ObjectRef slice : SlicesOf(list)) SetSliceSelected(slice, kSelect);
  if (list != nullptr) Host().FreeMemBlock(list);
  SyncSliceSelection(false);
  return 1;
}

int32_t ResetSliceMarks(bool redraw) {
  MemBlock list = ListSlices(0, true, 0);
  for (ObjectRef slice : SlicesOf(list)) SetSliceSelected(slice, redraw ? kRedrawOnly : kDeselect);
  if (list != nullptr) Host().FreeMemBlock(list);
  return 1;
}

void ClearSliceSelection() {
  MemBlock slices = ListSlices(0, false, 0);
  for (uint32_t i = 0; i < SliceCount(slices); ++i) {
    if (SliceRecord* record = GetSliceRecord(SliceAt(slices, i), true)) record->bytes[kFieldSelected] = 0;
  }
  if (slices != nullptr) Host().FreeMemBlock(slices);
  DropKeptSliceSelection();
  ClearSliceStatus();
  ApplySliceSelection(nullptr);
}

void PublishSliceSelection() { SyncSliceSelection(false); }

}  // namespace lm::webcutter
