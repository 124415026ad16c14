// What the Object Properties palette lists: the properties every selected
// object has in common (same id, type, format, label and prompt as on the
// first object), the palette's state, and the label and value text of each
// row, where a refused value shows its error text once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "property_list.h"

namespace lm::userfields {

enum PaletteShowState : int32_t {
  kNothingSelected = 1,
  kNothingShared = 2,
  kPropertiesListed = 3,
};

struct LabelValue {
  std::string label;
  std::string value;
};

// An object whose list does not load keeps a property in.
int32_t BuildCommonList(PropertyList* out);
PaletteShowState ComputePaletteState();

// The rows of the common list; the row of a marked error shows the value
// error's text, once, and the service's error goes back to "declined".
int32_t BuildRowTexts(std::vector<LabelValue>* rows);

// The row (from 0) to show the last value error at its next update; -1
// for none.
void MarkErrorRow(int32_t row);
// A refused value: a beep, the row (from 0, -1 none) marked and the open
// palette's list redrawn.
void RefuseValue(int32_t row);
int32_t ErrorRow();

// The hint's lines: the whole text, or (in the narrow mode) pieces broken
// at the first space at or after the middle.
std::vector<std::string> HintLines(const std::string& text, bool narrow);

}  // namespace lm::userfields
