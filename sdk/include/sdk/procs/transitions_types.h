// What the host's list of slide transitions hands its callers: one entry a
// registered transition, and the callback that walks them.
#pragma once

#include <cstdint>

namespace lm {

struct PageTransition;
struct TransitionRecord;

// One offered transition: a 16-bit value the host keeps for it (its place in
// the list, from 1), its kind and its length-prefixed name.
struct TransitionEntry {
  int16_t value;
  int32_t kind;
  uint8_t name[64];
};

// Answers 0 to go on to the next entry, anything else to stop the walk.
using TransitionEntryProc = int32_t (*)(const TransitionEntry* entry, void* state);

}  // namespace lm
