// The inks of text, as a palette that shows the selection's ink reads them:
// those of the text being edited, or those all the selected texts share.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm {

// A text object, or a curve-text plug-in object.
bool IsTextObject(ObjectRef object);

// The fill and pen inks common to the text being edited, or to all the
// texts selected; 0 for an ink they do not share. Nonzero when one was found.
int32_t GetTextInks(InkRef& fill, InkRef& pen);

// Groups holding more members than this in all give no text inks.
inline constexpr int32_t kMaxTextInkMembers = 50;

}  // namespace lm
