// The module's resources: its tool-list entry, its strings and its two dialogs.
#include "dxf_dialogs.h"
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    {50, "in."},
    {51, "cm."},
    {1052, "Bad data in DXF file"},
    {1053, "Paint objects will not be saved."},
    {1135, "3D objects are not supported by Lumaro.  These objects will not appear."},
    {1137, "PLINE tool must be loaded to import parallel lines."},
    {1139, "DXF Export Options"},
    {1140, "DXF Import Options"},
    {1141, "The import scale must be above 0."},
};
const lm::BlobResource kBlobs[] = {lm::DialogBlob(lm::cadbridge::ImportOptionsTemplate()),
                                   lm::DialogBlob(lm::cadbridge::ExportOptionsTemplate())};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
