// The SVG export module: one filter object answers the host's file messages.
#include "exportkit/filter.h"
#include "shell/module_globals.h"
#include "svg_filter.h"

lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() { return new lm::vectorweb::CSvgFilt; }

int32_t ToolDispatch() { return lm::exportkit::PluginDispatch(); }
