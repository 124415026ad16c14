// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {150, "E&xtrude..."},
    {159, "Extrude..."},
    {205, "Parallel"},
    {206, "Circular"},
    {207, "Sweep"},
    {22001, "Extrude tool creates 3D objects from draw objects"},
    {22002, "Extruded Object"},
    {22014, "extrude"},
    {22021, "Undo Enter Extrude"},
    {22022, "Redo Enter Extrude"},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
});
