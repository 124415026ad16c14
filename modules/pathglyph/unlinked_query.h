// The host asks, before an operation that would part linked objects,
// whether an object takes part in no link: a curve text and the path it
// runs along are linked to each other.
#pragma once

#include "sdk/smart_line_records.h"

namespace lm::pathglyph {

// Clears the answer when the object (a group: any member) is a curve text
// or a path a curve text runs along; 1.
int32_t AnswerUnlinkedQuery(const QueryUnlinkedRequest& query);

}  // namespace lm::pathglyph
