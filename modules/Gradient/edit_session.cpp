#include "edit_session.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "edit_recording.h"
#include "gradient_geometry.h"
#include "gradient_handles.h"
#include "gradient_objects.h"
#include "gradient_state.h"
#include "ink_data.h"
#include "level_popup.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "session_drawing.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "transparency_tools.h"

namespace lm::gradient {
namespace {

// Hook events that end the session besides TM_HOOK_FINISH.
constexpr uint32_t kHookEndA = 0x03000033, kHookEndB = 0x03000040, kHookEndUnlessOwn = 0x0300003F;
constexpr uint32_t kHookSelectionChanged = 0x03000034;
constexpr uint32_t kHookObjectChanging = 0x030000D1, kHookObjectChanged = 0x030000D2;

}  // namespace
}  // namespace lm::gradient

namespace lm {
// An object-change hook without its object is not handled.
template <>
struct MessageDoor<gradient::kHookObjectChanging> : EventDoor {};
template <>
struct MessageDoor<gradient::kHookObjectChanged> : EventDoor {};
}  // namespace lm

namespace lm::gradient {
namespace {
constexpr int16_t kKeyEscapeChar = 27;

struct Session {
  ObjectRef object = -1;
  GradientRecord gradient{};
  Listener* documentListener = nullptr;
  bool hooked = false;
  // The figure on the screen now, as it was drawn: drawing it once more
  // erases it.
  // The object's own matrix: its handles lie in its untransformed frame,
  // are drawn through the matrix, and the pointer is taken back through it.
  std::optional<Matrix> matrix;
  bool feedbackShown = false;
  GradientRecord shown{};
  HandleLayout shownLayout;
};

std::optional<Session>& Running() {
  static std::optional<Session> session;
  return session;
}

double ViewScale() {
  Fixed h = kFixedOne, v = kFixedOne;
  if (ModuleHostGlobals != nullptr && ModuleHostGlobals->hostContext != nullptr &&
      ModuleHostGlobals->hostContext->drawPort != nullptr)
    ModuleHostGlobals->hostContext->drawPort->GetPortScale(&h, &v);
  return h > 0 ? FixedToDouble(h) : 1.0;
}

std::optional<HandleLayout> LayOut(Session& s) {
  const std::optional<FixedRect> box = ObjectFillBox(s.object);
  if (!box) return std::nullopt;
  return LayOutHandles(s.gradient, {*box, ViewScale()});
}

const Matrix* MatrixOf(const Session& s) { return s.matrix ? &*s.matrix : nullptr; }

// A point of the page in the object's own coordinates.
FixedPoint ToObject(const Session& s, FixedPoint p) {
  if (s.matrix) Host().UntransformFixedPoint(&p, &*s.matrix);
  return p;
}

// A rectangle of the object's coordinates as the page box it covers.
FixedRect ToPage(const Session& s, FixedRect r) {
  if (s.matrix) Host().TransformRect(&r, &*s.matrix);
  return r;
}

bool ObjectIsHidden(ObjectRef object) {
  ObjectAttributeService* attributes = Services().objectAttribute;
  return attributes != nullptr && attributes->GetObjectFlag(object, kAttributeHidden) != 0;
}

}  // namespace

std::optional<GradientRecord> ColourGradientOf(ObjectRef object) {
  for (const InkRef ink : {Host().GetObjectFillInk(object), Host().GetObjectPenInk(object)}) {
    if (ink == 0 || Host().GetInkType(ink) != kGradientToolCode) continue;
    const std::optional<GradientInk> read = GradientOfInk(ink);
    if (!read || read->header.kind < kGradientRadial || read->header.kind > kGradientSpiral ||
        read->header.kind == kGradientShape)
      continue;
    GradientRecord record;
    std::memset(&record, 0, sizeof record);
    record.hasColors = 1;
    record.startLevel = record.endLevel = kGradientLevelUnset;
    if (FillRecordFromInkData(record, *read) == 0) return record;
  }
  return std::nullopt;
}

namespace {

// Draws the session's figure afresh and keeps what was drawn.
void DrawSession(Session& s) {
  std::optional<HandleLayout> layout = LayOut(s);
  if (!layout) return;
  DrawSessionFigure(s.gradient, *layout, MatrixOf(s));
  s.shown = s.gradient;
  s.shownLayout = std::move(*layout);
  s.feedbackShown = true;
  State().sessionShownStart = s.shown.startPoint, State().sessionShownEnd = s.shown.endPoint;
}

void FlushFeedback(Session& s, bool redraw) {
  if (s.object != -1 && s.feedbackShown) {
    DrawSessionFigure(s.shown, s.shownLayout, MatrixOf(s));
    s.feedbackShown = false;
  }
  if (redraw) DrawSession(s);
}

// The view draws the object again and, while a session runs, the area of
// its figure; the visible figure is taken away first.
void InvalidateArea(ObjectRef object, Session* s) {
  if (object == -1) return;
  if (s != nullptr) FlushFeedback(*s, false);
  const std::optional<FixedRect> bounds = ObjectBounds(object);
  if (!bounds) return;
  const Fixed t = DoubleToFixed(6.0 / ViewScale());
  const FixedRect grown{bounds->top - t, bounds->left - t, bounds->bottom + t, bounds->right + t};
  DocumentService& document = *Services().document;
  document.InvalidateDocumentRect(&grown);
  const std::optional<FixedRect> box = ObjectFillBox(object);
  if (s == nullptr || !box) return;
  GradientRecord laid = s->gradient;
  const FixedRect area = ToPage(*s, SessionRedrawRect(laid, LayOutHandles(laid, {*box, ViewScale()})));
  document.InvalidateDocumentRect(&area);
}

void Refresh(ObjectRef object) {
  std::optional<Session>& running = Running();
  InvalidateArea(object, running && running->object == object ? &*running : nullptr);
}

int32_t SessionHook(uint32_t code, void* data);

// The first move of a drag on an object without a transparency lays one
// of the current transparency tool's kind with both handles at the press,
// the end handle then following the drag.
bool LayNewTransparency(Session& s, FixedPoint pressed) {
  const int32_t kind = CurrentTransparencyKind();
  const std::optional<FixedRect> box = ObjectFillBox(s.object);
  if (kind == 0 || !box) return false;
  const std::optional<FixedPoint> at = DocPointToBoxPercent(*box, FixedToDouble(pressed.v), FixedToDouble(pressed.h));
  if (!at) return false;
  GradientRecord& g = s.gradient;
  g.kind = kind;
  g.startLevel = 0;
  g.endLevel = DoubleToFixed(100.0);
  g.startPoint = g.endPoint = *at;
  return true;
}

// The place of a right click: an end place stands for the start or the
// end (the inner place of the boxed kinds and a radial gradient's shown end
// for the end, the outer end of the boxed kinds for the start; `part` 0 or
// 1), anything else on the gradient for its position there (`part` -1).
// -1.0 off the gradient.
float ClickedPlace(const GradientRecord& g, const HandleLayout& layout, FixedPoint p, int32_t& part) {
  part = -1;
  LineTest(g, layout, p, part);
  if (part == 0 || part == 1) {
    if (g.kind != kGradientDirectional) part = 1 - part;
    return float(part);
  }
  part = -1;
  return PositionAt(g, layout, p);
}

// A right click on the running session's gradient: where it lies in the
// object's frame, and its place there (ClickedPlace). Nothing without a
// session or off the gradient.
struct Click {
  FixedPoint point;
  int32_t part;
  float position;
};
std::optional<Click> ClickOnGradient(FixedPoint pressed) {
  if (!Running()) return std::nullopt;
  Session& s = *Running();
  const std::optional<HandleLayout> layout = LayOut(s);
  if (!layout) return std::nullopt;
  Click click{ToObject(s, pressed), -1, -1.0f};
  click.position = ClickedPlace(s.gradient, *layout, click.point, click.part);
  if (click.position == -1.0f) return std::nullopt;
  return click;
}

// The session's record becomes the object's, and the modules hear of it.
void WriteAndTell(Session& s) {
  const ObjectRef object = s.object;
  GradientRecord written = s.gradient;
  ApplyRecordToObject(object, &written);
  InvalidateSessionArea(object);
  ObjectRef edited = object;
  Host().BroadcastMessage(TM_NOTIFY_EDITED_OBJECT, &edited);
}

// Takes the session's hook and listener away; what the session allocated
// goes with it on every path that ends it.
void Release(Session& s) {
  if (s.hooked) Host().RemoveToolEventHook(&SessionHook);
  s.hooked = false;
  if (s.documentListener != nullptr) {
    Host().StopListeningForMessage(TM_NOTIFY_DOCUMENT_CHANGED, s.documentListener);
    Host().DisposeProcRecord(s.documentListener);
    s.documentListener = nullptr;
  }
}

void SyncState() {
  const std::optional<Session>& s = Running();
  State().editSessionOpen = s.has_value();
  State().editSessionObject = s ? s->object : -1;
}

int32_t DocumentListener(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code != TM_NOTIFY_DOCUMENT_CHANGED) return 0;
  // The session belongs to the document it was begun in: it ends there
  // without touching the selection of the one now shown.
  EndEditSession(true);
  return 1;
}

// The view drew the area (everything when none is given) without the
// figure: the figure is drawn there afresh, clipped to the area.
void RedrawInArea(const FixedRect* area) {
  DrawPortProcs* port = ModuleHostGlobals->hostContext != nullptr ? ModuleHostGlobals->hostContext->drawPort : nullptr;
  if (port == nullptr) return;
  const int32_t saved = port->SavePortState();
  if (area != nullptr) {
    port->DrawRect(kVerbClip, area);
    port->ClipPortState();
  }
  Running()->feedbackShown = false;
  FlushFeedback(*Running(), true);
  port->RestorePortState(saved);
}

// A colour dropped on a handle or stop: a transparency takes its grey as
// the level there (black nearly 100, white 0), a colour gradient the colour
// itself; the session's object gets the record. False when no handle lies
// under the drop.
bool DropColor(const ColorDropRecord& drop) {
  Session& s = *Running();
  FixedPoint at{};
  Host().WindowToDocPoint(&drop.window, &at);
  const std::optional<HandleLayout> layout = LayOut(s);
  if (!layout) return false;
  GradientRecord& g = s.gradient;
  const int32_t hit = HitTest(g, *layout, ToObject(s, at), false);
  if (hit < 0 || (hit >= 2 && hit - 2 >= std::min(g.midCount, kGradientRecordMaxMid))) return false;
  if (g.hasColors != 0) {
    if (hit >= kGradientRecordMaxColors) return false;
    g.colors[hit] = *drop.color;
  } else {
    const Fixed level = Fixed(65535 - Host().GetColorGray(drop.color)) * 100;
    (hit == 0 ? g.startLevel : hit == 1 ? g.endLevel : g.levels[hit - 2]) = level;
  }
  const ObjectRef object = s.object;
  GradientRecord written = g;
  ApplyRecordToObject(object, &written);
  ObjectRef edited = object;
  Host().BroadcastMessage(TM_NOTIFY_EDITED_OBJECT, &edited);
  return true;
}

bool EndSessionAnswer() { return EndEditSession(false); }

int32_t OnObjectChange(uint32_t code, const ObjectRef& object) {
  if (object != Running()->object) return 0;
  FlushFeedback(*Running(), code == kHookObjectChanged);
  return 1;
}

const MessageTable kSessionHookEvents =
    MessageTable{}
        .On<TM_HOOK_MOUSE_DOWN>([] { return 1; })  // the tool's own press does the work
        .On<kHookEndUnlessOwn>([](ToolParams& params) {
          // The ink record is read by its offsets (the type at +12), and may be missing.
          if (params.messageData != nullptr) {
            uint32_t owner = 0;
            // The hook's record differs by sender: only its type word is read.
            std::memcpy(&owner, static_cast<const uint8_t*>(params.messageData) + 12, sizeof owner);
            if (owner == kGradientToolCode) return true;
          }
          return EndSessionAnswer();
        })
        .On<kHookEndA>(&EndSessionAnswer)
        .On<TM_HOOK_FINISH>(&EndSessionAnswer)
        .On<kHookEndB>(&EndSessionAnswer)
        .On<TM_HOOK_TOOL_CHANGED>(&EndSessionAnswer)
        .On<kHookSelectionChanged>([] {
          if (Services().selection->GetSelectionCount() == 1) {
            const bool transparency = Running()->gradient.hasColors == 0;
            return (transparency ? EditObjectTransparency(0) : EditObjectGradient(0, nullptr)) == 1;
          }
          return EndSessionAnswer();
        })
        .On<TM_HOOK_KEY_DOWN>([](const ToolKeyRecord& key) {
          if (key.modifiers != 0 || key.key != kKeyEscapeChar) return false;
          return EndSessionAnswer();
        })
        .On<kHookObjectChanging, const ObjectRef>(&OnObjectChange)
        .On<kHookObjectChanged, const ObjectRef>(&OnObjectChange)
        .On<TM_HOOK_REDRAW, const FixedRect>([](const FixedRect* area) {
          // The area is optional: without it the whole view is redrawn.
          RedrawInArea(area);
          return 1;
        })
        .On<TM_HOOK_COLOR_DROP>([](ColorDropRecord& drop) {
          if (drop.kind == kColorDropColor && drop.color != nullptr && DropColor(drop)) drop.handled = 1;
          return drop.handled;
        });

int32_t SessionHook(uint32_t code, void* data) {
  if (!Running()) return 0;
  return kSessionHookEvents.Dispatch(code, data);
}

bool BeginSession(ObjectRef object, const GradientRecord& record) {
  if (object == -1) return false;
  if (Running() && !EndEditSession(true)) return false;
  if (ObjectIsHidden(object) || !ObjectBounds(object)) return false;
  Session s;
  s.object = object;
  s.gradient = record;
  s.gradient.dragging = 0;
  if (Matrix m; Services().transform->GetObjectMatrix(object, &m) != 0) s.matrix = m;
  s.documentListener = Host().NewListenerWithHandler(&DocumentListener, 0);
  if (s.documentListener == nullptr || Host().ListenForMessage(TM_NOTIFY_DOCUMENT_CHANGED, s.documentListener) == 0) {
    if (s.documentListener != nullptr) Host().DisposeProcRecord(s.documentListener);
    return false;
  }
  if (Host().InstallToolEventHook(&SessionHook) == 0) {
    Release(s);
    return false;
  }
  s.hooked = true;
  TakeReferenceCopy(object, record);
  Running() = s;
  SyncState();
  Refresh(object);
  DrawSession(*Running());
  return true;
}

}  // namespace

