// The PDF export filter on the export framework.
#pragma once

#include "exportkit/filter.h"

namespace lm::docpress {

exportkit::LmFilter* NewPdfFilter();

}  // namespace lm::docpress
