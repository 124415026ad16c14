// One align run: the reference rectangle, the list of objects that move,
// the two passes of moves along each axis, and the grid reference, inside
// one undoable step named "Align".
#pragma once

#include <cstdint>
#include <vector>

#include "align_settings.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::align {

// An object of the run with its bounds (measured with the run's stroke
// rule), kept current as it moves.
struct ListedObject {
  ObjectRef object;
  FixedRect bounds;
};

// 0 or the error that ended the run (the step then changes nothing).
int32_t AlignObjects(const AlignSettings& settings);

// The unlocked members of the selection, in selection order.
std::vector<ListedObject> CollectAlignObjects(bool includeStroke);
// The reference rectangle of references 1, 3 and 4; false when there is none.
bool ReferenceRect(const AlignSettings& settings, FixedRect& reference);
// The horizontal pass, then the vertical one, each from the same reference.
void ApplyAlignment(const AlignSettings& settings, const FixedRect& reference, std::vector<ListedObject>& list);
// The grid reference: each object's reference point snapped to the page's
// grid; 0, or the error of making the grid.
int32_t AlignToGrid(const AlignSettings& settings);

}  // namespace lm::align
