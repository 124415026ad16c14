// The Export module: drawings written through the graphics filter kit.
#include "export_dispatch.h"
#include "shell/module_globals.h"

int32_t ToolDispatch() { return lm::exporter::ExportDispatch(); }
