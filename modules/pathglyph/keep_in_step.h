// A curve text and its path stay together as the host moves, reshapes and
// transforms either of them: the partner moves by the same distance, and
// the characters are laid out again along the path once the change has
// settled.
#pragma once

#include "sdk/sdk.h"

namespace lm::pathglyph {

// The attachment events of a binding; each answers 0.
int32_t CurveTextMoveBegins(const AttachmentEvent& event);
int32_t CurveTextMoveSteps(const AttachmentEvent& event);
int32_t CurveTextMoveEnds(const AttachmentEvent& event);
int32_t CurveTextMoveSettled(const AttachmentEvent& event);
int32_t CurveTextPathChanged(const AttachmentEvent& event);
int32_t CurveTextMemberTransformed(const AttachmentEvent& event);
// TM_OBJECT_COPIED: the copy gets a hidden copy of the path.
int32_t CurveTextCopied(ObjectCopiedRecord& copied);

}  // namespace lm::pathglyph
