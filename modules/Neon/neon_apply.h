// Giving the selected objects, or the objects drawn next, a neon stroke.
#pragma once

#include <cstdint>

namespace lm::neon {

// Each selected object on an editable layer and not locked gets a stroke of
// the record's block; answers how many did.
int32_t ApplyNeonRecord(const void* record);

// An Apply: the selection takes the stroke (ApplyNeonRecord) or, with nothing
// selected, the objects drawn from now on do (the host's default stroke).
// 0 when done; the host's refusal when it keeps no default (no document).
int32_t ApplyNeonStroke(const void* record);

}  // namespace lm::neon
