// The module's resources: its tool-list entry and its texts.
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {18001, "Path Text tool"},
    {19002, "paste"},
    {19003, "Hide Path"},
    {19004, "Show Path"},
    {19007, "&Bind Text"},
    {19008, "Bound Text"},
    {19010, "Vertical Text"},
    {19011, "Tangent Text"},
    {19012, "Undo Cut Curve Text"},
    {19013, "Redo Cut Curve Text"},
    {19014, "Undo Paste Curve Text"},
    {19015, "Redo Paste Curve Text"},
    {19016, "Path Text tool"},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
});
