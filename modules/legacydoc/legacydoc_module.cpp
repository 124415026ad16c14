// The old-document module's dispatcher. The file messages arrive with the
// module entry; until then the module only starts and stops, and start-up
// succeeds (0).
#include <cstdint>

#include "shell/module_globals.h"

int32_t ToolDispatch() { return 0; }
