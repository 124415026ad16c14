// The connector's resources: its tool-list entry, its texts and the Smart
// Line manager's dialog.
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {1002, "move the end of the smart line"},
    {1500, "Smart Lines"},
    {1510, "Basic"},
    {1511, "Fixed Length"},
    {1512, "Fixed Angle"},
    {1513, "Locked"},
    {1514, "Kinked"},
    {1515, "Invisible"},
    {1520, "Smart Lines"},
    {1524, "Smart Line"},
    {1525, "Length: "},
    {1526, "Angle: "},
    {1527, "degrees"},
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

using lm::DialogItemKind;
using lm::ItemPlace;

constexpr lm::DialogItemTemplate kManagerItems[] = {
    {DialogItemKind::kText, -1, ItemPlace(10, 12, 80, 14), "Type of link: "},
    {DialogItemKind::kPopup, 1400, ItemPlace(95, 10, 100, 16)},
    {DialogItemKind::kText, 1410, ItemPlace(10, 36, 80, 14)},
    {DialogItemKind::kEdit, 1411, ItemPlace(95, 34, 60, 16)},
    {DialogItemKind::kText, 1412, ItemPlace(160, 36, 50, 14)},
    {DialogItemKind::kCheckBox, 1401, ItemPlace(10, 58, 100, 14), "Vertical start"},
    {DialogItemKind::kCheckBox, 1402, ItemPlace(115, 58, 100, 14), "Vertical stop"},
    {DialogItemKind::kButton, 2, ItemPlace(95, 82, 55, 18), "Cancel"},
    {DialogItemKind::kButton, 1, ItemPlace(155, 82, 55, 18), "OK"},
};
constexpr lm::DialogTemplate kManagerDialog = {1300, "", 220, 108, lm::ResourceList(kManagerItems)};
const lm::BlobResource kBlobs[] = {lm::DialogBlob(kManagerDialog)};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
