#include "place_items.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "clipart/clipart_volume.h"
#include "macro_object_data.h"
#include "macro_paths.h"
#include "macro_sets.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "palettekit/drag_start.h"
#include "platform/cursors.h"
#include "platform/windows.h"
#include "sdk/draw_port.h"
#include "sdk/place_object.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"
#include "unlink_instances.h"

namespace lm::macros {
namespace {

// How a macro is placed: a linked instance, plain copies of an application
// macro, plain copies of a document macro.
enum PlaceKind : int32_t { kLinked = 0, kAppCopies = 1, kDocumentCopies = 2 };
// The system's refusing cursor and the host's drop cursor.
constexpr uintptr_t kNoDropCursor = 32648;
constexpr uintptr_t kDropCursor = 666;

MacroRecord InfoOf(const MacroEntry& entry, bool application) {
  MacroRecord record{};
  (application ? Host().GetAppMacroInfo : Host().GetMacroInfo)(entry, &record);
  return record;
}

void SetInstanceFrame(ObjectRef object, const FixedRect& frame) {
  MacroObjectData data{};
  Services().object->ReadObjectData(object, &data, sizeof data);
  data.frame = frame;
  Host().SetObjectData(object, &data, sizeof data);
}

void PositionNewMacroObject(ObjectRef object, int32_t kind, bool dragged, FixedPoint point, const MacroEntry& entry) {
  HostProcs& host = Host();
  FixedRect rect{};
  if (!dragged) {
    const MacroRecord record = InfoOf(entry, kind == kAppCopies);
    rect = record.pictureFrame;
    if (record.anchorAtPoint == 1) host.OffsetFixedRect(&rect, -rect.left, -rect.top);
    host.OffsetFixedRect(&rect, point.h, point.v);
    if (kind == kLinked) {
      SetInstanceFrame(object, rect);
      host.SetObjectFrame(object, &rect);
    } else {
      Services().object->SetObjectRect(object, &rect);
    }
    return;
  }
  // While the user drags, the object is one being placed.
  const int32_t was = host.GetObjectKind(object);
  host.SetObjectKind(object, kPlacingInstanceKind);
  FixedPoint start = point;
  TrackPlacementRect(&start, &rect, 0);
  host.SetObjectFrame(object, &rect);
  if (kind != kLinked) Services().object->SetObjectRect(object, &rect);
  host.RecalcObjectBounds(object, 1);
  host.SetObjectKind(object, was);
}

// Places `object` as made; a refused object is disposed of. The object or -1.
ObjectRef Added(ObjectRef object) {
  if (AddPlacedObject(object) == 0) return object;
  Host().DisposeObject(object);
  return kNoObject;
}

ObjectRef PlacePlainCopies(int32_t kind, bool dragged, FixedPoint point, const MacroEntry& entry) {
  HostProcs& host = Host();
  const bool application = kind == kAppCopies;
  (application ? host.LockAppMacroPicture : host.LockMacroPicture)(entry);
  const void* picture = (application ? host.GetAppMacroPicture : host.GetMacroPicture)(entry);
  const ObjectRef object = picture != nullptr ? host.UnflattenObject(picture, nullptr) : kNoObject;
  (application ? host.UnlockAppMacroPicture : host.UnlockMacroPicture)(entry);
  if (object == kNoObject) return kNoObject;
  PositionNewMacroObject(object, kind, dragged, point, entry);
  host.RecalcObjectBounds(object, 1);
  const ObjectRef placed = Added(object);
  if (placed != kNoObject) ReattachCurveTexts(placed);
  return placed;
}

// The application macro copied into the document's set, and listed in its
// grid when that is the one shown. False when the copy failed.
bool CopyToDocumentSet(PaletteGlobals& globals, const MacroRecord& record, const MacroEntry& entry) {
  HostProcs& host = Host();
  host.LockAppMacroPicture(entry);
  const bool added = host.AddMacro(&record, host.GetAppMacroPicture(entry), host.GetAppMacroPictureSize(entry)) != 0;
  host.UnlockAppMacroPicture(entry);
  if (!added) return false;
  const uint8_t shown = globals.currentSet;
  globals.currentSet = kDocumentSet;
  AppendToCurrentSet(shown == kDocumentSet ? globals.documentPage : nullptr, entry);
  globals.currentSet = shown;
  return true;
}

ObjectRef PlaceLinkedInstance(PaletteGlobals& globals, ObjectRef object, bool dragged, FixedPoint point,
                              const MacroEntry& entry) {
  HostProcs& host = Host();
  if (host.MakeObjectOfKind(kMacroObjectKind, object) != 0) {
    host.DisposeObject(object);
    return kNoObject;
  }
  host.SetObjectField(object, int32_t(kMacrosOwner), kOwnerField);
  MacroObjectData data{};
  data.version = kInstanceVersion;
  data.macro = entry;
  host.SetObjectData(object, &data, sizeof data);
  PositionNewMacroObject(object, kLinked, dragged, point, entry);
  globals.measuringMacro = 1;
  host.RecalcObjectBounds(object, 1);
  globals.measuringMacro = 0;
  if (Added(object) == kNoObject) return kNoObject;
  char name[kMacroNameSize] = {};
  if (host.GetMacroName(entry, name) == 0 && name[0] != '\0') host.SetObjectName(object, name);
  return object;
}

void DrawOutline(DrawPortProcs& port, const FixedRect& r) {
  if (r.bottom <= r.top || r.right <= r.left) return;
  const FixedPoint corners[5] = {
      {r.top, r.left}, {r.top, r.right}, {r.bottom, r.right}, {r.bottom, r.left}, {r.top, r.left}};
  port.DrawPolygon(kVerbFrame, corners, 5);
}

void PreparePen(DrawPortProcs& port) {
  port.ResetPen();
  port.SetPenSize(IntToFixed(1), IntToFixed(1));
  port.SetPenMode(kPenXor);
}

FixedRect Spanning(FixedPoint anchor, FixedPoint p, bool fromCentre) {
  if (fromCentre) {
    const Fixed dv = p.v > anchor.v ? p.v - anchor.v : anchor.v - p.v;
    const Fixed dh = p.h > anchor.h ? p.h - anchor.h : anchor.h - p.h;
    return FixedRect{anchor.v - dv, anchor.h - dh, anchor.v + dv, anchor.h + dh};
  }
  return FixedRect{std::min(anchor.v, p.v), std::min(anchor.h, p.h), std::max(anchor.v, p.v), std::max(anchor.h, p.h)};
}

// Where an imported item goes, in window points: the rectangle the user
// drags from the click, or the click's point alone.
Rect16 PlacementArea(FixedPoint point) {
  HostProcs& host = Host();
  WindowPoint click{};
  host.DocToWindowPoint(&point, &click);
  if (palettekit::WaitForDragStart() == 0) return Rect16{click.v, click.h, 0, 0};
  FixedPoint start = point;
  FixedRect dragged{};
  TrackPlacementRect(&start, &dragged, 0);
  return WindowAreaOf(dragged);
}

// An imported group of one object is that object.
ObjectRef Unwrapped(ObjectRef object) {
  HostProcs& host = Host();
  if (host.GetObjectKind(object) != kObjectGroup || host.CountMemberObjects(object) != 1) return object;
  const ObjectRef member = host.GetMemberObject(object, 0);
  if (member == kNoObject || host.RemoveGroupMember(object, member) != 0) return object;
  host.DisposeObject(object);
  return member;
}

}  // namespace

ObjectRef ImportAndPlace(const char* path, Rect16 area) {
  ObjectRef object = kNoObject;
  QueryFileRecord(path, &area, &object);
  if (object == kNoObject) return kNoObject;
  object = Unwrapped(object);
  Host().RecalcObjectBounds(object, 1);
  return Added(object);
}

Rect16 WindowAreaOf(const FixedRect& rect) {
  HostProcs& host = Host();
  const FixedPoint topLeft{rect.top, rect.left}, bottomRight{rect.bottom, rect.right};
  WindowPoint from{}, to{};
  host.DocToWindowPoint(&topLeft, &from);
  host.DocToWindowPoint(&bottomRight, &to);
  Rect16 area{from.v, from.h, to.v, to.h};
  if (IsPointRect(area) != 0) area = Rect16{from.v, from.h, 0, 0};
  return area;
}

ObjectRef PlacePickedClipArt(FixedPoint point) {
  PaletteGlobals* globals = ModuleGlobals();
  const SetList* list = GetLibrarySetList();
  if (globals == nullptr || list == nullptr || list->entries == nullptr || list->count <= 0) return kNoObject;
  if (globals->pickedItem < 0 || globals->pickedItem >= list->count) return kNoObject;
  // A list marked stale waits for its refresh.
  if (globals->volumeStale != 0 || ReopenVolume() == 0) return kNoObject;
  const uint32_t position = static_cast<const uint32_t*>(list->entries)[globals->pickedItem];
  const Rect16 area = PlacementArea(point);
  char name[256] = {};
  const int32_t read = ReadRecordName(nullptr, position, name, sizeof name);
  CloseVolumeFiles();
  if (read != 0) return kNoObject;
  // The grids fetch no previews while the item's file is read.
  globals->queuePaused = 1;
  ObjectRef object = kNoObject;
  int32_t usedJpeg = 0;
  if (LocateClipArtFile(name, &usedJpeg) != 0) {
    ColonsToBackslashes(name);
    StripFirstFolder(name);
    char path[512];
    std::snprintf(path, sizeof path, "%s%s", globals->volumeFolder, name);
    const size_t length = std::strlen(path);
    if (usedJpeg != 0 && length >= 3) std::memcpy(path + length - 3, "JPG", 3);
    object = ImportAndPlace(path, area);
  } else {
    CloseVolumeFiles();
  }
  globals->queuePaused = 0;
  return object;
}

ObjectRef PlacePickedLibraryItem(FixedPoint point) {
  PaletteGlobals* globals = ModuleGlobals();
  const SetList* list = GetLibrarySetList();
  if (globals == nullptr || list == nullptr || list->entries == nullptr || list->count <= 0) return kNoObject;
  if (globals->pickedItem < 0 || globals->pickedItem >= list->count) return kNoObject;
  char path[kLibraryPathSize];
  LibraryFilePath(static_cast<MemBlock>(list->entries), globals->pickedItem, path);
  const Rect16 area = PlacementArea(point);
  if (PathExists(path) == 0) {
    Host().ShowErrorAlert(-1, ToolString("place document "), ToolString("path not found."));
    return kNoObject;
  }
  return ImportAndPlace(path, area);
}

ObjectRef PlacePickedMacro(FixedPoint point) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || IsNoEntry(globals->pickedMacro)) return kNoObject;
  const MacroEntry entry = globals->pickedMacro;
  const bool dragged = palettekit::WaitForDragStart() != 0;
  HostProcs& host = Host();
  int32_t kind = kLinked;
  if (host.GetMacroPicture(entry) != nullptr) {
    kind = InfoOf(entry, false).unlinkOnCreate != 0 ? kDocumentCopies : kLinked;
  } else {
    MacroRecord record{};
    if (host.GetAppMacroInfo(entry, &record) != 0) return kNoObject;
    if (record.unlinkOnCreate != 0) {
      kind = kAppCopies;
    } else if (!CopyToDocumentSet(*globals, record, entry)) {
      return kNoObject;
    }
  }
  ObjectRef object = kind == kLinked ? host.NewObject() : kNoObject;
  // Without a new object the document's copy is placed as plain objects.
  if (object == kNoObject) return PlacePlainCopies(kind == kLinked ? kDocumentCopies : kind, dragged, point, entry);
  return PlaceLinkedInstance(*globals, object, dragged, point, entry);
}

