// Giving the selected objects a neon stroke.
#pragma once

#include <cstdint>

namespace lm::neon {

// Each selected object on an editable layer and not locked gets a stroke of
// the record's block; answers how many did.
int32_t ApplyNeonRecord(const void* record);

}  // namespace lm::neon
