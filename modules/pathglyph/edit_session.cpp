#include "edit_session.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "chain_selection.h"
#include "composition.h"
#include "curve_text_flow.h"
#include "curve_text_layout.h"
#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_undo.h"
#include "edit_hook.h"
#include "edit_undo.h"
#include "kept_lists.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "tool_state.h"
#include "turned_point.h"

namespace lm::pathglyph {
namespace {

std::optional<CurveTextEditSession> gSession;
// The object a new text runs along while it has no object of its own.
ObjectRef gNewTextPath = -1;
Listener* gIdleListener = nullptr;

FixedPoint Offset(FixedPoint p, FixedPoint by) { return FixedPoint{p.v + by.v, p.h + by.h}; }

int32_t IdleHandler(ProcRecord*, int32_t, uint32_t, void*) {
  CaretBlink();
  return 0;
}

// Inverts the quadrilateral on the view: drawn twice it leaves the view as it was.
void InvertQuad(const FixedPoint (&quad)[4]) {
  platform::POINT points[5];
  for (int i = 0; i < 4; ++i) {
    WindowPoint window{};
    Host().DocToWindowPoint(&quad[i], &window);
    points[i] = platform::POINT{window.h, window.v};
  }
  points[4] = points[0];
  platform::HRGN region = platform::CreatePolygonRgn(points, 5, platform::WINDING);
  if (region == nullptr) return;
  platform::HDC dc = platform::GetDC(nullptr);
  platform::InvertRgn(dc, region);
  platform::ReleaseDC(nullptr, dc);
  platform::DeleteObject(region);
}

// The four corners of the character's box, turned with it, on the page.
void CharQuad(CurveTextRecord* record, const CurveTextChar& entry, FixedPoint (&quad)[4]) {
  const FixedPoint origin = record->refOrigin;
  const FixedRect& box = entry.encBox;
  const FixedPoint corners[4] = {
      {box.bottom, box.left}, {box.top, box.left}, {box.top, box.right}, {box.bottom, box.right}};
  for (int i = 0; i < 4; ++i) {
    FixedPoint p = corners[i];
    if ((record->flags & kFlagVertical) == 0) p = TurnedAbout(p, entry.center, entry.angle);
    quad[i] = Offset(p, origin);
  }
}

void InvertChars(int32_t from, int32_t to) { InvertCharsOf(WorkingRecord(), from, to); }

// The style the closing blank and new characters get when nothing says more.
int32_t InternTypingStyle(CurveTextRecord** working) {
  CurveTextStyleElement element{};
  element.nextDeletedStyle = -1;
  if ((*working)->numOfCharacters > 0) {
    element = *CurveTextStyleAt(*working, CharTable(*working)[(*working)->numOfCharacters - 1].styleIndex);
  } else if ((*working)->charArrayOffset > 0) {
    element = StyleTable(*working)[0];
  } else {
    Host().GetDefaultTextStyle(&element.style);
  }
  element.stCount = 0;
  return InternCurveTextStyle(working, element);
}

bool AppendClosingBlank(CurveTextRecord** working) {
  const int32_t style = InternTypingStyle(working);
  if (style < 0) return false;
  CurveTextChar blank{};
  blank.styleIndex = int16_t(style);
  blank.txt[0] = ' ';
  blank.count = 1;
  return AppendCurveTextChar(working, blank);
}

// The working copy of the object's record, with its closing blank, laid
// out on the path; false when it cannot be had.
bool MakeWorkingCopy(ObjectRef object, ObjectRef path) {
  CurveTextToolState* state = ToolState();
  const uint32_t size = Host().GetPluginObjectDataSize(object);
  const void* data = Host().GetObjectRecord(object);
  if (state == nullptr || data == nullptr) return false;
  auto* copy = static_cast<CurveTextRecord*>(Host().AllocMemBlock(size, kMemFlagsZeroedTracked));
  if (copy == nullptr) return false;
  std::memcpy(copy, data, size);
  FreeWorkingRecord();
  WorkingRecord() = copy;
  state->workingHeld = 1;
  state->path = path;
  state->edited = object;
  state->text = -1;
  if (!AnchorFromOffset(copy, path) || !AppendClosingBlank(&WorkingRecord())) return false;
  return true;
}

// A new empty text on the path, anchored where the click was.
bool MakeNewText(ObjectRef path, FixedPoint click) {
  CurveTextToolState* state = ToolState();
  CurveTextRecord* record = NewCurveTextRecord();
  if (state == nullptr || record == nullptr) return false;
  FreeWorkingRecord();
  WorkingRecord() = record;
  state->workingHeld = 1;
  std::memcpy(reinterpret_cast<std::byte*>(record) + 4, state->settings, sizeof state->settings);
  PrepareBindingRecord(record, PathStrokeWidth(path));
  if (MemBlock points = PathPointsOf(path)) {
    Fixed along = 0, length = 0;
    Host().FindPathSegmentAt(PointBlockPoints(points), PointBlockCount(points), &click, nullptr, &along, &length);
    record->offsetAlongPath = along;
    Host().FreeMemBlock(points);
  }
  state->pointIndex = 0;
  state->path = path;
  state->edited = -1;
  gNewTextPath = path;
  return AnchorFromOffset(record, path) && AppendClosingBlank(&WorkingRecord());
}

void StopListening() {
  if (gIdleListener == nullptr) return;
  Host().StopListeningForMessage(TM_NOTIFY_IDLE, gIdleListener);
  Host().DisposeProcRecord(gIdleListener);
  gIdleListener = nullptr;
}

// Takes back a start that cannot go on.
void EndEditingCleanup() {
  ReleaseKeptLists();
  Host().RemoveToolEventHook(Guarded<&EditHook>);
  StopListening();
  gSession.reset();
  FreeWorkingRecord();
  FreePathCopy();
  gNewTextPath = -1;
  if (CurveTextToolState* state = ToolState()) state->edited = -1;
}

// The working copy goes into the object; its references move with it.
bool StoreWorkingCopy(ObjectRef object) {
  CurveTextRecord* working = WorkingRecord();
  auto* old = static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
  if (working == nullptr || old == nullptr) return false;
  // The object's own references go only once its new record holds its own.
  const uint32_t oldSize = Host().GetPluginObjectDataSize(object);
  std::vector<std::byte> previous(reinterpret_cast<std::byte*>(old), reinterpret_cast<std::byte*>(old) + oldSize);
  if (Host().SetObjectData(object, working, Host().GetBlockSize(working)) != 0) return false;
  auto* stored = static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
  WalkStyleReferences(stored, kWalkTake);
  WalkStyleReferences(reinterpret_cast<CurveTextRecord*>(previous.data()), kWalkRelease);
  FixedRect frame = stored->objRect;
  Host().SetObjectFrame(object, &frame);
  Host().RecalcObjectBounds(object, 1);
  Host().InvalidateObject(object, 1);
  return true;
}

}  // namespace

void InvertCharsOf(CurveTextRecord* record, int32_t from, int32_t to) {
  if (record == nullptr) return;
  for (int32_t i = std::max(from, 0); i < std::min(to, int32_t(record->numOfCharacters)); ++i) {
    const CurveTextChar& entry = CharTable(record)[i];
    if (entry.angle == kNotPlaced) continue;
    FixedPoint quad[4];
    CharQuad(record, entry, quad);
    InvertQuad(quad);
  }
}

CurveTextEditSession* EditSession() { return gSession ? &*gSession : nullptr; }

ObjectRef EditedObject() {
  const CurveTextToolState* state = ToolState();
  return gSession && state != nullptr ? state->edited : -1;
}

bool IsBeingEdited(ObjectRef object) { return object != -1 && object == EditedObject() && WorkingRecord() != nullptr; }

int32_t RealCharCount() {
  const CurveTextRecord* working = WorkingRecord();
  return working != nullptr && working->numOfCharacters > 0 ? working->numOfCharacters - 1 : 0;
}

bool StartEditing(ObjectRef object, Fixed v, Fixed h) {
  CurveTextToolState* state = ToolState();
  if (gSession || state == nullptr || object == -1) return false;
  if (Host().InstallToolEventHook(Guarded<&EditHook>) == 0) return false;
  gSession.emplace();
  CurveTextEditSession& session = *gSession;
  session.caretPhase = 1;
  session.selEnd = -1;
  session.typingStyle = -1;
  ObjectRef text = -1, path = -1;
  if (IsCurveTextObject(object)) {
    text = object;
    path = PathOfCurveText(object);
  } else if (CurveTextOfPath(object) != -1) {
    text = CurveTextOfPath(object);
    path = object;
  }
  const FixedPoint click{v, h};
  bool made = false;
  if (text != -1) {
    made = path != -1 && MakeWorkingCopy(text, path);
  } else if (IsUsablePath(object)) {
    made = MakeNewText(object, click);
  }
  if (!made) {
    EndEditingCleanup();
    return false;
  }
  KeepAllForEdit(WorkingRecord());
  RelayWorkingCopy(0, true);
  PlaceCaret(CaretIndexAt(click), false);
  state->caretTick = int32_t(Host().GetTickCount());
  ObjectPosition place{};
  if (text != -1 && Services().page->GetObjectPosition(text, &place) == 0) {
    std::memcpy(session.place, &place, sizeof place);
  }
  session.growMargin = DoubleToFixed(16.0);
  gIdleListener = Host().NewListenerWithHandler(Guarded<&IdleHandler>, 0);
  if (gIdleListener != nullptr && Host().ListenForMessage(TM_NOTIFY_IDLE, gIdleListener) == 0) {
    Host().DisposeProcRecord(gIdleListener);
    gIdleListener = nullptr;
  }
  return true;
}

void EndEditSession(bool keepEmpty, bool hideHighlight, bool makeEmptyText) {
  CurveTextToolState* state = ToolState();
  if (!gSession || state == nullptr) return;
  if (hideHighlight) ToggleSelectionHighlight(false);
  HideChainHighlight();
  ForgetComposition();
  gSession->composing = 0;
  CurveTextRecord*& working = WorkingRecord();
  const ObjectRef object = state->edited;
  if (working != nullptr && working->numOfCharacters > 0) working->numOfCharacters -= 1;  // the closing blank
  Host().BeginObjectChanges();
  if (object != -1 && working != nullptr) {
    const bool chained = (working->flags & kFlagChained) != 0;
    if (working->numOfCharacters > 0 || keepEmpty || chained) {
      // The edit's own undo records stand for what the edit changed.
      UnrecordedChanges unrecorded;
      if (StoreWorkingCopy(object)) {
        state->edited = -1;
        FreeWorkingRecord();
        FreePathCopy();
        RelayoutObject(object);
      }
    } else {
      {
        UnrecordedChanges unrecorded;
        StoreWorkingCopy(object);
      }
      state->edited = -1;
      // The emptied object leaves the drawing; its undo keeps it until the
      // history lets it go.
      if (!PostDeleteEmptyUndo(object)) {
        if (const AttachmentRef binding = FindCurveTextAttachment(object); binding != -1)
          Host().DisposeAttachment(binding);
        Host().DisposeObject(object);
      }
    }
  } else if (working != nullptr && (working->numOfCharacters > 0 || makeEmptyText) && gNewTextPath != -1) {
    state->text = -1;
    MakeCurveTextObject(gNewTextPath);
  }
  Host().EndObjectChanges();
  EndEditingCleanup();
}

void PlaceCaret(int32_t index, bool hideFirst) {
  CurveTextRecord* working = WorkingRecord();
  if (!gSession || working == nullptr || index < 0 || index >= working->numOfCharacters) return;
  const CurveTextChar& entry = CharTable(working)[index];
  if (entry.angle == kNotPlaced) return;
  if (hideFirst) ToggleSelectionHighlight(false);
  const Fixed v = entry.theLoc.v, h = entry.theLoc.h;
  const Fixed pixel = kFixedOne;
  const FixedPoint quad[4] = {{v + entry.realDescent, h},
                              {v - entry.height, h},
                              {v - entry.height, h + pixel},
                              {v + entry.realDescent, h + pixel}};
  for (int i = 0; i < 4; ++i) {
    FixedPoint p = quad[i];
    if ((working->flags & kFlagVertical) == 0) p = TurnedAbout(p, entry.center, entry.angle);
    gSession->caret[i] = Offset(p, working->refOrigin);
  }
  WindowPoint window{};
  Host().DocToWindowPoint(&gSession->caret[0], &window);
  Host().RevealWindowPoint(&window, 1);
  gSession->anchor = int16_t(index);
  gSession->selEnd = -1;
  gSession->caretPhase = 1;
}

int32_t CaretIndexAt(FixedPoint point) {
  CurveTextRecord* working = WorkingRecord();
  if (working == nullptr) return 0;
  const int32_t real = RealCharCount();
  const FixedPoint local{point.v - working->refOrigin.v, point.h - working->refOrigin.h};
  int32_t nearest = -1;
  Fixed best = 0;
  for (int32_t i = 0; i < real; ++i) {
    const CurveTextChar& entry = CharTable(working)[i];
    if (entry.angle == kNotPlaced) continue;
    const Fixed distance = Host().PointDistance(&entry.center, &local);
    if (nearest == -1 || distance < best) {
      nearest = i;
      best = distance;
    }
  }
  if (nearest == -1) return real;
  const CurveTextChar& entry = CharTable(working)[nearest];
  FixedPoint p = local;
  if ((working->flags & kFlagVertical) == 0) p = TurnedBack(local, entry.center, entry.angle);
  const bool after = std::abs(p.h - entry.encBox.right) < std::abs(p.h - entry.encBox.left);
  return std::min(nearest + (after ? 1 : 0), real);
}

int32_t HitCharAt(FixedPoint point, ObjectRef object) {
  CurveTextRecord* record =
      object == EditedObject() && WorkingRecord() != nullptr ? WorkingRecord() : CurveTextRecordOf(object);
  if (record == nullptr) return 0;
  for (int32_t i = 0; i < record->numOfCharacters; ++i) {
    if (PointInCurveTextChar(*record, CharTable(record)[i], point)) return i + 1;
  }
  return 0;
}

void ExtendSelection(int32_t index) {
  if (!gSession) return;
  CurveTextEditSession& session = *gSession;
  if (index == -1) index = session.anchor;
  index = std::clamp(index, 0, RealCharCount());
  if (index == session.selEnd) return;
  if (session.caretPhase == 0) {
    InvertQuad(session.caret);
    session.caretPhase = 1;
  }
  const int32_t from = session.selEnd == -1 ? session.anchor : session.selEnd;
  InvertChars(std::min(from, index), std::max(from, index));
  session.selEnd = int16_t(index);
}

void ToggleSelectionHighlight(bool caretOnly) {
  if (!gSession) return;
  CurveTextEditSession& session = *gSession;
  if (session.selEnd != -1 && !caretOnly) {
    InvertChars(std::min(session.anchor, session.selEnd), std::max(session.anchor, session.selEnd));
  } else if (session.caretPhase == 0) {
    InvertQuad(session.caret);
    session.caretPhase = 1;
  }
}

void CaretBlink() {
  CurveTextToolState* state = ToolState();
  if (!gSession || state == nullptr || gSession->selEnd != -1) return;
  const uint32_t now = Host().GetTickCount();
  if (uint32_t(state->caretTick) + platform::GetCaretBlinkTime() >= now) return;
  state->caretTick = int32_t(now);
  if (gSession->composing != 0 && gSession->caretPhase == 1) return;
  InvertQuad(gSession->caret);
  gSession->caretPhase ^= 1;
}

namespace {

int32_t RelayWorking(int32_t first, bool remeasure, bool keepBefore) {
  CurveTextRecord*& working = WorkingRecord();
  if (working == nullptr) return -1;
  LayoutRequest layout;
  layout.first = working->textAlign != kAlignLeft ? 0 : std::max(first, 0);
  layout.remeasure = remeasure;
  layout.keepBefore = keepBefore;
  layout.composing = gSession && gSession->composing != 0;
  layout.penMode = 10;
  layout.flow = true;
  CurveTextLayout(&working, layout);
  // The text beyond the path's end waits for the edit's end to flow on.
  const int32_t beyond = PendingOverflowStart();
  TakePendingRelayout();
  const ObjectRef object = EditedObject();
  if (object != -1) Host().InvalidateObject(object, 1);
  return beyond;
}

}  // namespace

int32_t RelayWorkingCopy(int32_t first, bool remeasure) { return RelayWorking(first, remeasure, false); }

int32_t RelayChangedWorkingCopy(int32_t first) { return RelayWorking(first, false, true); }

}  // namespace lm::pathglyph