void TrackPlacementRect(FixedPoint* start, FixedRect* out, int16_t fromCentre) {
  HostProcs& host = Host();
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  ViewProcs& views = *ModuleHostGlobals->hostContext->viewProcs;
  views.BeginViewDrawing();
  PreparePen(port);
  FixedPoint last = *start;
  FixedRect shown{start->v, start->h, start->v, start->h};
  host.ShowDragFeedback(start, start);
  host.BeginPlainTracking();
  FixedPoint anchor = *start;
  host.GetDragStartPosition(&anchor);
  auto follow = [&] {
    FixedPoint p{};
    host.GetMousePosition(&p, 0);
    host.GetMousePosition(&p, kMouseGivenPoint | kMouseSnapGrid | kMouseSnapGuides);
    if (p.v == last.v && p.h == last.h) return;
    const FixedRect next = Spanning(anchor, p, fromCentre != 0);
    DrawOutline(port, shown);  // the XOR pen takes the old outline away
    host.HideDragFeedback();
    PreparePen(port);
    DrawOutline(port, next);
    const FixedPoint from{next.top, next.left}, to{next.bottom, next.right};
    host.ShowDragFeedback(&from, &to);
    shown = next;
    last = p;
  };
  while (host.IsMouseButtonDown() != 0) follow();
  // Where the button was let go counts too.
  follow();
  host.EndPlainTracking();
  *out = shown;
  host.EndDragFeedback();
  views.EndViewDrawing();
}

