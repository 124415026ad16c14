// The PDF export module: one filter object answers the host's file messages.
#include "exportkit/filter.h"
#include "pdf_filter.h"
#include "shell/module_globals.h"

lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() { return lm::docpress::NewPdfFilter(); }

int32_t ToolDispatch() { return lm::exportkit::PluginDispatch(); }
