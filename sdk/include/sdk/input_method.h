// The system's input method and a text a tool-event hook edits: the host
// hands the hook the composition as the input method makes it (positions are
// byte offsets into the edited text, a double-byte character counting two),
// and asks it where the composition window goes and whether a point lies on
// the edited text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm {

// CompositionRecord: the composed text so far, which replaces the previous one.
inline constexpr uint32_t TM_HOOK_COMPOSITION_UPDATE = 0x2E000014;
// CompositionStart: the hook answers the byte offset the composition starts at.
inline constexpr uint32_t TM_HOOK_COMPOSITION_START = 0x2E000015;
// CompositionSpan: the composition ends; the text it made lies at start, length.
inline constexpr uint32_t TM_HOOK_COMPOSITION_END = 0x2E000016;
// CompositionSpan (start, end): the edited text's bytes given back to the
// input method to be composed again are selected.
inline constexpr uint32_t TM_HOOK_RECONVERT = 0x2E00001C;
// CompositionWindowQuery: where the input method's window goes.
inline constexpr uint32_t TM_HOOK_COMPOSITION_WINDOW = 0x03000050;
// EditedObjectHitQuery: whether the point lies on the edited text.
inline constexpr uint32_t TM_HOOK_HIT_EDITED = 0x0300005E;

// No data: the input method takes the edited text as its own (before its
// first composition there) and gives it up (after the composition ends). A
// hook that edits text answers 1.
inline constexpr uint32_t TM_HOOK_INPUT_ATTACH = 0x2E000017;
inline constexpr uint32_t TM_HOOK_INPUT_DETACH = 0x2E000018;
// InputFontQuery: whether the font typed in is a double-byte one (the input
// method's window shows the composition in it).
inline constexpr uint32_t TM_HOOK_INPUT_FONT = 0x2E00001A;
// InputMethodQuery: whether the edited text takes the composition in place.
inline constexpr uint32_t TM_HOOK_INPUT_IN_PLACE = 0x2E00001B;

// How a clause of the composition is shown: being typed, chosen, converted.
inline constexpr int32_t kClauseInput = 2;
inline constexpr int32_t kClauseTargetConverted = 3;
inline constexpr int32_t kClauseConverted = 4;
inline constexpr int32_t kClauseTargetNotConverted = 5;
inline constexpr int32_t kClausePlain = 6;

struct CompositionClause {
  int32_t start;      // bytes into the composed text
  int32_t length;     // bytes
  int32_t attribute;  // kClause..., negative: the same
};

struct CompositionRecord {
  const CompositionClause* clauses;
  int32_t clauseCount;
  const char* text;  // the composed bytes, lead and trail bytes of double-byte characters together
  int32_t length;
  int32_t base;    // the byte offset in the edited text where the composition stands
  int32_t cursor;  // the caret: bytes into the composed text
};

struct CompositionStart {
  int32_t offset;  // out
};

struct CompositionSpan {
  int32_t start;
  int32_t length;  // the end, for TM_HOOK_RECONVERT
};

struct CompositionWindowQuery {
  int32_t reserved[6];
  int32_t placed;  // +24: out 1 when the hook placed the window
  Fixed v;         // +28: out, document coordinates
  Fixed h;         // +32
};
static_assert(offsetof(CompositionWindowQuery, placed) == 24 && offsetof(CompositionWindowQuery, h) == 32);

struct EditedObjectHitQuery {
  int16_t hit;        // +0: out 1 on the edited text
  int16_t reserved2;  //
  ObjectRef object;   // +4: out the edited object
  FixedPoint point;   // +8: document coordinates
};

struct InputFontQuery {
  int16_t doubleByte;  // +0: out 1 for a double-byte font
  int16_t answered;    // +2: out 1
};

struct InputMethodQuery {
  int16_t inPlace;  // +0: out 1 when the text takes the composition in place
  int16_t reserved;
};

}  // namespace lm