int32_t AddPlacedObject(ObjectRef object) {
  PlaceObjectRecord record{uint32_t(object), {0, 0, 0}, 1};
  Host().SendHostMessage(TM_PLACE_OBJECT, &record);
  if (record.object == uint32_t(-1)) return -1;
  SelectionService& lists = *Services().selection;
  ObjectList* list = lists.NewObjectList();
  if (list == nullptr) return kOutOfMemory;
  lists.AddToSelectionList(list, object);
  Host().SaveUndoState(kUndoStateObjectMade, list);
  lists.DisposeObjectList(list);
  Host().InvalidateObject(object, 1);
  return 0;
}

void SelectPlacedObject(ObjectRef object) {
  ObjectPosition position{};
  if (Services().page->FindObjectLayer(0, object, &position) != 0)
    Services().selection->SelectObject(object, &position, 1, 0);
}

uint8_t IsOverDrawingArea(Point16 mouse) {
  if (Host().IsScreenPointOverDocument(mouse.h, mouse.v, 0) == 0) return 0;
  PageService& pages = *Services().page;
  return pages.GetLayerLocked(pages.GetCurrentLayer()) == 0 ? 1 : 0;
}

void DragPickedMacro(PanelWindow palette) {
  HostProcs& host = Host();
  platform::HCURSOR refusing = platform::LoadCursorA(nullptr, reinterpret_cast<platform::LPCSTR>(kNoDropCursor));
  platform::HCURSOR drop =
      platform::LoadCursorA(ModuleHostGlobals->appInstance, reinterpret_cast<platform::LPCSTR>(kDropCursor));
  platform::HWND captured = platform::GetCapture();
  platform::SetCapture(palette);
  platform::HCURSOR previous = platform::SetCursor(drop);
  bool over = true;
  Point16 at{};
  while (host.IsMouseButtonDown() != 0) {
    host.GetMousePoint(&at);
    const bool now = IsOverDrawingArea(at) != 0;
    if (now != over) platform::SetCursor(now ? drop : refusing);
    over = now;
  }
  host.GetMousePoint(&at);
  over = IsOverDrawingArea(at) != 0;
  ObjectRef object = kNoObject;
  if (over) {
    platform::POINT client{at.h, at.v};
    const WindowPoint window{int16_t(client.y), int16_t(client.x)};
    FixedPoint point{};
    host.WindowToDocPoint(&window, &point);
    UndoService& undo = *Services().undo;
    const bool grouped = undo.BeginUndoGroup() == 0;
    undo.SetUndoText("Undo Create Macro Object", "Redo Create Macro Object");
    object = PlacePickedMacro(point);
    if (grouped) undo.EndUndoGroup(object == kNoObject ? 1 : 0);
  }
  platform::SetCursor(previous);
  if (captured != nullptr) {
    platform::SetCapture(captured);
  } else {
    platform::ReleaseCapture();
  }
  if (object != kNoObject) {
    host.BeginObjectChanges();
    SelectPlacedObject(object);
  }
}

uint8_t IsPointRect(const Rect16& rect) { return rect.bottom - rect.top <= 0 || rect.right - rect.left <= 0 ? 1 : 0; }

int16_t FindLibraryItemByName(char* text, int16_t start) {
  const SetList* list = GetLibrarySetList();
  if (list == nullptr || list->entries == nullptr) return 0;
  return FindNameWithPrefix(
      text, start, list->count,
      [](int32_t index, char* name, size_t size, const void* entries) {
        CopyFixedName(name, size, LibraryFileName(static_cast<MemBlock>(const_cast<void*>(entries)), index));
      },
      list->entries);
}

void StripFirstFolder(char* path) {
  char* slash = std::strchr(path, '\\');
  if (slash != nullptr) std::memmove(path, slash + 1, std::strlen(slash + 1) + 1);
}

}  // namespace lm::macros