int32_t EditObjectGradient(ObjectRef object, const GradientRecord* record) {
  if (object == -1) return -1;
  if (object == 0) {
    SelectionService& selection = *Services().selection;
    if (selection.GetSelectionCount() != 1) return 0;
    object = selection.GetSelectedObject(1);
  }
  std::optional<GradientRecord> edited;
  if (record != nullptr && record->hasColors != 0)
    edited = *record;
  else
    edited = ColourGradientOf(object);
  if (!edited) return 0;
  return BeginSession(object, *edited) ? 1 : 0;
}

int32_t EditObjectTransparency(ObjectRef object) {
  if (object == -1) return -1;
  GradientRecord record;
  if (GetObjectGradient(object, &record, 1) != 0) return 0;
  if (object == 0) object = Services().selection->GetSelectedObject(1);
  // A transparency tool makes the object's transparency its own kind.
  const int32_t kind = CurrentTransparencyKind();
  // The recording compares against the kind the object had, so the
  // conversion is one of the session's steps.
  const GradientRecord before = record;
  if (record.kind != 0 && kind != 0 && record.kind != kind) {
    record.kind = kind;
    GradientRecord written = record;
    if (ApplyRecordToObject(object, &written) != 0) return 0;
  }
  if (!BeginSession(object, record)) return 0;
  TakeReferenceCopy(object, before);
  return 1;
}

