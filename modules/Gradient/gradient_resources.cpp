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
    {19205, "Generating Gradient"},
    {19206, "Generating Transparency"},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = {lm::FourCC(LUMARO_MODULE_CODE), {0, 0, 0, 0, 0, 0}},
    .requiredHostVersion = {0x00, 0x08, 0x00, 0x00, 0x20},
    .strings = lm::ResourceList(kStrings),
});
