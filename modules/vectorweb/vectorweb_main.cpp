// The SVG export module: one filter object answers the host's file messages.
#include "exportkit/filter.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"
#include "svg_filter.h"

namespace {
constexpr lm::StringResource kStrings[] = {{1, "SVG Export Filter"}, {100, "SVG Export Filter"}};
}  // namespace

lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() { return new vectorweb::CSvgFilt; }

int32_t ToolDispatch() { return lm::exportkit::PluginDispatch(); }

LM_MODULE_RESOURCES({
    .name = "vectorweb",
    .toolList = {vectorweb::kSvgCode, {0, 0, 0, 0, 0, 0}},
    .requiredHostVersion = {0x00, 0x08, 0x00, 0x00, 0x20},
    .strings = lm::ResourceList(kStrings),
    .blobs = {},
});
