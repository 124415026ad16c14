// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1, "Gradient Fills"},
    {2, "Gradient"},
    {10, "Radial"},
    {11, "Directional"},
    {12, "Shape"},
    {13, "Rectangular"},
    {14, "Elliptical"},
    {19001, "Gradient Fills"},
    {19003, "Untitled Gradient Fill"},
    {19102, "Vector Transparency"},
    {19203, "Undo Vector Gradient"},
    {19204, "Redo Vector Gradient"},
    {19205, "Generating Gradient"},
    {19206, "Generating Transparency"},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
});
