// The handle editing of Slant Margin: a tool-event hook showing the text
// frame's corner handles. Dragging one moves its edge along the lines and
// slants the text by that much; a second click beside the handles, Escape,
// or the host finishing the hooks ends it and gives the text its selection
// back.
#pragma once

#include <optional>

#include "sdk/sdk.h"
#include "sdk/text_layout_records.h"

namespace lm::flowwrap {

// Starts the editing of `text` with `handles` (the hook owns them from
// then on); false when the host takes no hook. `link` is the text's link
// data, kept for the slant blocks the drags make.
bool StartSlantHook(ObjectRef text, FrameHandleBlock* handles, const std::optional<TextLinkData>& link);

}  // namespace lm::flowwrap
