// Type and ink changes while a curve text is edited in place: they go to
// the selected characters, or with a caret alone to the typing style, as
// one step of the history.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/text_records.h"

namespace lm::pathglyph {

// TM_APPLY_TEXT_STYLE for the edited text: the host's staged style (kind
// 64) or the alignment (kind 11). 1 when the edit took it.
int32_t ApplyStyleInEdit(const ApplyTextStyleMessage& message);
// The same change to every character of a curve text not being edited (a
// selected one), as one undo step; 1 when it took the change.
int32_t ApplyStyleToObject(const ApplyTextStyleMessage& message);
// A pen ink, fill ink or stroke the user gave a selected curve text (its
// header holds it): every character's style takes it, as one undo step.
int32_t ApplyAttributeToObject(uint32_t code, ObjectRef object);
// An ink chosen while the edit runs: the fill (target 0) or the outline of
// the selected characters. 1 when the edit took it.
int32_t ApplyInkInEdit(const HookInkRecord& record);
// A stroke chosen while the edit runs: the outline stroke of the selected
// characters. 1 when the edit took it.
int32_t ApplyStrokeInEdit(const HookStrokeRecord& record);

}  // namespace lm::pathglyph
