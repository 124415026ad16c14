// The Type dialog's Character page: font, size, faces and locks, case,
// baseline shift, kerning, scaling and (with double-byte text) vertical
// text, each written into the working record with its changed bit.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "type_attributes.h"

namespace lm::fontstyler {

void InitCharacterPage(DialogWindow* page);
// What the record holds; a field the selection does not share shows mixed.
void FillCharacterPane(const TypeAttributes& record);
// A change of item `item` to `value`; false for an item not of the page.
bool CharacterItemChanged(TypeAttributes& record, int32_t item, double value);

}  // namespace lm::fontstyler
