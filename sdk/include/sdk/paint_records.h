// Records of paint editing: the messages the host's paint editing session
// sends to the current paint tool, the host's paint-parameter block that a
// paint entry reaches through FilterRecord::paintParams, and the selection
// modes.
//
// These records live in memory only and keep their fields in the host's
// order with native widths; "+N" is a field's place in the host's original
// packed 32-bit layout.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/fixed.h"
#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/message_record.h"

namespace platform {
struct HWND__;
}  // namespace platform

namespace lm {

struct PESessionSuite;
struct PaintUtilsSuite;
struct PaintChangeProcs;

// A paint entry of a module, as NewPaintToolPlugIn registers it; opaque.
struct PaintPlugIn;

// --- messages of paint editing (0x05: the paint session and paint tools)
// The press in the image: one paint operation (PaintMouseEvent).
// A paint tool's event whose record is missing is not handled (EventDoor).
inline constexpr uint32_t TM_PAINT_MOUSE_DOWN = 0x05000001;
struct PaintMouseEvent;
template <>
struct MessageRecord<TM_PAINT_MOUSE_DOWN> {
  using type = PaintMouseEvent;
};
template <>
struct MessageDoor<TM_PAINT_MOUSE_DOWN> : EventDoor {};
inline constexpr uint32_t TM_PAINT_STROKE = TM_PAINT_MOUSE_DOWN;
inline constexpr uint32_t TM_PAINT_SET_CURSOR = 0x05000002;
struct PaintCursorEvent;
template <>
struct MessageRecord<TM_PAINT_SET_CURSOR> {
  using type = PaintCursorEvent;
};
template <>
struct MessageDoor<TM_PAINT_SET_CURSOR> : EventDoor {};
// (TM_GET_PIPL_ENTRY 0x05000005 is in sdk/filter_records.h.)
inline constexpr uint32_t TM_PAINT_KEY_EVENT_1 = 0x0500000C;
struct PaintKeyEvent;
template <>
struct MessageRecord<TM_PAINT_KEY_EVENT_1> {
  using type = PaintKeyEvent;
};
template <>
struct MessageDoor<TM_PAINT_KEY_EVENT_1> : EventDoor {};
inline constexpr uint32_t TM_PAINT_KEY_EVENT_2 = 0x0500000D;
template <>
struct MessageRecord<TM_PAINT_KEY_EVENT_2> {
  using type = PaintKeyEvent;
};
template <>
struct MessageDoor<TM_PAINT_KEY_EVENT_2> : EventDoor {};
inline constexpr uint32_t TM_TOOL_SAVE_SETTINGS = 0x0500000E;
inline constexpr uint32_t TM_TOOL_GET_BRUSH_INDEX = 0x0500000F;
struct ToolBrushIndexRecord;
template <>
struct MessageRecord<TM_TOOL_GET_BRUSH_INDEX> {
  using type = ToolBrushIndexRecord;
};
template <>
struct MessageDoor<TM_TOOL_GET_BRUSH_INDEX> : EventDoor {};
inline constexpr uint32_t TM_TOOL_SET_BRUSH_INDEX = 0x05000010;
template <>
struct MessageRecord<TM_TOOL_SET_BRUSH_INDEX> {
  using type = ToolBrushIndexRecord;
};
template <>
struct MessageDoor<TM_TOOL_SET_BRUSH_INDEX> : EventDoor {};
inline constexpr uint32_t TM_TOOL_SET_BLEND_MODE = 0x05000011;
struct ToolBlendModeRecord;
template <>
struct MessageRecord<TM_TOOL_SET_BLEND_MODE> {
  using type = ToolBlendModeRecord;
};
template <>
struct MessageDoor<TM_TOOL_SET_BLEND_MODE> : EventDoor {};
inline constexpr uint32_t TM_SHOW_BRUSH_POINTER = 0x05000012;
struct BrushPointerRequest;
template <>
struct MessageRecord<TM_SHOW_BRUSH_POINTER> {
  using type = BrushPointerRequest;
};
inline constexpr uint32_t TM_HIDE_BRUSH_POINTER = 0x05000013;
inline constexpr uint32_t TM_BEGIN_BRUSH_POINTER = 0x05000014;
inline constexpr uint32_t TM_END_BRUSH_POINTER = 0x05000015;
inline constexpr uint32_t TM_TOOL_GET_PLUGIN = 0x05000017;
struct PaintFilterRecord;
template <>
struct MessageRecord<TM_TOOL_GET_PLUGIN> {
  using type = PaintFilterRecord;
};
template <>
struct MessageDoor<TM_TOOL_GET_PLUGIN> : EventDoor {};
inline constexpr uint32_t TM_SET_PAINT_MODE = 0x05000019;
template <>
struct MessageRecord<TM_SET_PAINT_MODE> {
  using type = int16_t;
};
inline constexpr uint32_t TM_SET_BRUSH_POINTER_MODE = 0x0500001A;
template <>
struct MessageRecord<TM_SET_BRUSH_POINTER_MODE> {
  using type = int16_t;
};
inline constexpr uint32_t TM_SET_POINTER_OVERRIDE = 0x0500001B;
template <>
struct MessageRecord<TM_SET_POINTER_OVERRIDE> {
  using type = int16_t;
};
// The Brushes palette's requests.
inline constexpr uint32_t TM_GET_BRUSH_SETTINGS = 0x05000065;
template <>
struct MessageRecord<TM_GET_BRUSH_SETTINGS> {
  using type = uint16_t[2];
};
inline constexpr uint32_t TM_SET_MODE_POPUP = 0x05000066;
struct MenuNode;
// The mode menu (a MenuHandle).
template <>
struct MessageRecord<TM_SET_MODE_POPUP> {
  using type = MenuNode*;
};
inline constexpr uint32_t TM_SET_MODE_CHOICE = 0x05000067;
template <>
struct MessageRecord<TM_SET_MODE_CHOICE> {
  using type = int16_t;
};
inline constexpr uint32_t TM_SET_SLIDER_VALUE = 0x05000068;
template <>
struct MessageRecord<TM_SET_SLIDER_VALUE> {
  using type = int16_t;
};
inline constexpr uint32_t TM_SET_SLIDER_CAPTION = 0x05000069;
template <>
struct MessageRecord<TM_SET_SLIDER_CAPTION> {
  using type = const char*;
};
inline constexpr uint32_t TM_SELECT_BRUSH = 0x0500006A;
template <>
struct MessageRecord<TM_SELECT_BRUSH> {
  using type = int16_t;
};
// The brush button of a painting tool's option bar was clicked: the paint
// module shows its brush pop-up under the anchor window.
inline constexpr uint32_t TM_SHOW_BRUSH_POPUP = 0x0500006B;
struct BrushPopupRequest {
  uint32_t reserved[3];
  ::platform::HWND__* anchor;  // the window the pop-up opens under
};
template <>
struct MessageRecord<TM_SHOW_BRUSH_POPUP> {
  using type = BrushPopupRequest;
};
// {32-bit signed index; out brush}: the brush of the Brushes palette's list.
inline constexpr uint32_t TM_GET_BRUSH = 0x20000009;
struct Brush;
struct BrushRequest {
  int32_t index;
  Brush* brush;  // out
};
template <>
struct MessageRecord<TM_GET_BRUSH> {
  using type = BrushRequest;
};

// Tool events a paint tool passes on to the 'DROP' tool's handler
// (TM_GET_TOOL_TARGET) while the modifier state is exactly kDropModifiers;
// points are document coordinates (16.16).
inline constexpr uint32_t kDropToolCode = 0x44524F50;  // 'DROP'
inline constexpr uint32_t kDropModifiers = 288;
inline constexpr uint16_t kDropKeyCode = 2338;
// TM_TOOL_SET_CURSOR and TM_TOOL_MOUSE_DOWN (the cursor leaves `modifiers`
// 0); TM_TOOL_REFRESH_CURSOR carries the 16-bit modifier word alone.
struct PaintToolPointEvent {
  Fixed x;
  Fixed y;
  uint16_t modifiers;
};
// TM_TOOL_KEY_DOWN.
struct PaintToolKeyEvent {
  uint16_t modifiers;
  uint8_t character;
  uint16_t keyCode;
  Fixed x;
  Fixed y;
};
// TM_TOOL_CONTEXT_MENU.
struct PaintToolContextEvent {
  Fixed x;
  Fixed y;
  Point16 window;
  uint16_t modifiers;
};

// TM_TOOL_GET_BRUSH_INDEX (both out) and TM_TOOL_SET_BRUSH_INDEX (`index`).
struct ToolBrushIndexRecord {
  int32_t index;
  int16_t value;  // the tool's own word beside its brush
};
// TM_TOOL_SET_BLEND_MODE: the tool takes `mode` and answers the entry the
// Brushes palette's mode pop-up shows for it.
struct ToolBlendModeRecord {
  int16_t mode;
  int16_t shown;  // out
};

// The paint tools' own names of messages the Brushes palette's names share.
// The image mode changed, or the tool became the current one: an optional
// PaintImageModeRecord (none leaves the tool's last mode).
inline constexpr uint32_t TM_PAINT_IMAGE_MODE_CHANGED = 0x05000003;
inline constexpr uint32_t TM_PAINT_TOOL_ACTIVATED = 0x0500000A;
inline constexpr uint32_t TM_PAINT_TOOL_DEACTIVATED = 0x0500000B;
inline constexpr uint32_t TM_PAINT_SAVE_SETTINGS = TM_TOOL_SAVE_SETTINGS;
inline constexpr uint32_t TM_PAINT_GET_BRUSH_INDEX = TM_TOOL_GET_BRUSH_INDEX;
inline constexpr uint32_t TM_PAINT_SET_BRUSH_INDEX = TM_TOOL_SET_BRUSH_INDEX;
// {16-bit blend mode in, 16-bit modes-menu command out} (ToolBlendModeRecord).
inline constexpr uint32_t TM_PAINT_MODE_FOR_INDEX = TM_TOOL_SET_BLEND_MODE;
// The pointer moved over the view without the button, to the current tool:
// the document point (FixedPoint). The Paintbrush's outline follows it.
inline constexpr uint32_t TM_PAINT_POINTER_AT = 0x03000010;
template <>
struct MessageRecord<TM_PAINT_POINTER_AT> {
  using type = FixedPoint;
};
template <>
struct MessageDoor<TM_PAINT_POINTER_AT> : EventDoor {};
inline constexpr uint32_t TM_PAINT_USES_BRUSH = 0x05000016;
struct PaintUsesBrushRecord;
template <>
struct MessageRecord<TM_PAINT_USES_BRUSH> {
  using type = PaintUsesBrushRecord;
};
template <>
struct MessageDoor<TM_PAINT_USES_BRUSH> : EventDoor {};
inline constexpr uint32_t TM_PAINT_GET_FILTER = TM_TOOL_GET_PLUGIN;  // PaintFilterRecord
// The image mode (FilterRecord::imageMode) the tool now paints in.
struct PaintImageModeRecord {
  int32_t reserved;
  int16_t imageMode;  // +4
};
struct PaintUsesBrushRecord {
  int32_t reserved;
  int16_t usesBrush;  // +4: set to 1 by a tool that paints with the brush
};
struct PaintFilterRecord {
  int16_t hasFilter;    // set to 1
  PaintPlugIn* filter;  // +4: the tool's paint entry
};

// Selection modes: how a new mask meets the selection.
inline constexpr int16_t kSelectionReplace = 1;
inline constexpr int16_t kSelectionAdd = 2;
inline constexpr int16_t kSelectionSubtract = 3;
inline constexpr int16_t kSelectionIntersect = 4;

// Modifier bits of paint events.
inline constexpr uint16_t kPaintKeyShift = 0x0200;
inline constexpr uint16_t kPaintKeyControl = 0x1000;
inline constexpr uint16_t kPaintKeyAlt = 0x0020;
// The Lasso's add key on a press (the host sets it with Shift).
inline constexpr uint16_t kPaintKeyLassoAdd = 0x0004;

// The data of TM_PAINT_MOUSE_DOWN (= TM_PAINT_STROKE): a press in the image
// being edited, sent to the current paint tool's procedure.
struct PaintMouseEvent {
  Fixed v;                  // +0: image coordinates of the press (pixels, 16.16)
  Fixed h;                  // +4
  Point16 windowPoint;      // +8: the press in window pixels
  uint32_t reserved12;      // +12
  Point16 clickPoint;       // +16: the window point of the click-without-drag test
  uint32_t reserved20[2];   // +20
  ImageDoc* image;          // +28: the image being edited (the session)
  uint16_t keys;            // +32: modifier bits (kPaintKey...; 0x0004 and 0x0008 on a press)
  int16_t reserved34;       // +34
  int32_t hasSelection;     // +36: nonzero when the image has a selection
  int32_t inSelection;      // +40: nonzero when the press lies in the selection
  int16_t imageMode;        // +44: FilterRecord::imageMode of the image
  int16_t reserved46;       // +46
  PaintUtilsSuite* utils;   // +48: the "LM Paint Utils Suite" table
  PESessionSuite* session;  // +52: the "QZX LM PESession Suite" table
  // The undoable change a tool makes itself (sdk/services/paint_change.h).
  PaintChangeProcs* changeProcs;
};

// TM_PAINT_SET_CURSOR: the pointer moves over the image.
struct PaintCursorEvent {
  Fixed v;
  Fixed h;
  uint32_t reserved8[5];
  ImageDoc* image;
  uint16_t modifiers;  // at the place of PaintMouseEvent::keys
  int16_t reserved;
  int32_t hasSelection;
  int32_t inSelection;
};

// TM_PAINT_KEY_EVENT_1 / _2: a key changed while the pointer is over the image.
struct PaintKeyEvent {
  uint8_t reserved[34];
  uint16_t keyCode;  // the modifier keys give 2336 and 2337
  uint16_t modifiers;
  int16_t reserved38;
  int32_t hasSelection;
  int32_t inSelection;
};

// The host's paint-parameter block of a paint entry run (RunPaintFilter),
// reached through FilterRecord::paintParams. Its head is the dab context of
// the framework's compositing: the changed flag and area, the tile whose
// stroke coverage is delivered, the coverage, and the image.
struct PaintParams {
  uint8_t updateFlag;  // +0: set to 0 with updateRect before a display refresh
  Rect16 updateRect;   // +1: the area the entry has just changed
  // +9: the entry tells the host that a stroke is under way (1).
  void (*setStrokeActive)(uint8_t active);
  uint8_t hostRequest1;   // +13
  uint16_t hostRequest2;  // +18
  uint16_t hostRequest3;  // +20
  // +52: the tile whose stroke coverage the entry asks for at the next
  // advanceState (at most one 128 x 128 tile of the image grid); the host
  // clips it to the tile and the image and writes back what it delivered.
  Rect16 tileRect;
  uint8_t* tileData;          // +60: 8-bit stroke coverage of tileRect
  int32_t tileRowBytes;       // +64
  uint8_t hostRequest4;       // +68
  Fixed pointerH;             // +69: the current pointer sample, image pixels
  Fixed pointerV;             // +73
  Fixed pressure;             // +77: 1.0 = 65536; 0 when unknown
  Rect16 brushBounds;         // +81: from (0, 0): bottom and right are the brush's size
  Point16 brushHotspot;       // +89: the brush point placed under the pointer
  int16_t placementFlag1;     // +93
  int16_t placementFlag2;     // +117
  const uint8_t* brushMask;   // +119: 0 outside, 255 full
  int32_t brushMaskRowBytes;  // +123
  int32_t spacing;            // +127: pointer positions from one dab to the next
  // +195: runs selectors 26 and 27 of `entry` over the image at once.
  int16_t (*renderGradient)(FilterEntry entry);
  void (*revertGradient)();  // +203
  Rect16 paintRect;          // +399: at most 128 columns and 256 rows
  int32_t flushThreshold;    // +413
  ImageDoc* paintImage;      // +419: the image being painted
  // Set by the entry before an advanceState whose outRect it writes whole
  // without reading it: the host may then hand out the output without the
  // image's pixels in it. The entry clears it again afterwards.
  uint8_t overwritesOutput;
  // Set by the entry before an advanceState that asks for several planes of
  // outRect, with inRect and the input planes the same: a host that can
  // then hands each plane's own pixels out in place, plane outLoPlane + k at
  // outPlanes[k] with its row stride at outPlaneRowBytes[k] (inData and
  // outData point at the first plane, one byte a pixel), and sets
  // planesInPlace to 1; one that cannot delivers the interleaved copy and
  // leaves planesInPlace as it found it, which the entry sets to 0 first.
  // The entry clears separatePlanes again afterwards.
  uint8_t separatePlanes;
  uint8_t planesInPlace;
  uint8_t* outPlanes[kMaxImageChannels];
  int32_t outPlaneRowBytes[kMaxImageChannels];
};

// The fields of PaintUtilsSuite::CombineSelectionTile's record that the host
// reads; the others are the tools' and stay as they set them.
struct SelectionCombineRecord {
  int16_t operation;  // 1 replace, 3 add, 2 subtract and intersect
  int16_t level;      // 255
  int16_t reserved4[2];
  int32_t reserved8;
  int32_t reserved12;  // 1
  int32_t invert;      // 1 for subtract: the new mask counts inverted
  Channel* source;     // the new mask
  int32_t reserved24[3];
  Channel* selection;  // the image's selection mask (null: none)
  int32_t reserved40;
  uint8_t reserved44[44];
  Channel* result;        // where the combined tile goes (the new mask)
  Channel* oldSelection;  // the image's selection mask
  uint8_t* work;          // the tool's 65536-byte work block
};

// TM_SHOW_BRUSH_POINTER's record: where the brush size pointer goes, in
// image pixels (16.16), on the image the host names; the module sets
// `filled` to 1 when it wrote the position.
struct BrushPointerRequest {
  Fixed v;
  Fixed h;
  ImageDoc* image;
  int16_t filled;
};

}  // namespace lm
