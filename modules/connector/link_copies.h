// What happens to linked objects besides moves: copied lines are tied to the
// copies of their objects, and an object that replaces another takes over
// its links. (A deleted object keeps its links: the host's link network
// leaves out objects that are gone, and an undone deletion finds them.)
#pragma once

#include <cstdint>

#include "sdk/procs/attachments_types.h"

namespace lm::connector {

// TM_ATTACHMENT_COPIED: 1, or 0 when a copied line could not be stored.
int32_t LinkCopiedLines(const AttachmentCopyEvent& event);
// TM_ATTACHMENT_REPLACED: the replacement is tied where the replaced was.
int32_t HandOnLinks(const AttachmentReplaceEvent& event);

}  // namespace lm::connector
