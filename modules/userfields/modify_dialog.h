// The Modify Property dialog: a recorded modify step adjusted by choosing
// the property by its label and entering its value with the editor of its
// type. It works on the one selected object.
#pragma once

#include <cstdint>

#include "palette_rows.h"

namespace lm::userfields {

inline constexpr int16_t kModifyDialog = 300;
inline constexpr int32_t kModifyLabelPopup = 310;
inline constexpr int32_t kModifyTextEditor = 320;
inline constexpr int32_t kModifyPopupEditor = 330;
inline constexpr int32_t kModifyComboEditor = 340;

// Runs the dialog on `data`, which it fills as the user chooses; `ok`
// receives whether it ended with OK. -1 (and no dialog) unless exactly one
// object is selected.
int32_t RunValueDialog(LabelValue* data, bool* ok);

}  // namespace lm::userfields
