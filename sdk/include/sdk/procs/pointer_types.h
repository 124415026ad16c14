// The pointer over the document view: window points, the mouse state, the
// records of the pointer's tool events, and the drag tracking procedure.
//
// The view shows the current page from its top left corner at the screen
// resolution; a window point is a pixel of the view, vertical first, and the
// view's window sits at the screen's origin.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm {

using WindowPoint = Point16;
struct ColorRecord;

// What GetMouseState fills and TrackMouseDrag starts from.
struct MouseState {
  WindowPoint point;   // +0
  uint16_t modifiers;  // +4: EventModifier bits
  uint8_t buttonDown;  // +6
  uint8_t clicks;      // +7: 2 for the second press of a double click
  uint32_t time;       // +8: the host's clock, milliseconds
};
static_assert(sizeof(MouseState) == 12);

// Modifier bits of the tool events' 16-bit modifier word.
enum EventModifier : uint16_t {
  kEventCommandKey = 0x20,  // the control key
  kEventAddKey = 0x200,     // the shift key: add to or take from the selection
  kEventCopyKey = 0x1000,   // the alt key: copy instead of move
};

// TM_HOOK_COLOR_DROP: a colour of the ink palette let go over the view; the
// hook that takes it sets `handled`.
struct ColorDropRecord {
  int32_t object;      // the object under the drop, or -1
  WindowPoint window;  // where it was dropped
  int32_t kind;        // kColorDropColor
  const ColorRecord* color;
  uint8_t handled;
};
inline constexpr int32_t kColorDropColor = 1;

// TM_TOOL_CONTEXT_MENU of a drawing tool: a right click on the view.
struct ToolContextEvent {
  FixedPoint point;    // +0: the document point
  WindowPoint window;  // +8
};
static_assert(sizeof(ToolContextEvent) == 12);

// TM_TOOL_MOUSE_DOWN, TM_TOOL_SET_CURSOR and TM_TOOL_DOUBLE_CLICK.
struct ToolMouseEvent {
  WindowPoint window;  // +0
  uint32_t time;       // +4
  uint16_t modifiers;  // +8: EventModifier bits
  uint16_t clicks;     // +10
  FixedPoint point;    // +12: the document point under the pointer
};
static_assert(sizeof(ToolMouseEvent) == 20);

// Called by TrackMouseDrag for each position the pointer reaches while the
// button is down (the document point); 0 ends the tracking early.
using DragTrackProc = int32_t (*)(MouseState* state, const FixedPoint* pointer, void* data);

// Modes of GetMousePosition.
enum MousePositionMode : int32_t {
  kMouseGivenPoint = 0x01,  // snap the point given instead of reading the pointer
  kMouseSnapGrid = 0x20,    // to the grid, when it is on
  kMouseSnapGuides = 0x40,  // to the guides, when they are on
};

// Half the side of a selection handle, in window pixels.
inline constexpr int16_t kHandleHalfSize = 3;

// The corner handles of a frame (NewFrameHandles): P1 top left, P2 top
// right, P3 bottom right, P4 bottom left, and a fifth point that closes the
// outline (P1 again). A tool dragging an edge moves the points itself and
// sets how many of them it shows.
struct FrameHandleBlock {
  int32_t reserved;      // +0
  int32_t pointCount;    // +4
  FixedPoint points[5];  // +8
};
static_assert(sizeof(FrameHandleBlock) == 48);

}  // namespace lm
