// Giving the selected objects a neon stroke.
#pragma once

#include <cstdint>

namespace lm::neon {

// Each selected object on an editable layer and not locked gets a stroke of
// the record's block; answers how many did.
// With nothing selected an Apply would set the default stroke of new
// objects, which the host does not keep: the user is told it is not
// available. kFilterNotAvailable then, else 0.
int32_t RefuseApplyWithoutSelection();

int32_t ApplyNeonRecord(const void* record);

}  // namespace lm::neon