bool EndEditSession(bool keepSelection) {
  std::optional<Session>& running = Running();
  if (!running) return true;
  Session s = std::move(*running);
  running.reset();
  SyncState();
  Release(s);
  InvalidateArea(s.object, &s);
  // What the session changed becomes steps of the recording.
  if (LastEditedObject() == s.object) {
    std::optional<GradientRecord> now;
    if (s.gradient.hasColors != 0) {
      now = ColourGradientOf(s.object);
    } else if (GradientRecord read{}; GetObjectGradient(s.object, &read, 1) == 0 && read.kind != 0) {
      now = read;
    }
    if (now) RecordSessionEdits(s.object, *now, s.gradient.hasColors == 0);
  }
  if (!keepSelection && s.object != -1) {
    PageService& pages = *Services().page;
    ObjectPosition where{};
    if (pages.FindObjectLayer(pages.GetCurrentPage(), s.object, &where) != 0)
      Services().selection->SelectObject(s.object, &where, 1, 0);
  }
  return true;
}

void InvalidateSessionArea(ObjectRef object) { Refresh(object); }

bool EditSessionRuns() { return Running().has_value(); }
ObjectRef EditSessionObject() { return Running() ? Running()->object : -1; }
const GradientRecord* EditSessionRecord() { return Running() ? &Running()->gradient : nullptr; }

