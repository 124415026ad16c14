// The filter module's dispatcher: every host message goes to FilterDispatch.
#include "filter_dispatch.h"
#include "shell/module_globals.h"

int32_t ToolDispatch() { return lm::pixelfx::FilterDispatch(); }
