// The Type dialog: a palette of six pages (Character, Paragraph, Indent,
// Hyphens, Spacing, Styles) over the style strip with its Apply button.
// Edits go into the working record (the module's default record) with their
// changed bits; Apply gives that record to the selection as one undo step
// and records it. The dialog reads the selection again on every selection,
// document or attributes notice.
#pragma once

#include "sdk/sdk.h"

namespace lm::fontstyler {

// Opens the dialog, or brings it forward when it is open.
DialogWindow* OpenTypeDialog();
DialogWindow* TypeDialogFrame();

}  // namespace lm::fontstyler
