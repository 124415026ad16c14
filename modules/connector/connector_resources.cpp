// The connector's resources: its tool-list entry and its texts.
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1520, "Smart Lines"},
    {1524, "Smart Line"},
    {1530, "Basic Smart Line tool"},
    {1531, "Fixed Length Smart Line tool"},
    {1532, "Fixed Angle Smart Line tool"},
    {1533, "Locked Smart Line tool"},
    {1534, "Kinked Smart Line tool"},
    {1541, "Smart Lines: Basic"},
    {1542, "Smart Lines: Length Link"},
    {1543, "Smart Lines: Angle Link"},
    {1544, "Smart Lines: Lock Link"},
    {1545, "Smart Lines: Square Link"},
    {1546, "Smart Lines: Point Link"},
    {1550, "Cannot create Smart Lines in rotated documents."},
    {1551, "OK"},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
});
