#include "edit_session.h"

#include <cstring>
#include <optional>

#include "gradient_geometry.h"
#include "gradient_handles.h"
#include "gradient_objects.h"
#include "gradient_state.h"
#include "ink_data.h"
#include "sdk/fixed.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

// Hook events that end the session besides TM_HOOK_FINISH.
constexpr uint32_t kHookEndA = 0x03000033, kHookEndB = 0x03000040, kHookEndUnlessOwn = 0x0300003F;
constexpr uint32_t kHookSelectionChanged = 0x03000034;
constexpr uint32_t kHookObjectChanging = 0x030000D1, kHookObjectChanged = 0x030000D2;
constexpr int16_t kKeyEscapeChar = 27;

struct Session {
  ObjectRef object = -1;
  GradientRecord gradient{};
  Listener* documentListener = nullptr;
  bool hooked = false;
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
  const std::optional<FixedRect> box = ObjectBounds(s.object);
  if (!box) return std::nullopt;
  return LayOutHandles(s.gradient, {*box, ViewScale()});
}

bool ObjectIsHidden(ObjectRef object) {
  ObjectAttributeService* attributes = Services().objectAttribute;
  return attributes != nullptr && attributes->GetObjectFlag(object, kAttributeHidden) != 0;
}

// The object's colour gradient, fill first, else pen; nothing when neither
// is an editable gradient.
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

void Refresh(ObjectRef object) {
  if (object != -1) Host().InvalidateObject(object, 1);
}

int32_t SessionHook(uint32_t code, void* data);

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

int32_t SessionHook(uint32_t code, void* data) {
  if (!Running()) return 0;
  switch (code) {
    case TM_HOOK_MOUSE_DOWN: return 1;  // the tool's own press does the work
    case kHookEndUnlessOwn:
      if (data != nullptr) {
        uint32_t owner = 0;
        std::memcpy(&owner, static_cast<const uint8_t*>(data) + 12, sizeof owner);
        if (owner == kGradientToolCode) return 1;
      }
      [[fallthrough]];
    case kHookEndA:
    case TM_HOOK_FINISH:
    case kHookEndB:
    case TM_HOOK_TOOL_CHANGED: return EndEditSession(false) ? 1 : 0;
    case kHookSelectionChanged:
      if (Services().selection->GetSelectionCount() == 1) return EditObjectGradient(0, nullptr) == 1 ? 1 : 0;
      return EndEditSession(false) ? 1 : 0;
    case TM_HOOK_KEY_DOWN: {
      const auto* key = static_cast<const ToolKeyRecord*>(data);
      if (key == nullptr || key->modifiers != 0 || key->key != kKeyEscapeChar) return 0;
      return EndEditSession(false) ? 1 : 0;
    }
    case kHookObjectChanging:
    case kHookObjectChanged: {
      const auto* object = static_cast<const ObjectRef*>(data);
      return object != nullptr && *object == Running()->object ? 1 : 0;
    }
    default: return 0;
  }
}

bool BeginSession(ObjectRef object, const GradientRecord& record) {
  if (object == -1) return false;
  if (Running() && !EndEditSession(true)) return false;
  if (ObjectIsHidden(object) || !ObjectBounds(object)) return false;
  Session s;
  s.object = object;
  s.gradient = record;
  s.gradient.dragging = 0;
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
  Running() = s;
  SyncState();
  Refresh(object);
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

bool EndEditSession(bool keepSelection) {
  std::optional<Session>& running = Running();
  if (!running) return true;
  Session s = *running;
  running.reset();
  SyncState();
  Release(s);
  Refresh(s.object);
  if (!keepSelection && s.object != -1) {
    PageService& pages = *Services().page;
    ObjectPosition where{};
    if (pages.FindObjectLayer(pages.GetCurrentPage(), s.object, &where) != 0)
      Services().selection->SelectObject(s.object, &where, 1, 0);
  }
  return true;
}

bool EditSessionRuns() { return Running().has_value(); }
ObjectRef EditSessionObject() { return Running() ? Running()->object : -1; }
const GradientRecord* EditSessionRecord() { return Running() ? &Running()->gradient : nullptr; }

int32_t SessionMouseDown(FixedPoint p) {
  if (!Running()) return 0;
  Session& s = *Running();
  std::optional<HandleLayout> layout = LayOut(s);
  // The object went away meanwhile: the session ends with it.
  if (!layout) {
    EndEditSession(true);
    return 0;
  }
  GradientRecord& g = s.gradient;
  const int32_t hit = HitTest(g, *layout, p, true);
  if (g.kind == kGradientSpiral && hit == -1) return 1;
  // A press on no handle moves the whole gradient only from inside the
  // handles' rectangle.
  const bool moves = hit != -1 || PointInHandleRect(*layout, p);
  g.dragging = 1;
  bool cursorShown = false, moved = false;
  FixedPoint before = p;
  const auto step = [&](FixedPoint now) {
    if (now == before || !moves) return true;
    const int16_t cursor = MoveHandle(g, *layout, now, before, hit, Host().IsShiftKeyDown() != 0, cursorShown);
    if (cursor != 0) Host().SetStandardCursor(cursor);
    moved = true;
    before = now;
    layout = LayOut(s);
    return layout.has_value();
  };
  bool live = true;
  while (live && Host().IsMouseButtonDown() != 0) {
    FixedPoint now = before;
    Host().GetMousePosition(&now, 0);
    live = step(now);
  }
  // Where the button was let go.
  FixedPoint last = before;
  Host().GetMousePosition(&last, 0);
  if (!live || !step(last)) {
    EndEditSession(true);
    return 1;
  }
  if (FinishHandleDrag(g, *layout, hit, before, moved)) {
    // The session may end while the write runs (an undo step of its own).
    const ObjectRef object = s.object;
    GradientRecord written = g;
    ApplyRecordToObject(object, &written);
    Refresh(object);
  }
  return 1;
}

int16_t SessionCursor(FixedPoint p, bool withModifier) {
  if (!Running() || Running()->gradient.kind == 0) return 0;
  const std::optional<HandleLayout> layout = LayOut(*Running());
  return layout ? GradientCursor(Running()->gradient, *layout, p, withModifier) : 0;
}

}  // namespace lm::gradient
