// The shell and the framework linked in through webpage_core call the
// module's dispatcher and filter factory; the test program is no module.
#include <cstdint>

#include "exportkit/filter.h"

int32_t ToolDispatch() { return 0; }
lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() { return nullptr; }
