// The text module's tool state: 28 words in the data block of the module's
// shared slot, reached through the tool's data word. The blocks it names
// (the working record, the path points, the read listener) are kept beside
// it, since a 32-bit word cannot hold an address here; their words say
// whether one is held.
#pragma once

#include <cstdint>

#include "curve_text_record.h"
#include "sdk/geometry.h"
#include "sdk/procs/memory_types.h"
#include "sdk/procs/messages_types.h"
#include "sdk/procs/paths_types.h"

namespace lm::pathglyph {

struct CurveTextToolState {
  int32_t workingHeld;  // word 0: nonzero while a working record is held
  int32_t word1;
  int32_t settings[7];      // words 2..8: header bytes 4..31 of a new record
  ObjectRef text;           // word 9: the text being bound, -1
  ObjectRef path;           // word 10: the path being bound, -1
  ObjectRef edited;         // word 11: the object edited in place, -1
  PathDistanceCache cache;  // words 12..14
  int32_t pathHeld;         // word 15: nonzero while a path copy is held
  Fixed anchorDistance;     // word 16
  Fixed pathLength;         // word 17
  int32_t word18, word19, word20, word21;
  int16_t pointIndex;  // byte 88: path point that anchors the text, 1 = first
  int16_t half90;
  int32_t word23;            // pending path data of a read
  int32_t readListenerHeld;  // word 24
  int32_t caretTick;         // word 25
  int32_t duplicatePath;     // word 26
  ObjectRef menuObject;      // word 27
};
static_assert(sizeof(CurveTextToolState) == 112);
static_assert(offsetof(CurveTextToolState, pointIndex) == 88);
// Word 8 is also the switch for an interactive binding.
inline int32_t& InteractiveSwitch(CurveTextToolState& state) { return state.settings[6]; }

// The initial words, as the shared slot starts them.
CurveTextToolState InitialToolState();
// The state of the active document, or null without one.
CurveTextToolState* ToolState();

// The working record (word 0) and the path copy (word 15).
CurveTextRecord*& WorkingRecord();
// The path copy is a point block {0, n, points} of the host.
MemBlock& PathCopy();
// Frees and forgets the one or the other.
void FreeWorkingRecord();
void FreePathCopy();
void SetPathCopy(MemBlock points);

}  // namespace lm::pathglyph
