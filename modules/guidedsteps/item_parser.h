// The item lines of a branch's "-DialogItems" section: one row a line, items
// separated by ';', fields by ','.
#pragma once

#include <string_view>
#include <vector>

#include "wizard_records.h"

namespace lm::guidedsteps {

// Why a section stopped being read (the items read so far stay, the failing
// one with what it got).
enum ParseStatus : int {
  kParsed = 0,
  kNoMemory = -1,
  kMissingSeparator = 2,
  kEmptyType = 3,
  kEmptyNumber = 4,
  kEmptyName = 6,
  kUnknownType = 7,
  kEmptyCount = 9,
};

// `section` holds NUL-separated lines, as the section reader gives them.
ParseStatus ParseDialogItems(std::string_view section, std::vector<WizardItem>& items);

// The types by name, without regard to case; kUnknown for any other.
enum class ItemType { kEdit, kNumEdit, kPopup, kButton, kStatic, kCheckbox, kRadioGroup, kUnknown };
ItemType TypeOf(std::string_view type);
// Equal but for the letter case of A to Z.
bool SameLetters(std::string_view a, std::string_view b);

}  // namespace lm::guidedsteps
