// The module's resources: its tool-list entry, its two property lists (the
// export and acquire module calls) and its strings.
#include <string_view>
#include <vector>

#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/pipl.h"

namespace {

using namespace std::string_view_literals;

constexpr lm::StringResource kStrings[] = {
    {1, "Photoshop I/O"},
    {100, "Photoshop I/O"},
    {5370, "*.PSD;*.psd;*.PDD;*.pdd\0Photoshop (*.PSD;*.PDD)\0*.PSD;*.psd;*.PDD;*.pdd"},
    {5371, "*.PSD;*.psd;*.PDD;*.pdd\0Photoshop (*.PSD;*.PDD)\0*.PSD;*.psd;*.PDD;*.pdd"},
    {26380, "Photoshop (*.PSD;*.PDD)"},
    {26381, "Transparency"},
    {26384, "Acquire Photoshop"},
    {26385, "Export Photoshop"},
    {26386, "Could not acquire the image because the file is corrupted or not of that format."},
    {26387, "Could not export the image because the file is corrupted or not of that format."},
    {26388, ".psd;.pdd"},
    {26389, "Acquire an image in the Photoshop file format"},
    {26390, "Save the selected image in the Photoshop file format"},
    {26392, "Photoshop Import"},
    {26393, "Select files to acquire"},
    {26394, "Photoshop Files (*.PSD;*.PDD)\0*.psd;*pdd"},
    {26395, "Photoshop..."},
    {26396, "Reading "},
};

// Every image mode, bitmap to Lab.
constexpr uint16_t kAllModes = 0xFFC0;

std::vector<uint8_t> ModulePipl(uint32_t kind, std::string_view help) {
  return lm::PiplWriter().Kind(kind).Name("Photoshop...").Version().Help(help).Modes(kAllModes).Take();
}

const std::vector<uint8_t> gExportPipl =
    ModulePipl(lm::FourCC("8BEM"), "Save the selected image in the Photoshop file format");
const std::vector<uint8_t> gAcquirePipl =
    ModulePipl(lm::FourCC("8BAM"), "Acquire an image in the Photoshop file format");

using Kind = lm::DialogItemKind;
using lm::ItemPlace;

constexpr lm::DialogItemTemplate kImportItems[] = {
    {Kind::kText, 102, ItemPlace(8, 6, 200, 14), "Photoshop document import options:"},
    {Kind::kGroupBox, 120, ItemPlace(6, 24, 210, 70), " Layers "},
    {Kind::kRadio, 100, ItemPlace(14, 38, 195, 15), "Load into separate Lumaro objects"},
    {Kind::kRadio, 103, ItemPlace(14, 55, 195, 15), "Load into separate Lumaro layers"},
    {Kind::kRadio, 101, ItemPlace(14, 72, 195, 15), "Load merged result"},
    {Kind::kGroupBox, 121, ItemPlace(6, 100, 210, 70), " Paths "},
    {Kind::kRadio, 104, ItemPlace(14, 114, 195, 15), "Load only clipping path"},
    {Kind::kRadio, 105, ItemPlace(14, 131, 195, 15), "Load all"},
    {Kind::kRadio, 106, ItemPlace(14, 148, 195, 15), "Ignore paths"},
    {Kind::kButton, 2, ItemPlace(106, 178, 51, 18), "Cancel"},
    {Kind::kButton, 1, ItemPlace(162, 178, 51, 18), "OK"},
};
constexpr lm::DialogTemplate kImportDialog = {5380, "", 222, 202, lm::ResourceList(kImportItems)};

const lm::BlobResource kBlobs[] = {
    lm::DialogBlob(kImportDialog),
    {lm::kPiplResourceType, 1, gExportPipl.data(), gExportPipl.size()},
    {lm::kPiplResourceType, 2, gAcquirePipl.data(), gAcquirePipl.size()},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = {lm::FourCC(LUMARO_MODULE_CODE), {0x18000010, 0x00000000, 0x0A000000, 0, 0, 0}},
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
