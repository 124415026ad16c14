// The paint-tools module's dispatcher: every host message goes to
// PaintToolsDispatch.
#include "paint_tools_dispatch.h"
#include "shell/module_globals.h"

int32_t ToolDispatch() { return lm::brushwork::PaintToolsDispatch(); }
