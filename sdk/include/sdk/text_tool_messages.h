// Messages that the text tools answer for other modules: binding a text to a
// path (the text-on-a-path module, 'LmTe') and taking a new framed text into
// the text flow (the text-flow module, 'TexU').
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"

namespace lm {

inline constexpr uint32_t kTextOnPathTool = FourCC("LmTe");
inline constexpr uint32_t kTextFlowTool = FourCC("TexU");

// 0x0300001C to 'LmTe': make a text-on-a-path object of a text object and a
// path object. The receiver may convert the path first (`path` then names
// the converted object) and stores the new object in `result`; when the path
// cannot take the text, `result` keeps the value the sender gave it.
inline constexpr uint32_t TM_BIND_TEXT_TO_PATH = 0x0300001C;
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

// 0x1D00001C to the owner of a plug-in object offered as a path: the answer
// word starts 0; a nonzero low byte says the object can serve as one.
inline constexpr uint32_t TM_OBJECT_CAN_BE_PATH = 0x1D00001C;

// 0x0300003C to the speller ('SPEL', else 'SPLX'): the data is the address of
// a window point; the speller offers its suggestions for the word there.
inline constexpr uint32_t TM_SPELLER_SUGGEST_AT = 0x0300003C;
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

}  // namespace lm
