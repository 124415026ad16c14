// Messages that the text tools answer for other modules: binding a text to a
// path (the text-on-a-path module, 'LmTe') and taking a new framed text into
// the text flow (the text-flow module, 'TexU').
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"
#include "sdk/text_exchange.h"

namespace lm {

inline constexpr uint32_t kTextOnPathTool = FourCC("LmTe");
inline constexpr uint32_t kTextFlowTool = FourCC("TexU");

// 0x0300001C to 'LmTe': make a text-on-a-path object of a text object and a
// path object. The receiver may convert the path first (`path` then names
// the converted object) and stores the new object in `result`; when the path
// cannot take the text, `result` keeps the value the sender gave it.
inline constexpr uint32_t TM_BIND_TEXT_TO_PATH = 0x0300001C;
struct BindTextToPathRequest;
template <>
struct MessageRecord<TM_BIND_TEXT_TO_PATH> {
  using type = BindTextToPathRequest;
};
inline constexpr uint32_t TM_MAKE_CURVE_TEXT = TM_BIND_TEXT_TO_PATH;
struct BindTextToPathRequest {
  ObjectRef text;
  ObjectRef path;
  ObjectRef result;
};
static_assert(sizeof(BindTextToPathRequest) == 12);

// 236 to 'TexU', sent with the selector kFlowTextNewFrame and a text object
// reference as the message data: the text-flow module takes the object as
// it takes its own flow request of that selector, without undo records.
inline constexpr uint32_t TM_NEW_TEXT_FRAME = 236;
// 154 to 'TexU': the flow request itself (the object, the selector in the
// low 16 bits of the second word); 236 is its quiet form.
inline constexpr uint32_t TM_FLOW_TEXT = 154;
inline constexpr int32_t kFlowTextNewFrame = 7;
// The selector the host sends after the user typed into or deleted from the
// text in edit of a fixed frame.
inline constexpr int32_t kFlowTextEdited = 4;

// 0x1D00001C to the owner of a plug-in object offered as a path: the answer
// word starts 0; a nonzero low byte says the object can serve as one.
inline constexpr uint32_t TM_OBJECT_CAN_BE_PATH = 0x1D00001C;

// To the speller ('SPEL', else 'SPLX'): the data is the address of a window
// point; the speller offers its suggestions for the word there. The same
// message as TM_SUGGEST_AT_POINT, under the curve-text tool's name.
inline constexpr uint32_t TM_SPELLER_SUGGEST_AT = TM_SUGGEST_AT_POINT;
inline constexpr uint32_t kSpellerTool = FourCC("SPEL");
inline constexpr uint32_t kSpellerToolAlt = FourCC("SPLX");
// The speller's change stamp: a 4-byte preference block ('SPEL', 3) holding
// the tick count of its last dictionary refresh.
inline constexpr int32_t kSpellerStampBlock = 3;

// 0x2D000001 to the owner of an effect stroke: the owner fills in the two
// widths of the stroke whose data the record carries.
inline constexpr uint32_t TM_EFFECT_RECORD_QUERY = 0x2D000001;
struct EffectRecordQuery {
  void* strokeData;  // a copy of the stroke's data block
  Fixed widths[2];
  uint32_t reserved[2];
};

// --- the text utilities ('TexU'): text flow between linked frames and wrap.
// Messages the module answers beside TM_TEXT_REFLOW (135), TM_FLOW_TEXT (154)
// and its quiet form TM_NEW_TEXT_FRAME (236).

// 131: an object changed; messageData the sub-code (a plain value),
// messageData2 the object. Sub-code 2 asks for the repair of the object's
// text chains at once.
inline constexpr uint32_t TM_OBJECT_NOTIFY = 131;
inline constexpr int32_t kObjectNotifyRepairChains = 2;
// 151: draw the flow marker of a linked frame; messageData its TextObjectInfo.
inline constexpr uint32_t TM_DRAW_FLOW_MARKER = 151;
struct TextObjectInfo;
template <>
struct MessageRecord<TM_DRAW_FLOW_MARKER> {
  using type = TextObjectInfo;
};
// Without its record no marker is drawn.
template <>
struct MessageDoor<TM_DRAW_FLOW_MARKER> : EventDoor {};
// 153 to 'TexU': a click on a frame's flow marker; messageData the text
// object, messageData2 the host's hit-test value. Answers nonzero when hit.
inline constexpr uint32_t TM_FLOW_MARKER_HIT = 153;
// 167: an object's text or shape changed (messageData the object).
inline constexpr uint32_t TM_OBJECT_CHANGED = 167;
// 170, 173, 6922: check the text chains of the document's layers: all,
// from the layer index in the low word of messageData, from layer 1.
inline constexpr uint32_t TM_CHECK_TEXT_CHAINS = 170;
inline constexpr uint32_t TM_CHECK_TEXT_CHAINS_FROM = 173;
inline constexpr uint32_t TM_CHECK_TEXT_CHAINS_FROM_FIRST = 6922;
// 223: the length of the text in edit changed.
inline constexpr uint32_t TM_TEXT_LENGTH_CHANGED = 223;
struct TextLengthChange;
template <>
struct MessageRecord<TM_TEXT_LENGTH_CHANGED> {
  using type = TextLengthChange;
};
struct TextLengthChange {
  int32_t oldLength;     // +0
  int32_t targetLength;  // +4
  int32_t newLength;     // +8
};
static_assert(sizeof(TextLengthChange) == 12);
// 224: a wrap asked for by another module (the object specs palette).
inline constexpr uint32_t TM_WRAP_REQUEST = 224;
struct WrapRequest {
  uint8_t mode;  // +0
  uint8_t reserved1;
  int16_t recordUndo;  // +2
  ObjectRef object;    // +4
};
static_assert(sizeof(WrapRequest) == 8);
template <>
struct MessageRecord<TM_WRAP_REQUEST> {
  using type = WrapRequest;
};
// 237: the frame of the text in edit was scaled; the edges it had before.
inline constexpr uint32_t TM_TEXT_FRAME_SCALED = 237;
struct TextFrameScaled {
  int32_t reserved0;  // +0
  Fixed before[2];    // +4, +8
};
// 245: the host asks for the wraps of objects: a block of object references
// (the text first), or of one object (a 4-byte block) whose wrap is removed.
inline constexpr uint32_t TM_WRAP_OBJECTS = 245;
struct WrapObjectsRequest;
template <>
struct MessageRecord<TM_WRAP_OBJECTS> {
  using type = WrapObjectsRequest;
};
struct WrapObjectsRequest {
  int16_t mode;        // +0
  int16_t recordUndo;  // +2
  MemBlock objects;    // +4
};
// 246: the low word of messageData sets how reflows that arrive while one
// runs are handled: 0 at once, 1 deferred (the default), 2 always deferred.
inline constexpr uint32_t TM_SET_FLOW_DEFERRAL = 246;
// 259: link the listed text objects into one chain, as one undo step.
inline constexpr uint32_t TM_LINK_TEXT_OBJECTS = 259;
struct LinkTextObjectsRequest {
  MemBlock objects;  // +0 a block of object references
};
template <>
struct MessageRecord<TM_LINK_TEXT_OBJECTS> {
  using type = LinkTextObjectsRequest;
};
// 0x1D000007 to 'TexU': the member references of a wrap were mapped (the
// host's copy map at +8), as TM_REMAP_OBJECT_REFS.
inline constexpr uint32_t TM_ATTACHMENT_REFS_MAPPED = 0x1D000007;

// The host's own text tool: tools that make text hand it the events they do
// not take themselves (FindPaletteTool, DeliverMessage).
inline constexpr uint32_t kHostTextTool = FourCC("TEXT");

}  // namespace lm
