// The scripted mouse (host/ui_pointer.h) and the pointer operations of
// HostProcs (sdk/procs/pointer.def): the view's window points, the mouse
// state, drags tracked for a tool.
#include "host/ui_pointer.h"

#include <algorithm>
#include <cmath>

#include "host/drag_steps.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/tool_entry.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "platform/cursors.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "sdk/fixed.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "ui_internal.h"

namespace lm::host {

FixedRect ViewedPage() {
  FixedRect page{};
  PageService* pages = CurrentHost().services().page;
  if (pages != nullptr) pages->GetPageRect(pages->GetCurrentPage(), &page);
  return page;
}

double ViewScale() {
  const int32_t resolution = CurrentHost().globals().screenResolution;
  return resolution > 0 ? resolution / 72.0 : 1.0;
}

uint16_t EventModifierBits(uint32_t keys) {
  uint16_t bits = 0;
  if (keys & kModifierShift) bits |= kEventAddKey;
  if (keys & kModifierAlt) bits |= kEventCopyKey;
  if (keys & kModifierControl) bits |= kEventCommandKey;
  return bits;
}

namespace {

constexpr uint64_t kScriptedMoveMilliseconds = 100;

int16_t ToPixel(double value) { return int16_t(std::clamp(std::lround(value), -32768L, 32767L)); }

WindowPoint ToWindow(const FixedPoint& point) {
  const FixedRect page = ViewedPage();
  const double scale = ViewScale();
  return WindowPoint{ToPixel(FixedToDouble(point.v - page.top) * scale),
                     ToPixel(FixedToDouble(point.h - page.left) * scale)};
}

ToolMouseEvent MouseEvent(const FixedPoint& point, uint16_t clicks) {
  ToolMouseEvent event{};
  event.window = ToWindow(point);
  event.time = uint32_t(CurrentHost().messages().Now());
  event.modifiers = EventModifierBits(CurrentUi().modifiers());
  event.clicks = clicks;
  event.point = point;
  return event;
}

void FillState(MouseState& state) {
  const Mouse& mouse = CurrentUi().mouse();
  state.point = ToWindow(mouse.position());
  state.modifiers = EventModifierBits(CurrentUi().modifiers());
  state.buttonDown = mouse.buttonDown() ? 1 : 0;
  state.clicks = 0;
  state.time = uint32_t(CurrentHost().messages().Now());
}

PointerShown Shown(const FixedPoint& at) {
  PointerShown shown;
  shown.at = at;
  platform::CursorInfo cursor;
  if (platform::DescribeCursor(platform::GetCursor(), &cursor)) {
    shown.cursor = cursor.id;
    if (cursor.instance != nullptr) shown.cursorModule = cursor.instance->name;
  }
  const PointerHelp& help = CurrentUi().status().pointerHelp();
  shown.help = help.id;
  shown.helpText = help.text;
  return shown;
}

}  // namespace

// --- the scripted mouse

Mouse& Mouse::Add(PointerAction::Kind kind, FixedPoint at, uint32_t modifiers) {
  queue_.push_back({kind, at, modifiers, 0});
  return *this;
}

Mouse& Mouse::Hold(uint64_t milliseconds) {
  const FixedPoint at = queue_.empty() ? position_ : queue_.back().point;
  const uint32_t modifiers = queue_.empty() ? ui_.modifiers() : queue_.back().modifiers;
  queue_.push_back({PointerAction::Kind::kHold, at, modifiers, milliseconds});
  return *this;
}

Mouse& Mouse::Press(FixedPoint at, uint32_t modifiers) { return Add(PointerAction::Kind::kPress, at, modifiers); }
Mouse& Mouse::MoveTo(FixedPoint at, uint32_t modifiers) { return Add(PointerAction::Kind::kMove, at, modifiers); }
Mouse& Mouse::Release(FixedPoint at, uint32_t modifiers) { return Add(PointerAction::Kind::kRelease, at, modifiers); }

Mouse& Mouse::Drag(FixedPoint from, FixedPoint to, int32_t steps, uint32_t modifiers) {
  Press(from, modifiers);
  for (int32_t i = 1; i <= steps; ++i) {
    const double t = double(i) / (steps + 1);
    MoveTo(FixedPoint{Fixed(from.v + (to.v - from.v) * t), Fixed(from.h + (to.h - from.h) * t)}, modifiers);
  }
  return Release(to, modifiers);
}

Mouse& Mouse::Click(FixedPoint at, uint32_t modifiers) { return Press(at, modifiers).Release(at, modifiers); }

bool Mouse::Step() {
  if (!down_) return false;
  if (queue_.empty() || queue_.front().kind == PointerAction::Kind::kPress) {
    down_ = false;  // the script lets go where the pointer is
    return false;
  }
  const PointerAction action = queue_.front();
  queue_.pop_front();
  ui_.SetModifiers(action.modifiers);
  if (action.kind == PointerAction::Kind::kHold) {
    CurrentHost().messages().Spend(action.milliseconds);
    return true;
  }
  // The hand takes time from one scripted point to the next, so a tool that
  // samples its drag by the clock sees every point of the script.
  CurrentHost().messages().Spend(kScriptedMoveMilliseconds);
  const bool moved = action.point != position_;
  position_ = action.point;
  if (action.kind == PointerAction::Kind::kMove) return true;
  down_ = false;
  return moved;
}

bool Mouse::FinishDrag() {
  bool any = false;
  while (!queue_.empty() && queue_.front().kind != PointerAction::Kind::kPress) {
    const PointerAction action = queue_.front();
    queue_.pop_front();
    ui_.SetModifiers(action.modifiers);
    if (action.kind == PointerAction::Kind::kHold) CurrentHost().messages().Spend(action.milliseconds);
    position_ = action.point;
    any = true;
    if (action.kind == PointerAction::Kind::kRelease) break;
  }
  down_ = false;
  return any;
}

void Mouse::LetGo() {
  while (down_) Step();
}

void Mouse::Play() {
  while (!queue_.empty()) {
    const PointerAction action = queue_.front();
    queue_.pop_front();
    ui_.SetModifiers(action.modifiers);
    position_ = action.point;
    switch (action.kind) {
      case PointerAction::Kind::kPress: {
        down_ = true;
        dragStart.reset();
        pressPoint_ = action.point;
        // The tool sees the press first (a tool may install a hook for
        // it), then the hooks as theirs, before the drag is let go.
        ToolMouseEvent event = MouseEvent(action.point, 1);
        ui_.SendToolEvent(TM_TOOL_MOUSE_DOWN, &event);
        event = MouseEvent(action.point, 1);
        ui_.SendHookEvent(TM_HOOK_MOUSE_DOWN, &event);
        LetGo();
        break;
      }
      case PointerAction::Kind::kMove: {
        ToolMouseEvent event = MouseEvent(action.point, 0);
        ui_.SendToolEvent(TM_TOOL_SET_CURSOR, &event);
        event = MouseEvent(action.point, 0);
        ui_.SendHookEvent(TM_HOOK_SET_CURSOR, &event);
        shown_.push_back(Shown(action.point));
        break;
      }
      case PointerAction::Kind::kRelease: down_ = false; break;
      case PointerAction::Kind::kHold: CurrentHost().messages().Spend(action.milliseconds); break;
    }
  }
}

namespace {

// --- the pointer operations

void DocToWindowPoint(const FixedPoint* point, WindowPoint* window) {
  if (point != nullptr && window != nullptr) *window = ToWindow(*point);
}

void WindowToDocPoint(const WindowPoint* window, FixedPoint* point) {
  if (window == nullptr || point == nullptr) return;
  const FixedRect page = ViewedPage();
  const double scale = ViewScale();
  *point = FixedPoint{page.top + DoubleToFixed(window->v / scale), page.left + DoubleToFixed(window->h / scale)};
}

void GetMouseState(MouseState* state) {
  if (state != nullptr) FillState(*state);
}

// The view shows the whole page: a point on it needs no scrolling; the
// points asked for are kept for whoever looks at the view.
void RevealWindowPoint(const WindowPoint* window, int32_t) {
  if (window != nullptr) CurrentUi().revealedPoints().push_back(*window);
}

// How near a ruler guide a point must come to be drawn onto it.
constexpr double kGuideReachPixels = 4.0;

// The page's grid and ruler guides pull the point when they are on and the
// caller asks for them; a guide pulls only within a few pixels of the view.
void SnapToPageAids(FixedPoint& point, int32_t mode) {
  GuideService* guides = CurrentHost().services().guide;
  PageService* pages = CurrentHost().services().page;
  if (guides == nullptr || pages == nullptr) return;
  const PageRef page = pages->GetCurrentPage();
  if (mode & kMouseSnapGrid) {
    FixedPoint snapped = point;
    int32_t moved = 0;
    if (guides->SnapPointToGrid(page, &point, &snapped, &moved) == 0 && moved != 0) point = snapped;
  }
  int32_t active = 0, count = 0;
  if (!(mode & kMouseSnapGuides) || guides->GetGuidesActive(page, &active) != 0 || active == 0 ||
      guides->GetGuideCount(page, &count) != 0) {
    return;
  }
  const double reach = kGuideReachPixels / ViewScale();
  double nearestV = reach, nearestH = reach;
  const FixedPoint given = point;
  for (int32_t i = 1; i <= count; ++i) {
    int32_t orientation = 0;
    Fixed position = 0;
    if (guides->GetGuide(page, i, &orientation, &position) != 0) continue;
    const bool across = orientation == kGuideHorizontal;
    const double distance = std::fabs(FixedToDouble(position - (across ? given.v : given.h)));
    double& nearest = across ? nearestV : nearestH;
    if (distance > nearest) continue;
    nearest = distance;
    (across ? point.v : point.h) = position;
  }
}

void GetMousePosition(FixedPoint* point, int32_t mode) {
  if (point == nullptr) return;
  if (!(mode & kMouseGivenPoint)) *point = CurrentUi().mouse().position();
  if (mode & (kMouseSnapGrid | kMouseSnapGuides)) SnapToPageAids(*point, mode);
}

uint8_t IsMouseButtonDown() {
  // A simulated press holds no button.
  if (CurrentUi().toolEntry().simulating()) return 0;
  if (CurrentUi().itemPointer().held) return CurrentUi().StepItemPointer() ? 1 : 0;
  Mouse& mouse = CurrentUi().mouse();
  mouse.Step();
  return mouse.buttonDown() ? 1 : 0;
}

int32_t TrackMouseDrag(MouseState* state, DragTrackProc proc, void* data) {
  Mouse& mouse = CurrentUi().mouse();
  MouseState local{};
  MouseState& tracked = state != nullptr ? *state : local;
  while (!CurrentUi().toolEntry().simulating() && mouse.Step()) {
    FillState(tracked);
    const FixedPoint at = mouse.position();
    const bool goOn = proc == nullptr || proc(&tracked, &at, data) != 0;
    HearDragStep(at);
    if (!goOn) break;
  }
  FillState(tracked);
  return kResultOk;
}

void SetDragStartPosition(const FixedPoint* point) {
  if (point != nullptr) CurrentUi().mouse().dragStart = *point;
}

void GetDragStartPosition(FixedPoint* point) {
  if (point == nullptr) return;
  const Mouse& mouse = CurrentUi().mouse();
  *point = mouse.dragStart ? *mouse.dragStart : mouse.pressPoint();
}

void BeginPlainTracking() { ++CurrentUi().mouse().plainTracking; }
void EndPlainTracking() {
  Mouse& mouse = CurrentUi().mouse();
  if (mouse.plainTracking > 0) --mouse.plainTracking;
}

uint8_t IsCopyKeyDown() { return (CurrentUi().modifiers() & kModifierAlt) ? 1 : 0; }
uint8_t IsConstrainKeyDown() { return (CurrentUi().modifiers() & kModifierShift) ? 1 : 0; }
uint8_t IsCycleKeyDown() { return (CurrentUi().modifiers() & kModifierControl) ? 1 : 0; }

FixedPoint ScriptPagePoint(const UserAction& action) {
  const FixedRect page = ViewedPage();
  return FixedPoint{page.top + DoubleToFixed(action.point[1]), page.left + DoubleToFixed(action.point[0])};
}

// The user's press: the pointer goes there, what its own drag moves is taken
// with it up to its release, and a left-button message is posted where it
// ended.
void PostScriptedPress(Ui& ui, const UserAction& press) {
  using Kind = UserAction::Kind;
  Mouse& mouse = ui.mouse();
  ui.SetModifiers(press.modifiers);
  mouse.MoveUp(ScriptPagePoint(press));
  for (std::optional<UserAction> rest = ui.NextModalAction(); rest; rest = ui.NextModalAction()) {
    if (rest->kind != Kind::kPointerMove && rest->kind != Kind::kPointerUp) break;
    mouse.MoveUp(ScriptPagePoint(*rest));
    if (rest->kind == Kind::kPointerUp) break;
  }
  const WindowPoint window = ToWindow(mouse.position());
  platform::PostMessageA(nullptr, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                         platform::MAKELPARAM(window.h, window.v));
}

bool IsPointerAction(const UserAction& action) {
  using Kind = UserAction::Kind;
  return action.kind == Kind::kPointerDown || action.kind == Kind::kPointerMove || action.kind == Kind::kPointerUp;
}

// The user's next steps come from the played script's following actions
// (the modal action source), one a poll.
void PollTrackingPointer() {
  using Kind = UserAction::Kind;
  Ui& ui = CurrentUi();
  Mouse& mouse = ui.mouse();
  if (mouse.buttonDown()) {
    mouse.Step();
    return;
  }
  std::optional<UserAction> next = ui.NextModalAction();
  if (next && !IsPointerAction(*next)) {
    ui.Play(*next);
    return;
  }
  if (next && (next->kind == Kind::kPointerMove || next->kind == Kind::kPointerUp)) {
    CurrentHost().messages().Spend(kScriptedMoveMilliseconds);
    ui.SetModifiers(next->modifiers);
    mouse.MoveUp(ScriptPagePoint(*next));
    return;
  }
  if (next) {
    PostScriptedPress(ui, *next);
    return;
  }
  const WindowPoint window = ToWindow(mouse.position());
  platform::PostMessageA(nullptr, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                         platform::MAKELPARAM(window.h, window.v));
}

void PollChoiceInput() {
  using Kind = UserAction::Kind;
  Ui& ui = CurrentUi();
  std::optional<UserAction> next = ui.NextModalAction();
  if (!next) {
    platform::PostMessageA(nullptr, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    return;
  }
  switch (next->kind) {
    case Kind::kAdvanceClock: CurrentHost().messages().Spend(next->milliseconds); return;
    case Kind::kPressKey:
      platform::PostMessageA(nullptr, platform::WM_KEYDOWN, VirtualKeyOf(next->key, next->text), 0);
      return;
    case Kind::kPointerMove:
    case Kind::kPointerUp:
      CurrentHost().messages().Spend(kScriptedMoveMilliseconds);
      ui.SetModifiers(next->modifiers);
      ui.mouse().MoveUp(ScriptPagePoint(*next));
      return;
    case Kind::kPointerDown:
      CurrentHost().messages().Spend(kScriptedMoveMilliseconds);
      PostScriptedPress(ui, *next);
      return;
    default: ui.Play(*next); return;
  }
}

// The view's window sits at the screen's origin. A drag of the user's ends
// first; where it was let go is the point that counts.
int32_t IsScreenPointOverDocument(int32_t x, int32_t y, int32_t /*timeout*/) {
  Mouse& mouse = CurrentUi().mouse();
  WindowPoint at{int16_t(std::clamp(y, -32768, 32767)), int16_t(std::clamp(x, -32768, 32767))};
  if (mouse.FinishDrag()) at = ToWindow(mouse.position());
  // A press held in a palette's item is over the document once the user lets
  // it go on the page.
  if (CurrentUi().itemPointer().held) {
    const std::optional<FixedPoint> end = CurrentUi().DragOutOfPalette();
    if (!end) return 0;
    at = ToWindow(*end);
  }
  Rect16 view{};
  CurrentHost().procs().GetViewRect(&view);
  if (CurrentHost().services().page == nullptr || CurrentHost().services().page->GetCurrentPage() == kNoRef) return 0;
  return at.v >= view.top && at.v < view.bottom && at.h >= view.left && at.h < view.right ? 1 : 0;
}

// The paint session takes this over while an image is edited (painting).
void GetMouseWindowPoint(WindowPoint* window) {
  if (window != nullptr) *window = ToWindow(CurrentUi().mouse().position());
}

}  // namespace

void InstallPointerProcs(Host& host) {
  HostProcs& procs = host.procs();
#define LM_PROC(name, offset, result, args) procs.name = name;
#define LM_PROC_ALIAS(name, alias, offset, result, args) procs.name = name;
#include "sdk/procs/pointer.def"
#undef LM_PROC
#undef LM_PROC_ALIAS
}

}  // namespace lm::host
