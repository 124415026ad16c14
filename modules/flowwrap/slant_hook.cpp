#include "slant_hook.h"

#include <utility>

#include "flowwrap_ids.h"
#include "frame_text.h"
#include "sdk/draw_port.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "slant_margin.h"
#include "text_geometry.h"

namespace lm::flowwrap {
namespace {

constexpr int32_t kCursorOnHandle = 6;
constexpr int32_t kCursorArrow = 1;
constexpr int32_t kPenInvert = 10;
constexpr int16_t kSlantEscapeKey = 27, kSlantCancelKey = 3;
constexpr uint32_t kHookEndForTool = 0x0300003D;
constexpr uint32_t kHookEndPlacing = 0x03000035;
constexpr uint32_t kHookMenuItemFirst = 0x0300004F;

struct SlantHookState {
  FrameHandleBlock* handles = nullptr;
  int32_t corner = -1;  // the corner kind, -1 until the first drag
  bool clickedOff = false;
  ObjectRef object = kNoObject;
  std::optional<TextLinkData> link;
  // Off while the host reselects the object: its redraw requests then
  // leave the handles alone.
  bool handlesDrawEnabled = true;
};

SlantHookState gHook;

int32_t SlantHook(uint32_t code, void* data);

bool ObjectMatrix(Matrix& matrix) { return Services().transform->GetObjectTransform(gHook.object, &matrix) != 0; }

WindowPoint WindowOf(FixedPoint point) {
  Matrix matrix{};
  if (ObjectMatrix(matrix)) Host().TransformFixedPoint(&point, &matrix);
  WindowPoint window{};
  Host().DocToWindowPoint(&point, &window);
  return window;
}

// The pointer in the frame's own space.
FixedPoint MouseInObject() {
  FixedPoint point{};
  Host().GetMousePosition(&point, 0);
  if (Matrix matrix{}; ObjectMatrix(matrix)) Host().UntransformFixedPoint(&point, &matrix);
  return point;
}

// The handle (1 to 4) under the window point; 0 for none. The far corners
// take part only until the first drag has chosen the edge.
int32_t HandleAt(WindowPoint window) {
  const int32_t count = gHook.corner == -1 ? 4 : 2;
  for (int32_t i = 0; i < count; ++i) {
    if (Host().IsPointOnHandle(window, WindowOf(gHook.handles->points[i])) != 0) return i + 1;
  }
  return 0;
}

// Shows (mark) or takes away the handles: all four before a drag, the one
// of the anchored corner after it.
void MarkHandles(bool mark) {
  if (!gHook.handlesDrawEnabled || gHook.handles == nullptr) return;
  auto show = [mark](FixedPoint point) {
    if (Matrix matrix{}; ObjectMatrix(matrix)) Host().TransformFixedPoint(&point, &matrix);
    if (mark) {
      Host().HighlightHandleAt(&point);
    } else {
      Host().InvalidateHandleAt(&point);
    }
  };
  if (gHook.corner == -1) {
    for (int32_t i = 0; i < 4; ++i) show(gHook.handles->points[i]);
  } else {
    show(gHook.handles->points[gHook.corner % 2 != 0 ? 1 : 0]);
  }
}

void DrawFrameOutline() { Context().drawPort->DrawPolygon(kVerbFrame, gHook.handles->points, 5); }

bool IsVertical() { return IsVerticalTextObject(gHook.object) != 0; }

// The corners a drag of `handle` moves. Horizontal text: the handle's edge
// across the frame, P1 and P2 (the far corners' edge is swapped in there).
// Vertical text, whose columns run down the frame: the handle's upright
// edge, the right one (P2, P3) from handles 2 and 3, the left one (P4, P1)
// from 1 and 4, so that the top edge P1 P2 takes the slope the columns'
// starts follow.
std::pair<int, int> DraggedCorners(int32_t handle, bool vertical) {
  if (!vertical) return {0, 1};
  return handle == 2 || handle == 3 ? std::pair{1, 2} : std::pair{3, 0};
}

// Follows the pointer with the dragged edge (its two corners, and the
// closing point), then slants the text by the moved edge.
void DragHandle(int32_t handle) {
  FrameHandleBlock& block = *gHook.handles;
  FixedPoint* p = block.points;
  if (gHook.corner == -1) gHook.corner = handle - 1;
  const bool vertical = IsVertical();
  const bool far = !vertical && gHook.corner >= 2;
  const auto [from, to] = DraggedCorners(handle, vertical);
  DrawPortProcs& port = *Context().drawPort;
  port.ResetPen();
  port.SetPenMode(kPenInvert);
  if (far) {
    std::swap(p[0], p[2]);
    std::swap(p[1], p[3]);
  }
  block.pointCount = 5;
  p[4] = p[0];
  FixedPoint last = MouseInObject();
  DrawFrameOutline();
  while (Host().IsMouseButtonDown() != 0) {
    const FixedPoint now = MouseInObject();
    const Fixed step = vertical ? now.v - last.v : now.h - last.h;
    last = now;
    if (step == 0) continue;
    DrawFrameOutline();
    for (int i : {from, to}) (vertical ? p[i].v : p[i].h) += step;
    p[4] = p[0];
    DrawFrameOutline();
    Host().DragOutline(&p[from], &p[to]);
  }
  DrawFrameOutline();
  if (far) {
    std::swap(p[0], p[2]);
    std::swap(p[1], p[3]);
  }
  p[4] = p[0];
  const Fixed amount =
      vertical ? -Host().FixedDiv(p[0].v - p[1].v, p[0].h - p[1].h) : Host().FixedDiv(p[2].h - p[1].h, p[2].v - p[1].v);
  const ObjectRef text = gHook.object;
  if (Host().SetEditObject(text) == 0 && Context().editObject == text && Context().activeText != nullptr) {
    // Every drag is an undo step of its own.
    Host().BeginUndoStep();
    Services().undo->SetUndoText(ToolString().FromResource(kStrUndoSlant).Text(),
                                 ToolString().FromResource(kStrRedoSlant).Text());
    RecordSlantChange(text);
    Host().SetEditObject(text);
    if (ApplySlant(amount, int16_t(gHook.corner), gHook.link) == 0) StoreTextOrUpdate(nullptr, text);
    Host().RecalcObjectBounds(text, 0);
    Host().EndEditObject(text, 0);
    Host().EndUndoStep();
  }
  block.pointCount = 2;
}

void Press(const ToolMouseEvent& event) {
  ViewProcs& view = *Context().viewProcs;
  view.BeginViewDrawing();
  if (const int32_t handle = HandleAt(event.window); handle != 0) {
    MarkHandles(false);
    DragHandle(handle);
    gHook.handlesDrawEnabled = false;
    Host().InvalidateObject(gHook.object, 1);
    gHook.handlesDrawEnabled = true;
    MarkHandles(true);
  } else if (!gHook.clickedOff) {
    gHook.clickedOff = true;
  } else {
    EndSlantHook();
  }
  view.EndViewDrawing();
}

void DisableItem(MenuHandle item) {
  if (item != nullptr) Host().DisableMenuItem(item);
}

// The first Edit-menu query of the hooks: the item to enable or not.
struct HookMenuItemEvent {
  MenuHandle item;
};

int32_t EndHookAnswering(int32_t answer) {
  EndSlantHook();
  return answer;
}

// While the hook runs the press is the hook's: the selection tool does not
// move the text.
const MessageTable kSlantHookEvents =
    MessageTable{}
        .On<TM_TOOL_MOUSE_DOWN>([] { return 1; })
        .On<TM_TOOL_SET_CURSOR>([] { return 1; })
        .On<TM_HOOK_MOUSE_DOWN>([](const ToolMouseEvent& event) {
          Press(event);
          return 1;
        })
        .On<kHookEndPlacing>([] { return EndHookAnswering(0); })
        .On<TM_HOOK_SET_CURSOR>([](const ToolMouseEvent& event) {
          Host().SetStandardCursor(HandleAt(event.window) != 0 ? kCursorOnHandle : kCursorArrow);
          return 1;
        })
        .On<TM_HOOK_KEY_DOWN>([](const ToolKeyRecord& key) {
          if (key.key != kSlantEscapeKey && key.key != kSlantCancelKey) return 0;
          return EndHookAnswering(1);
        })
        .On<TM_HOOK_FINISH>([] { return EndHookAnswering(1); })
        .On<kHookEndForTool>([] { return EndHookAnswering(1); })
        .On<TM_HOOK_REDRAW>([] {
          ViewProcs& view = *Context().viewProcs;
          view.BeginViewDrawing();
          MarkHandles(false);
          view.EndViewDrawing();
          return 1;
        })
        .On<kHookMenuItemFirst, HookMenuItemEvent>([](const HookMenuItemEvent& event) {
          DisableItem(event.item);
          return 1;
        })
        .On<TM_TOOL_EDIT_CAN_PASTE, EditCanPasteRecord>([](const EditCanPasteRecord& record) {
          DisableItem(record.item);
          return 1;
        })
        .On<TM_TOOL_EDIT_CAN_COPY, EditCanCopyRecord>([](const EditCanCopyRecord& record) {
          DisableItem(record.item);
          return 1;
        });

int32_t SlantHook(uint32_t code, void* data) {
  if (gHook.object == kNoObject) return 0;
  return kSlantHookEvents.Dispatch(code, data);
}

}  // namespace

bool StartSlantHook(ObjectRef text, FrameHandleBlock* handles, const std::optional<TextLinkData>& link) {
  // One slant editing at a time: an earlier one of the module ends first.
  EndSlantHook();
  if (Host().InstallToolEventHook(Guarded<&SlantHook>) == 0) return false;
  gHook = SlantHookState{handles, -1, false, text, link, true};
  MarkHandles(true);
  return true;
}

void EndSlantHook() {
  if (gHook.object == kNoObject) return;
  const SlantHookState ended = gHook;
  Host().RemoveToolEventHook(Guarded<&SlantHook>);
  MarkHandles(false);
  gHook = SlantHookState{};
  gHook.handlesDrawEnabled = false;
  Host().DeselectForEdit(ended.object);
  Host().SelectOnly(ended.object);
  gHook.handlesDrawEnabled = true;
  Host().FreeMemBlock(ended.handles);
}

ObjectRef SlantedObject() { return gHook.object; }

}  // namespace lm::flowwrap
