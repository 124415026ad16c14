// The module's resources: its tool-list entry, its texts and its colour
// libraries and toolbar images (made by tests/data/make_resources.py at build
// time), the swatch pane's pictures (tests/data/make_swatch_pictures.py).
#include "color_library.h"
#include "palettekit/bitmaps.h"
#include "sdk/dialog_template.h"
#include "sdk/module_resources.h"

namespace {

#include "color_resources.inc"
#include "swatch_pictures.inc"

constexpr lm::StringResource kStrings[] = {
    {1530, "\xB0  "},
    {1531, "%"},
    {1532, "C "},
    {1533, "M "},
    {1534, "Y "},
    {1535, "K "},
    {1536, "R "},
    {1537, "G "},
    {1538, "B "},
    {1539, "H "},
    {1540, "S "},
    {1541, "L "},
    {1570, "CMYK Bars"},
    {1571, "CMYK Swatch"},
    {1572, "CMYK Tints"},
    {1574, "RGB Bars"},
    {1575, "RGB Tints"},
    {1577, "HSL Bars"},
    {1578, "HSL Wheel"},
    {1580, "Grayscale"},
    {1582, "PANTONE\xAE Coated"},
    {1583, "PANTONE\xAE Uncoated"},
    {1584, "PANTONE\xAE Pro Sim"},
    {1585, "PANTONE\xAE Process"},
    {1586, "PANTONE\xAE Textile"},
    {1588, "TRUMATCH"},
    {1593, "TOYO Color Finder"},
    {1600, "Please enter a color name."},
    {1601, "Find Pantone color"},
    {1602, "Find TRUMATCH color"},
    {1603, "Find TOYO color"},
    {1606, "PANTONE "},
    {1607, "PANTONE %s"},
    {1608, "Color"},
    {1609, "Color Editor"},
    {1610, "Color Manager"},
};

using lm::DialogItemKind;
using lm::ItemPlace;

// Dialog 1000: the toolbar, the pane's title, the name, the swatches; the
// pane dialog goes below them.
constexpr lm::DialogItemTemplate kManagerItems[] = {
    {DialogItemKind::kToolbar, 1102, ItemPlace(0, 0, 120, 14)},
    {DialogItemKind::kText, 1111, ItemPlace(0, 14, 180, 13)},
    {DialogItemKind::kUserDrawn, 1106, ItemPlace(2, 28, 12, 12)},
    {DialogItemKind::kUserDrawn, 1107, ItemPlace(16, 28, 12, 12)},
    {DialogItemKind::kEdit, 1100, ItemPlace(30, 28, 90, 13)},
    {DialogItemKind::kUserDrawn, 1110, ItemPlace(122, 28, 12, 12)},
    {DialogItemKind::kUserDrawn, 1104, ItemPlace(136, 28, 20, 12)},
    {DialogItemKind::kUserDrawn, 1103, ItemPlace(158, 28, 20, 12)},
};
constexpr lm::DialogTemplate kManager = {1000, "Color Manager", 180, 170, lm::ResourceList(kManagerItems)};

// The panes' common buttons below the pane: OK and Cancel show in the
// picker only, Apply in the Color Manager window.
#define LM_PANE_BUTTONS(y)                                                \
  {DialogItemKind::kButton, 1, ItemPlace(4, y, 40, 14), "OK"},            \
      {DialogItemKind::kButton, 2, ItemPlace(48, y, 40, 14), "Cancel"}, { \
    DialogItemKind::kButton, 3, ItemPlace(136, y, 40, 14), "Apply"        \
  }

// The tints pane: the tint bar under its scale with the tint (or grey)
// field, the tint colour, the Spot Color box; Grayscale's Percentage row.
constexpr lm::DialogItemTemplate kTintsPaneItems[] = {
    {DialogItemKind::kText, 1201, ItemPlace(2, 4, 60, 10), "Tint Value"},
    {DialogItemKind::kUserDrawn, 1202, ItemPlace(19, 16, 101, 6)},
    {DialogItemKind::kUserDrawn, 1205, ItemPlace(16, 22, 107, 15)},
    {DialogItemKind::kEdit, 1206, ItemPlace(126, 23, 30, 12), "100"},
    {DialogItemKind::kText, 1207, ItemPlace(158, 24, 12, 10), "%"},
    {DialogItemKind::kColor, 1203, ItemPlace(2, 44, 20, 12)},
    {DialogItemKind::kText, 1204, ItemPlace(26, 45, 60, 10), "Tint Color"},
    {DialogItemKind::kText, 1208, ItemPlace(2, 62, 50, 10), "Percentage:"},
    {DialogItemKind::kText, 1209, ItemPlace(54, 62, 20, 10), "0"},
    {DialogItemKind::kText, 1210, ItemPlace(76, 62, 10, 10), "%"},
    {DialogItemKind::kCheckBox, 1152, ItemPlace(2, 116, 80, 13), "Spot Color"},
    LM_PANE_BUTTONS(146),
};
constexpr lm::DialogTemplate kTintsPane = {1001, "", 180, 162, lm::ResourceList(kTintsPaneItems)};
// The bars pane: per value a label, a scale strip over its colour bar, the
// bar (a 101-pixel ramp between its insets), the field and its unit; the
// web-safe row in RGB; the buttons below the pane's 142 units.
#define LM_BAR_ROW(n, y)                                                     \
  {DialogItemKind::kText, 1140 + n, ItemPlace(2, y + 6, 14, 12)},            \
      {DialogItemKind::kUserDrawn, 1144 + n, ItemPlace(19, y, 101, 6)},      \
      {DialogItemKind::kUserDrawn, 1130 + n, ItemPlace(16, y + 6, 107, 15)}, \
      {DialogItemKind::kEdit, 1134 + n, ItemPlace(126, y + 7, 30, 13)}, {    \
    DialogItemKind::kText, 1148 + n, ItemPlace(158, y + 8, 18, 10)           \
  }
constexpr lm::DialogItemTemplate kBarsPaneItems[] = {
    LM_BAR_ROW(0, 2),
    LM_BAR_ROW(1, 26),
    LM_BAR_ROW(2, 50),
    LM_BAR_ROW(3, 74),
    {DialogItemKind::kText, 1158, ItemPlace(2, 100, 105, 12), "Web safe values:"},
    {DialogItemKind::kEdit, 1155, ItemPlace(108, 99, 22, 13)},
    {DialogItemKind::kEdit, 1156, ItemPlace(131, 99, 22, 13)},
    {DialogItemKind::kEdit, 1157, ItemPlace(154, 99, 22, 13)},
    {DialogItemKind::kCheckBox, 1152, ItemPlace(2, 116, 80, 13), "Spot Color"},
    {DialogItemKind::kUserDrawn, 1159, ItemPlace(2, 130, 176, 14)},
    LM_PANE_BUTTONS(146),
};
#undef LM_BAR_ROW
constexpr lm::DialogTemplate kBarsPane = {1002, "", 180, 162, lm::ResourceList(kBarsPaneItems)};
// The wheel pane: the wheel (its circle 76 pixels across, inset 2 from the
// item's left and top), the lightness bar under its scale, the three fields.
constexpr lm::DialogItemTemplate kWheelPaneItems[] = {
    {DialogItemKind::kUserDrawn, 1211, ItemPlace(2, 2, 82, 84)},
    {DialogItemKind::kText, 1215, ItemPlace(92, 8, 14, 10)},
    {DialogItemKind::kEdit, 1218, ItemPlace(108, 7, 30, 12)},
    {DialogItemKind::kText, 1221, ItemPlace(140, 8, 12, 10), "\xB0"},
    {DialogItemKind::kText, 1216, ItemPlace(92, 26, 14, 10)},
    {DialogItemKind::kEdit, 1219, ItemPlace(108, 25, 30, 12)},
    {DialogItemKind::kText, 1222, ItemPlace(140, 26, 12, 10), "%"},
    {DialogItemKind::kText, 1217, ItemPlace(92, 44, 14, 10)},
    {DialogItemKind::kEdit, 1220, ItemPlace(108, 43, 30, 12)},
    {DialogItemKind::kText, 1223, ItemPlace(140, 44, 12, 10), "%"},
    {DialogItemKind::kUserDrawn, 1213, ItemPlace(19, 90, 101, 6)},
    {DialogItemKind::kUserDrawn, 1214, ItemPlace(16, 96, 107, 15)},
    {DialogItemKind::kCheckBox, 1152, ItemPlace(2, 116, 80, 13), "Spot Color"},
    LM_PANE_BUTTONS(146),
};
constexpr lm::DialogTemplate kWheelPane = {1003, "", 180, 162, lm::ResourceList(kWheelPaneItems)};
// The swatch pane: the field (a 101-pixel grid inside its scales), the two
// axis pop-ups and the four values.
constexpr lm::DialogItemTemplate kSwatchPaneItems[] = {
    {DialogItemKind::kUserDrawn, 1270, ItemPlace(2, 2, 127, 119)},
    {DialogItemKind::kPopup, 1271, ItemPlace(134, 4, 40, 12)},
    {DialogItemKind::kPopup, 1272, ItemPlace(134, 20, 40, 12)},
    {DialogItemKind::kText, 1290, ItemPlace(134, 40, 40, 10), "Value:"},
    {DialogItemKind::kText, 1291, ItemPlace(134, 54, 8, 10), "C"},
    {DialogItemKind::kEdit, 1279, ItemPlace(144, 53, 30, 12)},
    {DialogItemKind::kText, 1292, ItemPlace(134, 70, 8, 10), "M"},
    {DialogItemKind::kEdit, 1280, ItemPlace(144, 69, 30, 12)},
    {DialogItemKind::kText, 1293, ItemPlace(134, 86, 8, 10), "Y"},
    {DialogItemKind::kEdit, 1281, ItemPlace(144, 85, 30, 12)},
    {DialogItemKind::kText, 1294, ItemPlace(134, 102, 8, 10), "K"},
    {DialogItemKind::kEdit, 1282, ItemPlace(144, 101, 30, 12)},
    {DialogItemKind::kCheckBox, 1152, ItemPlace(2, 126, 80, 12), "Spot Color"},
    LM_PANE_BUTTONS(196),
};
constexpr lm::DialogTemplate kSwatchPane = {1004, "", 180, 212, lm::ResourceList(kSwatchPaneItems)};
// The library panes: the list of entries (one a row), the page field and
// Find; PANTONE's tint field and Spot Color box show by pane.
constexpr lm::DialogItemTemplate kPantonePaneItems[] = {
    {DialogItemKind::kDrawnList, 1255, ItemPlace(2, 2, 176, 96)},
    {DialogItemKind::kText, 1264, ItemPlace(2, 101, 24, 10), "Page"},
    {DialogItemKind::kEdit, 1256, ItemPlace(28, 100, 30, 12), "1"},
    {DialogItemKind::kButton, 1257, ItemPlace(62, 100, 50, 14), "Find..."},
    {DialogItemKind::kText, 1259, ItemPlace(2, 117, 44, 10), "Tint Value"},
    {DialogItemKind::kEdit, 1258, ItemPlace(48, 116, 30, 12), "100"},
    {DialogItemKind::kText, 1260, ItemPlace(80, 117, 10, 10), "%"},
    {DialogItemKind::kCheckBox, 1152, ItemPlace(96, 116, 80, 12), "Spot Color"},
    LM_PANE_BUTTONS(146),
};
constexpr lm::DialogTemplate kPantonePane = {1006, "", 180, 162, lm::ResourceList(kPantonePaneItems)};
constexpr lm::DialogItemTemplate kToyoPaneItems[] = {
    {DialogItemKind::kDrawnList, 1300, ItemPlace(2, 2, 176, 96)},
    {DialogItemKind::kText, 1304, ItemPlace(2, 101, 24, 10), "Page"},
    {DialogItemKind::kEdit, 1302, ItemPlace(28, 100, 30, 12), "1"},
    {DialogItemKind::kButton, 1303, ItemPlace(62, 100, 50, 14), "Find..."},
    LM_PANE_BUTTONS(146),
};
constexpr lm::DialogTemplate kToyoPane = {1009, "", 180, 162, lm::ResourceList(kToyoPaneItems)};
#undef LM_PANE_BUTTONS

using lm::colors::kLibraryResourceType;
constexpr lm::BlobResource kBlobs[] = {
    {kLibraryResourceType, lm::colors::kToyoLibrary, kColorLibrary131, sizeof kColorLibrary131},
    {kLibraryResourceType, lm::colors::kTrumatchLibrary, kColorLibrary1020, sizeof kColorLibrary1020},
    {kLibraryResourceType, lm::colors::kPantoneCoated, kColorLibrary4096, sizeof kColorLibrary4096},
    {kLibraryResourceType, lm::colors::kPantoneUncoated, kColorLibrary4097, sizeof kColorLibrary4097},
    {kLibraryResourceType, lm::colors::kPantoneProSim, kColorLibrary4098, sizeof kColorLibrary4098},
    {kLibraryResourceType, lm::colors::kPantoneProcess, kColorLibrary4099, sizeof kColorLibrary4099},
    {kLibraryResourceType, lm::colors::kPantoneTextile, kColorLibrary4102, sizeof kColorLibrary4102},
    {lm::palettekit::kBitmapResourceType, 1517, kBitmap1517, sizeof kBitmap1517},
    {lm::palettekit::kBitmapResourceType, 1518, kBitmap1518, sizeof kBitmap1518},
    {lm::palettekit::kBitmapResourceType, 1108, kBitmap1108, sizeof kBitmap1108},
    {lm::palettekit::kBitmapResourceType, 1515, kBitmap1515, sizeof kBitmap1515},
    {lm::palettekit::kBitmapResourceType, 1516, kBitmap1516, sizeof kBitmap1516},
    {lm::palettekit::kBitmapResourceType, 1501, kBitmap1501, sizeof kBitmap1501},
    {lm::palettekit::kBitmapResourceType, 1502, kBitmap1502, sizeof kBitmap1502},
    {lm::palettekit::kBitmapResourceType, 1503, kBitmap1503, sizeof kBitmap1503},
    LUMARO_SWATCH_PICTURES lm::DialogBlob(kManager),
    lm::DialogBlob(kTintsPane),
    lm::DialogBlob(kBarsPane),
    lm::DialogBlob(kWheelPane),
    lm::DialogBlob(kSwatchPane),
    lm::DialogBlob(kPantonePane),
    lm::DialogBlob(kToyoPane),
};

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::FourCC(LUMARO_MODULE_CODE)),
    .strings = lm::ResourceList(kStrings),
    .blobs = lm::ResourceList(kBlobs),
});
