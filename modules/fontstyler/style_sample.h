// The style sample: a text object made only to be flattened, whose
// paragraphs and runs use every visible paragraph and character style of the
// document, so that the host's flattened form of it carries the styles
// (style files store it; unflattening it brings the styles into a
// document). And the refresh of a linked text after styling.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::fontstyler {

// The sample in edit, not placed; -1 when it could not be made.
ObjectRef BuildStyleSample();
// The flattened sample in a host block the caller frees; null when none
// could be made. The text in edit before stays the text in edit.
MemBlock FlattenStyleSample();
// Makes the sample of such a block again (its styles join the document's)
// and disposes of it; false when the block is no flattened object.
bool UnflattenStyleSample(const void* flattened);

// A linked text takes the host's pending style again; a group's members
// are refreshed one by one unless the group is sealed.
void RefreshTextObject(ObjectRef object);

}  // namespace lm::fontstyler
