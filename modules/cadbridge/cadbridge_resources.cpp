// The module's resources: its tool-list entry, its strings and its two dialogs.
#include "dxf_dialogs.h"
#include "sdk/module_resources.h"

namespace {

constexpr lm::StringResource kStrings[] = {
    // Help texts of the export options' items (the backslashes stand as written).
    {27, "File lines will end with \\r."},
    {28, "File lines will end with \\r\\n."},
    {29, "File lines will end with \\n."},
    {30, "Allows retention of color and line widths but results in a larger file."},
    {31, "Color and line widths will not be retained."},
    {32, "Cancels the file export."},
    {50, "in."},
    {51, "cm."},
    // Help texts of the import options' items.
    {61, "Document will be scaled to one Lumaro page."},
    {62, "Document will be imported at a 1:1 scale."},
    {63, "Scale according to values set in the units field below."},
    {64, "Centers the 0,0 coordinates of the incoming file."},
    {65, "Reduces the arc bounding rectangle to the visible arc."},
    {66, "Cancels the file import."},
    {1052, "Bad data in DXF file"},
    {1053, "Paint objects will not be saved."},
    // The characters of the TEXT codes "%%d", "%%p" and "%%c", in the host's encoding.
    {1054, "\xB0"},
    {1055, "\xB1"},
    {1056, "\xD8"},
    {1135, "3D objects are not supported by Lumaro.  These objects will not appear."},
    {1137, "PLINE tool must be loaded to import parallel lines."},
    {1139, "DXF Export Options"},
    {1140, "DXF Import Options"},
    {1141, "The import scale must be above 0."},
    {1142, "The drawing makes more objects than one import may hold."},
    {1143, "Binary DXF files are not read; save the drawing as ASCII DXF."},
    {1144, "The drawing is too large for a page at this scale: use Fit to single page."},
    {1145, "The drawing is too large for 1:1 and was scaled to fit one page."},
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
