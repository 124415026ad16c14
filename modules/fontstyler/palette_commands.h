// What the Type palette's controls do to the working record before it is
// applied: the style buttons, the typed size and font, the start of the
// leading field's arrows while it shows "auto", and the completion of a
// typed font name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "palette_view.h"
#include "type_attributes.h"

namespace lm::fontstyler {

// Buttons 1119 (plain) to 1130 (raise) as clicked, `state` the button's state
// after the click (mixed leaves a face as it is). Superscript and subscript
// turn themselves off on text that has them and on otherwise; false for
// another button.
bool ChangeForStyleButton(TypeAttributes& record, int32_t button, ButtonState state);
// A size from 1 to 10000 points, and a font name that is not empty; the
// record is left as it was otherwise.
bool ChangeForSizeText(TypeAttributes& record, const char* text);
bool ChangeForFontText(TypeAttributes& record, const char* text);
// With automatic leading, the arrows start from 1.125 x the size the size
// field shows (1 to 10000); unless `keepRecord`, the record then takes that
// as fixed leading. None with any other leading.
std::optional<double> AutoLeadingStart(TypeAttributes& record, const char* sizeText, bool keepRecord);

// The font whose name starts with the most of the typed text (letter case
// aside); with double-byte text vertical faces ('@') are passed over. An
// empty name and 0 when none starts with its first character.
struct FontCompletion {
  std::string name;
  int32_t matched = 0;
};
FontCompletion CompleteFontName(const char* typed);

}  // namespace lm::fontstyler