int32_t SessionMouseDown(FixedPoint pressed) {
  if (!Running()) return 0;
  Session& s = *Running();
  const FixedPoint p = ToObject(s, pressed);
  std::optional<HandleLayout> layout = LayOut(s);
  // The object went away meanwhile: the session ends with it.
  if (!layout) {
    EndEditSession(true);
    return 0;
  }
  GradientRecord& g = s.gradient;
  int32_t hit = HitTest(g, *layout, p, true);
  // A press at the outer end of a boxed gradient's stop line adds a stop
  // with the start's level or colour there, which the same press drags.
  if (hit == -1 && (g.kind == kGradientRectangular || g.kind == kGradientElliptical)) {
    int32_t part = -1;
    if (LineTest(g, *layout, p, part) == 1 && AddStop(g, p, 0.0f, g.startLevel, g.hasColors ? &g.colors[0] : nullptr))
      hit = HitTest(g, *layout, p, true);
  }
  if (g.kind == kGradientSpiral && hit == -1) return 1;
  // An object without a transparency gets one from its first drag: level 0
  // where the press was, 100 where the end handle is dragged to.
  const bool creates = g.hasColors == 0 && g.kind == 0 && g.startLevel == kGradientLevelUnset;
  // A press on no handle moves the whole gradient only from inside the
  // handles' rectangle.
  const bool moves = creates || hit != -1 || PointInHandleRect(*layout, p);
  g.dragging = 1;
  bool cursorShown = false, moved = false;
  FixedPoint before = p;
  // Each step takes the figure away where it was and draws it where the
  // handles are now: only the figure's own pixels change.
  const auto step = [&](FixedPoint now) {
    if (now == before || !moves) return true;
    if (creates && g.kind == 0 && !LayNewTransparency(s, before)) return true;
    FlushFeedback(s, false);
    if (creates && hit != 1) {
      hit = 1;
      layout = LayOut(s);
      if (!layout) return false;
    }
    const int16_t cursor = MoveHandle(g, *layout, now, before, hit, Host().IsShiftKeyDown() != 0, cursorShown);
    if (cursor != 0) Host().SetStandardCursor(cursor);
    moved = true;
    before = now;
    layout = LayOut(s);
    if (layout) DrawSession(s);
    return layout.has_value();
  };
  bool live = true;
  while (live && Host().IsMouseButtonDown() != 0) {
    FixedPoint now{};
    Host().GetMousePosition(&now, 0);
    live = step(ToObject(s, now));
  }
  // Where the button was let go.
  FixedPoint last{};
  Host().GetMousePosition(&last, 0);
  if (!live || !step(ToObject(s, last))) {
    EndEditSession(true);
    return 1;
  }
  if (FinishHandleDrag(g, *layout, hit, before, moved)) {
    // The session may end while the write runs (an undo step of its own).
    const ObjectRef object = s.object;
    GradientRecord written = g;
    ApplyRecordToObject(object, &written);
  }
  return 1;
}

