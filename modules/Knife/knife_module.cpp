// The knife module's dispatcher. The module starts with the combination
// engine alone, so start-up succeeds and no message needs an answer yet.
#include <cstdint>

#include "shell/module_globals.h"

int32_t ToolDispatch() { return 0; }
