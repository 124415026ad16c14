// Finding drawing objects by their attributes: whether an object meets one
// set of criteria, and the selecting walk over the current page for a run
// of sets (an object is found when it meets every criterion of one set).
#pragma once

#include <cstdint>

#include "find_records.h"
#include "sdk/sdk.h"

namespace lm::find {

bool MatchObjectCriteria(ObjectRef object, const FindObjectCriteria& entry);
// Selects the matches of `count` consecutive entries on the current page,
// as the preference record's allLayers and addToSelection say; alerts when
// none was found. The number of objects found.
int32_t SelectMatchingObjects(const FindObjectCriteria* first, int32_t count);

}  // namespace lm::find
