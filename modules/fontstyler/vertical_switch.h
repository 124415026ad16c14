// Turning text objects between horizontal and vertical writing (double-byte
// text): a horizontal frame becomes as tall as it was wide; a vertical one
// becomes as wide as its laid-out text (or as it was tall). Each object that
// changes is one undo record of its own.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "type_attributes.h"

namespace lm::fontstyler {

bool IsTextVertical(ObjectRef object);
// One selected object: text objects take the record's verticalText (0 or 1).
void SwitchTextObjectVertical(ObjectRef object, const TypeAttributes& record);
// Every selected object, when the record changes the writing direction to
// one of the two (not 2, both).
void SwitchSelectionVertical(const TypeAttributes& record);
// Sets the object's direction and frame, and draws it again.
void SetTextVertical(ObjectRef object, bool vertical);

}  // namespace lm::fontstyler
