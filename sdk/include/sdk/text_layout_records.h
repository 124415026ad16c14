// Records of the host's text layout that modules read and write: the line
// table of a laid-out text, the shape block that steers the layout (wrap
// bands, slant, the link of a frame in a story), the link data of a frame,
// and the messages the layout sends to the shape block's owner.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm {

struct TextRecord;

// One entry of a text's line table (TextRecord::lineHeights, TextObjectInfo
// +12); the table holds one entry per line and one zeroed entry after the
// last. `extraSpacing` is the caller's: it is added to the line's height,
// and the next layout of the same text keeps it for the line of that number.
struct TextLineEntry {
  Fixed height;        // +0 the line's height with its leading and extra spacing
  Fixed fontHeight;    // +4 ascent and descent of the line's tallest style
  Fixed ascent;        // +8 from the line's top to its baseline
  Fixed extraSpacing;  // +12
  Fixed width;         // +16 the visible width of the laid-out characters
  Fixed left;          // +20 the first character's start, from the frame's left edge
  Fixed top;           // +24 the line's top, from the frame's top edge
  uint32_t flags;      // +28 TextLineFlag
};
static_assert(sizeof(TextLineEntry) == 32 && offsetof(TextLineEntry, extraSpacing) == 12);

enum TextLineFlag : uint32_t {
  kLineEndsHyphenated = 0x1,  // the line breaks a word and draws a hyphen after it
};

// --- the shape block (TextRecord::shapeBlock, TextObjectInfo::shapeBlock)

enum TextShapeKind : uint16_t {
  kShapeWrap = 1,    // a table of wrap bands follows the header
  kShapeLinked = 2,  // or-ed in: the block carries the frame's TextLinkData
  kShapeSlant = 16,  // any kind above 15 is a slant
};

struct TextShapeHeader {
  uint16_t kind;        // +0 TextShapeKind
  uint16_t maskWidth;   // +2 wrap: the mask's width, points
  uint32_t owner;       // +4 the code of the tool that made the block
  int16_t bandHeight;   // +8 wrap: points a band spans; slant: the previous extent
  int16_t slantCorner;  // +10
  Fixed firstRow;       // +12 wrap: the first band's top from the frame's top; slant: the extent
  Fixed endRow;         // +16 wrap: one past the last banded row; slant: the amount; link only: -10000
  int16_t bandCount;    // +20
  int16_t slantSign;    // +22
};
static_assert(sizeof(TextShapeHeader) == 24);

// One band of rows: where its lines start from the frame's left edge and
// how long they may be.
struct WrapBand {
  Fixed leftIndent;
  Fixed lineWidth;
};
static_assert(sizeof(WrapBand) == 8);

// The link of a frame in a story of linked frames, kept in its shape block
// after the bands (GetTextLinkData finds it).
struct TextLinkData {
  int16_t capacity;     // +0 the height the frame holds, whole points; 32000: unlimited
  int16_t reserved2;    // +2
  ObjectRef previous;   // +4 0: none
  ObjectRef next;       // +8 0: none
  uint16_t flowFlags;   // +12
  int16_t usedHeight;   // +14 the laid-out text's height, kept by the layout
  int16_t layoutValue;  // +16 the number of lines the frame holds, kept by the layout
  int16_t reserved18;   // +18
  ObjectRef self;       // +20
};
static_assert(sizeof(TextLinkData) == 24 && offsetof(TextLinkData, self) == 20);

inline constexpr int16_t kUnlimitedCapacity = 32000;
inline constexpr uint32_t kLinkOnlyShapeBlockSize = 50;
inline constexpr Fixed kLinkOnlyEndRow = -10000;

// The size of the area SaveTextDrawState keeps a drawing state's text
// settings in.
inline constexpr uint32_t kTextDrawStateSize = 112;

// --- messages the layout sends to the shape block's owner

// 78: the slant shift of one line; the answer is a Fixed shift of the line's
// start to the right. The second message word is the shape block.
inline constexpr uint32_t TM_TEXT_SLANT_OFFSET = 78;
struct SlantLineRecord {
  Fixed lineHeight;   // +0
  Fixed lineOffset;   // +4 the line's top from the frame's top
  Rect16 frame;       // +8
  uint16_t flags;     // +16
  int16_t vertical;   // +18
  Fixed extent;       // +20 out
  int16_t* answered;  // +24 out: set to 1 by a receiver that answers
};

// 135: the text of a linked frame was edited or laid out again. The second
// message word is the frame's shape block.
inline constexpr uint32_t TM_TEXT_REFLOW = 135;
inline constexpr int32_t kReflowPullAll = -99;
enum ReflowFlag : uint16_t {
  kReflowFillFromNext = 1,
  kReflowGiveBack = 2,
};
// The view's edit state a reflow request points to.
struct ReflowEditState {
  uint8_t reserved[64];
  int16_t caretLine;  // +64 the caret's line, clamped to the last; -1 when the caret is not in this frame
  int16_t reserved66[3];
  uint32_t rect[2];  // +72 receives the first 8 bytes of the frame's TextRecord
};
static_assert(sizeof(ReflowEditState) == 80 && offsetof(ReflowEditState, rect) == 72);

struct ReflowRequest {
  TextRecord** record;         // +0
  int32_t lineCount;           // +4 the wanted number of lines, or kReflowPullAll
  ReflowEditState* editState;  // +8
  uint16_t flags;              // +12 ReflowFlag
  uint16_t reserved;
};
template <>
struct MessageRecord<TM_TEXT_REFLOW> {
  using type = ReflowRequest;
};
// Without its request no frame is laid out.
template <>
struct MessageDoor<TM_TEXT_REFLOW> : EventDoor {};

// Sent around the drawing of wrapped text, and to ask for the area a wrap
// leaves, only when a tool that answers them is loaded.
inline constexpr uint32_t TM_TEXT_WRAP_DRAW_BEGIN = 0x0B000036;
inline constexpr uint32_t TM_TEXT_WRAP_DRAW_END = 0x0B000037;
inline constexpr uint32_t TM_GET_TEXT_AREA = 0x0B00003B;
inline constexpr uint32_t TM_WRAP_DRAW_BEGIN = TM_TEXT_WRAP_DRAW_BEGIN;
inline constexpr uint32_t TM_WRAP_DRAW_END = TM_TEXT_WRAP_DRAW_END;
inline constexpr uint32_t TM_GET_WRAP_BOUNDS = TM_GET_TEXT_AREA;
// The record TM_GET_TEXT_AREA carries (the two drawing messages carry the
// object alone, first): the owner sets `answered` when it gives the area.
struct TextAreaRequest {
  ObjectRef object;  // +0
  FixedRect bounds;  // +4 out
  int32_t answered;  // +20 out, 0 on entry
};
static_assert(sizeof(TextAreaRequest) == 24);

// --- the frame a text object's lines are laid out in (GetTextFrameInfo,
// SetTextFrameInfo): its outline and how far the lines keep in from each
// edge of the object's frame.
enum TextFrameShape : int32_t {
  kFrameRectangle = 1,
  kFrameRoundedRectangle = 2,
  kFrameOval = 3,
  kFrameDiamond = 4,
};
struct TextFrameInfo {
  uint32_t reserved0;
  Fixed insetTop;     // +4 points, 0 or more
  Fixed insetBottom;  // +8
  Fixed insetLeft;    // +12
  Fixed insetRight;   // +16
  uint32_t reserved20[2];
  int32_t shape;  // +28 TextFrameShape
};
static_assert(sizeof(TextFrameInfo) == 32 && offsetof(TextFrameInfo, shape) == 28);

}  // namespace lm
