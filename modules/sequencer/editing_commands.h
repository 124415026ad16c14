// The palette's commands that make a new set and a new sequence, each named
// by the user; the new item becomes the selection.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

// -128 when the user cancelled the name.
int32_t NewSetCommand(DialogWindow* palette);
// With nothing selected a set is made first.
int32_t NewSequenceCommand(DialogWindow* palette);
// A double click on a set's or a sequence's row: its name (and a sequence's
// set) edited in the name dialog; -128 on Cancel.
int32_t RenameSet(DialogWindow* palette, Set set);
int32_t EditSequence(DialogWindow* palette, const ItemRef& ref, const ItemPath& path);

}  // namespace lm::sequencer
