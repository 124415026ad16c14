// Writing the palette's record back: the Data page's Apply, which moves,
// resizes, re-shapes, renames and converts the shown object as one undo
// step, and Create, which makes a new object from the typed values.
#pragma once

#include <cstdint>

namespace lm::specsheet {

// The Data page's Apply: the shown object takes the record's values when
// it is still the one selected object. Answers 1.
int32_t ApplyDataPage();
// Writes the record's changes to the shown object in one undo group.
void ApplySpecs();
// A new object of the record's kind in the record's rectangle, selected;
// 0, -1 when nothing could be made, -108 without memory.
int32_t CreateObjectFromSpecs();

}  // namespace lm::specsheet
