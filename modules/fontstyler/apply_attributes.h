// Applying type attributes: the changed fields of a record become the host's
// paragraph and run records and go where the user is working, as one undo
// step: the selection of the text in edit, every selected object that carries
// text, or the defaults for new text when nothing is selected. With a sample
// record the two host records are only handed back.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "type_attributes.h"

namespace lm::fontstyler {

// What the type sample of the Type dialog styles its text with.
struct TypeSampleRecord {
  ParagraphFormat format;  // +0
  TextStyle style;         // +128
  uint32_t paragraphMask;  // +188
  uint32_t runMask;        // +192
};
static_assert(sizeof(TypeSampleRecord) == 196);

void ApplyTypeAttributes(TypeAttributes& record, bool allFields, TypeSampleRecord* sample);

// One object (a group: its members); true when a text object was styled.
bool ApplyToTextObject(ObjectRef object, uint32_t paragraphMask, uint32_t runMask, const ParagraphFormat& format,
                       const TextStyle& style);

}  // namespace lm::fontstyler
