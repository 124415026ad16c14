// The Flash export module: its filter on the export framework.
#include <new>

#include "exportkit/filter.h"
#include "flash_filter.h"
#include "shell/module_globals.h"

lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() { return new (std::nothrow) lm::flash::FlashFilter; }

int32_t ToolDispatch() { return lm::exportkit::PluginDispatch(); }
