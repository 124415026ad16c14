// The module's resources: its tool-list entry, the host version it needs and
// its texts.
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1018, "Dimensioning"},
    {1019, "cm."},
    {1020, "Undo Dimension settings"},
    {1021, "Redo Dimension settings"},
    {1022, "the object is locked"},
    {2100, "ANSI"},
    {2101, "BS-380"},
    {2102, "DIN"},
    {2103, "ISO"},
    {2104, "JIS"},
    {2105, "SEPARATOR"},
    {2106, "Dimension Line"},
    {1023, "The saved dimension standards were damaged and have been reset."},
    {20151, "Click 1st Point"},
    {20152, "Click 2nd Point"},
    {20153, "Click Next Point"},
    {20154, "Click Object Side"},
    {20155, "Click Point"},
    {20156, "Click Line"},
    {20157, "Click 1st Line"},
    {20158, "Click 2nd Line"},
    {20159, "Click Arc/Ellipse"},
    {20160, "Click Object"},
    {20161, "Anchor"},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
});
