// The module's resources: its tool-list entry, texts, the filters' dialogs
// and the PiPL resources of every filter and command.
#include <array>
#include <vector>

#include "pipl_table.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"
#include "sdk/pipl.h"

namespace {

using Kind = lm::DialogItemKind;

constexpr lm::StringResource kStrings[] = {
    {18016, "A filter of the pixelfx collection for Lumaro."},
    {18021, "Blur\r\n"},
    {18022, "Blur Edges\r\n"},
    {18023, "Blur More\r\n"},
    {18024, "Brightness / Contrast\r\n"},
    {18025, "Brightness / Contrast"},
    {18040, "Color Range..."},
    {18053, "Feather..."},
    {18076, "Offset"},
    {18077, "Offset\r\n"},
    {18080, "Sharpen\r\n"},
    {18081, "Sharpen Edges\r\n"},
    {18082, "Sharpen More\r\n"},
    {18092, "Select a range of colors in the image"},
    {18093, "Feather the mask of selected pixels"},
    {18120, "Apply spherical and other quadric surface projections to images"},
};

constexpr lm::DialogItemTemplate kBrightnessContrastItems[] = {
    {Kind::kText, 201, {12, 10, 26, 80}, "Brightness"},
    {Kind::kSlider, 101, {30, 10, 44, 200}, ""},
    {Kind::kEdit, 102, {28, 210, 44, 260}, ""},
    {Kind::kText, 202, {56, 10, 70, 80}, "Contrast"},
    {Kind::kSlider, 104, {74, 10, 88, 200}, ""},
    {Kind::kEdit, 105, {72, 210, 88, 260}, ""},
    {Kind::kCheckBox, 1000, {100, 10, 114, 100}, "Preview"},
    {Kind::kButton, 2, {124, 120, 142, 185}, "Cancel"},
    {Kind::kButton, 1, {124, 195, 142, 260}, "OK"},
};
constexpr lm::DialogTemplate kBrightnessContrastDialog = {5241, "", 270, 150,
                                                          lm::ResourceList(kBrightnessContrastItems)};

constexpr lm::DialogItemTemplate kOffsetItems[] = {
    {Kind::kButton, 1, {10, 200, 28, 260}, "OK"},
    {Kind::kButton, 2, {34, 200, 52, 260}, "Cancel"},
    {Kind::kCheckBox, 1000, {60, 200, 74, 260}, "Preview"},
    {Kind::kText, 203, {12, 10, 26, 70}, "Horizontal :"},
    {Kind::kEdit, 101, {10, 75, 26, 130}, ""},
    {Kind::kText, 204, {12, 135, 26, 190}, "pixels right"},
    {Kind::kText, 205, {36, 10, 50, 70}, "Vertical :"},
    {Kind::kEdit, 102, {34, 75, 50, 130}, ""},
    {Kind::kText, 206, {36, 135, 50, 190}, "pixels down"},
    {Kind::kGroupBox, 106, {60, 10, 130, 190}, " Undefined Areas "},
    {Kind::kRadio, 103, {74, 20, 88, 180}, "Set to Background"},
    {Kind::kRadio, 104, {92, 20, 106, 180}, "Repeat Edge Pixels"},
    {Kind::kRadio, 105, {110, 20, 124, 180}, "Wrap Around"},
};
constexpr lm::DialogTemplate kOffsetDialog = {5244, "", 270, 140, lm::ResourceList(kOffsetItems)};

constexpr size_t kPiplCount = 52;
// The PiPL bytes, built when the module is loaded, before the host reads them.
std::array<std::vector<uint8_t>, kPiplCount> gPiplBytes;
lm::BlobResource gBlobs[kPiplCount + 2];

[[maybe_unused]] const bool gBlobsReady = [] {
  const auto pipls = lm::pixelfx::FilterPipls();
  for (size_t i = 0; i < kPiplCount; ++i) {
    gPiplBytes[i] = lm::pixelfx::BuildPipl(pipls[i]);
    gBlobs[i] = {lm::kPiplResourceType, uint32_t(pipls[i].id), gPiplBytes[i].data(), gPiplBytes[i].size()};
  }
  gBlobs[kPiplCount] = lm::DialogBlob(kBrightnessContrastDialog);
  gBlobs[kPiplCount + 1] = lm::DialogBlob(kOffsetDialog);
  return true;
}();

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(gBlobs),
});
