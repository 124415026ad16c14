// The module's resources: its tool-list entry, its texts and the options
// dialog of the Illustrator format.
#include "export_ids.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

namespace {

using Kind = lm::DialogItemKind;
using namespace lm::exporter;

constexpr lm::StringResource kStrings[] = {
    {kTitleOptions, "AI Export Options"},
    {kStringDescription, "Lumaro 8.0 by Quarro Software"},
    {kStringKitFolder, "Image Stream\\"},
    {kStringKitDriver, "ISGDI32.DLL"},
    {kMessageNoDisk, "Not enough disk space left to save the file"},
    {kMessageNoMemory, "Not enough memory available to export the file"},
    {kButtonOk, "OK"},
    {kMessageNoBitmaps, "Didn't save image objects, because this file format doesn't support bitmap data."},
    {kStringPreviewNone, "None"},
    {kStringPreviewTiff, "TIFF"},
    {kMessageNotSupported, "This file format is not supported: the installed graphics filters cannot write it"},
};

constexpr lm::DialogItemTemplate kOptionsItems[] = {
    {Kind::kRadio, kItemVersion55, lm::ItemPlace(10, 22, 115, 15), "5.5"},
    {Kind::kRadio, kItemVersion6, lm::ItemPlace(10, 42, 115, 15), "6"},
    {Kind::kRadio, kItemVersion7, lm::ItemPlace(10, 62, 115, 15), "7"},
    {Kind::kRadio, kItemVersion8, lm::ItemPlace(10, 82, 115, 15), "8"},
    {Kind::kCheckBox, kItemIgnoreTransparency, lm::ItemPlace(10, 142, 150, 15), "Ignore Transparency"},
    {Kind::kCheckBox, kItemBasicStrokeOnly, lm::ItemPlace(10, 162, 115, 15), "Basic Stroke Only"},
    {Kind::kText, 314, lm::ItemPlace(10, 182, 102, 15), "Resolution (DPI):"},
    {Kind::kPopup, kItemResolution, lm::ItemPlace(112, 182, 50, 15), ""},
    {Kind::kText, 316, lm::ItemPlace(10, 200, 80, 50), "Preview:"},
    {Kind::kPopup, kItemPreview, lm::ItemPlace(100, 202, 50, 15), ""},
    {Kind::kGroupBox, kItemVersionGroup, lm::ItemPlace(2, 4, 160, 100), "Illustrator Version"},
    {Kind::kGroupBox, kItemAttributesGroup, lm::ItemPlace(2, 124, 160, 100), "Object Attributes"},
    {Kind::kButton, 2, lm::ItemPlace(61, 257, 50, 18), "Cancel"},
    {Kind::kButton, 1, lm::ItemPlace(115, 257, 50, 18), "OK"},
};
constexpr lm::DialogTemplate kOptions = {kOptionsDialog, "", 172, 282, lm::ResourceList(kOptionsItems)};
constexpr lm::BlobResource kBlobs[] = {lm::DialogBlob(kOptions)};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
