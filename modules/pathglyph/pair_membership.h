// A curve text and its path as members of the document: grouped together
// they are held by their group and the binding goes; the path going into a
// group, out of one, or deleted alone leaves the text a hidden path of its
// own; copies made together run along each other.
#pragma once

#include "sdk/sdk.h"

namespace lm::pathglyph {

// TM_ATTACHMENT_GROUPED, TM_ATTACHMENT_DELETED, TM_ATTACHMENT_COPIED; each
// answers 0.
int32_t CurveTextGrouped(const AttachmentEvent& event);
int32_t CurveTextMemberDeleted(AttachmentEvent& event);
int32_t CurveTextCopiesRebound(const AttachmentCopyEvent& event);

}  // namespace lm::pathglyph
