// Reading the type attributes the user would be changing now: those of the
// text in edit, of the selected text objects and plug-in objects that carry
// text, or of the defaults for new text; or those of the style sheet entries
// a record names. Attributes that differ within the selection read as mixed
// (their known bits clear).
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "type_attributes.h"

namespace lm::fontstyler {

// More objects than this (the selected ones and the members of the groups
// entered) and every attribute reads as mixed.
inline constexpr int32_t kMaxWalkedObjects = 50;

void ReadTypeAttributes(TypeAttributes& record, bool fromStyle);

// Nonzero when the object (or the selection, kSelectionObject) holds a text
// object or a plug-in object that answers TM_OBJECT_GET_TEXT_STYLE.
bool HasTextInSelection(ObjectRef object);

// The shared ruler block of the selection (the tab switch's copy).
bool StoreTabBlock(const void* data, uint32_t size);
bool SameAsTabBlock(const void* data, uint32_t size);

}  // namespace lm::fontstyler
