// The module's resources: its tool-list entry, its texts and its colour
// libraries and toolbar images (made by tests/data/make_resources.py at build
// time).
#include "color_library.h"
#include "palettekit/bitmaps.h"
#include "sdk/module_resources.h"

namespace {

#include "color_resources.inc"

constexpr lm::StringResource kStrings[] = {
    {1570, "CMYK Bars"},           {1571, "CMYK Swatch"},
    {1572, "CMYK Tints"},          {1574, "RGB Bars"},
    {1575, "RGB Tints"},           {1577, "HSL Bars"},
    {1578, "HSL Wheel"},           {1580, "Grayscale"},
    {1582, "PANTONE\xAE Coated"},  {1583, "PANTONE\xAE Uncoated"},
    {1584, "PANTONE\xAE Pro Sim"}, {1585, "PANTONE\xAE Process"},
    {1586, "PANTONE\xAE Textile"}, {1588, "TRUMATCH"},
    {1593, "TOYO Color Finder"},   {1606, "PANTONE "},
    {1607, "PANTONE %s"},          {1608, "Color"},
    {1609, "Color Editor"},
};

using lm::colors::kLibraryResourceType;
constexpr lm::BlobResource kBlobs[] = {
    {kLibraryResourceType, lm::colors::kToyoLibrary, kColorLibrary131, sizeof kColorLibrary131},
    {kLibraryResourceType, lm::colors::kTrumatchLibrary, kColorLibrary1020, sizeof kColorLibrary1020},
    {kLibraryResourceType, lm::colors::kPantoneCoated, kColorLibrary4096, sizeof kColorLibrary4096},
    {kLibraryResourceType, lm::colors::kPantoneUncoated, kColorLibrary4097, sizeof kColorLibrary4097},
    {kLibraryResourceType, lm::colors::kPantoneProSim, kColorLibrary4098, sizeof kColorLibrary4098},
    {kLibraryResourceType, lm::colors::kPantoneProcess, kColorLibrary4099, sizeof kColorLibrary4099},
    {kLibraryResourceType, lm::colors::kPantoneTextile, kColorLibrary4102, sizeof kColorLibrary4102},
    {lm::palettekit::kBitmapResourceType, 1517, kToolbarBitmap1517, sizeof kToolbarBitmap1517},
    {lm::palettekit::kBitmapResourceType, 1518, kToolbarBitmap1518, sizeof kToolbarBitmap1518},
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
