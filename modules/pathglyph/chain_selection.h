// A selection that runs from the edited member of a chain into another
// one: a drag onto another member extends it there, and deleting or typing
// over it takes the stretch out of every member it covers.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::pathglyph {

// The characters of the chain's members before the member (the edited one
// counted without its closing blank).
int32_t CharsBefore(ObjectRef member);
// When the point lies on another member of the edited object's chain, the
// selection runs from the caret's anchor to the character there; false
// otherwise (the selection is then the edited member's own again).
bool DragAcrossChain(FixedPoint point);
// The whole text becomes the selection: of every member of the chain when
// the edited object is chained.
void SelectWholeText();
// Takes the selected stretch out of every member it covers; the edit goes
// on in the first of them with the caret where the stretch began.
void DeleteChainSelection();
// The part of a selection across the chain that lies in members other than
// the edited one is drawn in each of them; hiding takes away what was drawn.
void ShowChainHighlight();
void HideChainHighlight();

}  // namespace lm::pathglyph