int32_t InsertStopWithColor(FixedPoint pressed, WindowPoint window) {
  const std::optional<Click> click = ClickOnGradient(pressed);
  if (!click) return 0;
  GradientRecord& g = Running()->gradient;
  ColorRecord color = ColorAt(g, click->position, click->part);
  Host().SetStandardCursor(kHandleCursorArrow);
  // The host's colour pop-up, preset to that colour, opens at the point.
  if (Host().PickColorAtPoint(window, &color) == 0 || click->position < 0.0f || click->position > 1.0f) return 1;
  if (click->part != -1) {
    g.colors[click->part] = color;
  } else if (!AddStop(g, click->point, click->position, 0, &color)) {
    return 1;
  }
  WriteAndTell(*Running());
  return 1;
}

int32_t InsertStopWithLevel(FixedPoint pressed, WindowPoint window) {
  const std::optional<Click> click = ClickOnGradient(pressed);
  if (!click) return 0;
  const GradientRecord& shown = Running()->gradient;
  const int32_t part = click->part;
  Fixed level = part == -1 ? LevelAt(shown, click->position) : part == 0 ? shown.startLevel : shown.endLevel;
  // The level pop-up, preset to the level there, opens at the point; the
  // session may have ended meanwhile.
  if (!AskLevel(window, true, level) || !Running()) return 1;
  GradientRecord& g = Running()->gradient;
  if (click->position >= 0.0f && click->position <= 1.0f) {
    if (part != -1) {
      (part == 0 ? g.startLevel : g.endLevel) = level;
    } else if (!AddStop(g, click->point, click->position, level, nullptr)) {
      return 1;
    }
  }
  WriteAndTell(*Running());
  return 1;
}

int32_t SetSessionCursor(const ToolMouseEvent* event) {
  if (event == nullptr) return 0;
  const int16_t cursor = SessionCursor(event->point, Host().IsShiftKeyDown() != 0);
  if (cursor != 0) Host().SetStandardCursor(cursor);
  return 1;
}

int16_t SessionCursor(FixedPoint p, bool withModifier) {
  if (!Running() || Running()->gradient.kind == 0) return 0;
  const std::optional<HandleLayout> layout = LayOut(*Running());
  return layout ? GradientCursor(Running()->gradient, *layout, ToObject(*Running(), p), withModifier) : 0;
}

}  // namespace lm::gradient
