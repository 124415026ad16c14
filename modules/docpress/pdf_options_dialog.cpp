#include "pdf_options_dialog.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "exportkit/errors.h"
#include "exportkit/host_access.h"
#include "exportkit/options_dialog.h"

namespace lm::docpress {

using namespace lm::exportkit;
using lm::exportkit::MessageRecord;
using Kind = lm::DialogItemKind;

namespace {

const std::array<uint8_t, kPdfSettingsSize> kBuiltIn = PdfStoreSettings(PdfDialogSettings{});

constexpr lm::DialogItemTemplate kItems[] = {
    {Kind::kGroupBox, 28928, lm::ItemPlace(5, 5, 240, 168), " General options "},
    {Kind::kCheckBox, kPdfItemCompress, lm::ItemPlace(13, 23, 225, 16), "Compress text and vectors"},
    {Kind::kCheckBox, kPdfItemAscii, lm::ItemPlace(13, 43, 225, 16), "Apply 7-bit ASCII encoding"},
    {Kind::kCheckBox, kPdfItemEmbedSubsets, lm::ItemPlace(13, 63, 225, 16), "Embed font subsets"},
    {Kind::kCheckBox, kPdfItemOptimizeText, lm::ItemPlace(13, 83, 225, 16), "Optimize text output"},
    {Kind::kText, 24834, lm::ItemPlace(13, 107, 110, 16), "Resolution:"},
    {Kind::kCombo, kPdfItemResolution, lm::ItemPlace(128, 105, 110, 90), ""},
    {Kind::kCheckBox, kPdfItemConvertColors, lm::ItemPlace(13, 131, 114, 16), "Convert all colors to:"},
    {Kind::kPopup, kPdfItemColorTarget, lm::ItemPlace(128, 129, 110, 40), ""},
    {Kind::kGroupBox, 20493, lm::ItemPlace(5, 178, 240, 70), " Images "},
    {Kind::kText, kPdfItemCompressionLabel, lm::ItemPlace(13, 198, 110, 16), "Compression:"},
    {Kind::kPopup, kPdfItemCompression, lm::ItemPlace(128, 196, 110, 40), ""},
    {Kind::kText, kPdfItemJpegQualityLabel, lm::ItemPlace(13, 222, 110, 16), "JPEG quality:"},
    {Kind::kPopup, kPdfItemJpegQuality, lm::ItemPlace(128, 220, 110, 72), ""},
    {Kind::kGroupBox, 20487, lm::ItemPlace(252, 5, 240, 108), " Halftones "},
    {Kind::kCheckBox, kPdfItemHalftone, lm::ItemPlace(260, 23, 225, 16), "Specify halftone settings "},
    {Kind::kText, kPdfItemShapeLabel, lm::ItemPlace(260, 47, 90, 16), "Shape:"},
    {Kind::kPopup, kPdfItemShape, lm::ItemPlace(355, 45, 130, 150), ""},
    {Kind::kText, kPdfItemLpiLabel, lm::ItemPlace(260, 75, 90, 16), "LPI / Angle:"},
    {Kind::kCombo, kPdfItemLpi, lm::ItemPlace(355, 73, 62, 110), ""},
    {Kind::kCombo, kPdfItemAngle, lm::ItemPlace(423, 73, 62, 110), ""},
    {Kind::kGroupBox, 20499, lm::ItemPlace(252, 118, 240, 70), " Transparency "},
    {Kind::kText, kPdfItemRenderModeLabel, lm::ItemPlace(260, 138, 90, 16), "Render mode:"},
    {Kind::kPopup, kPdfItemRenderMode, lm::ItemPlace(355, 136, 130, 56), ""},
    {Kind::kText, kPdfItemColorModeLabel, lm::ItemPlace(260, 162, 90, 16), "Color mode:"},
    {Kind::kPopup, kPdfItemColorMode, lm::ItemPlace(355, 160, 130, 40), ""},
    {Kind::kCheckBox, kItemSaveAsDefault, lm::ItemPlace(5, 256, 240, 16), "Save these settings as default"},
    {Kind::kButton, kItemDefault, lm::ItemPlace(5, 280, 60, 18), "Default"},
    {Kind::kButton, kItemCancel, lm::ItemPlace(366, 280, 60, 18), "Cancel"},
    {Kind::kButton, kItemOk, lm::ItemPlace(432, 280, 60, 18), "OK"},
};
constexpr lm::DialogTemplate kTemplate = {kPdfDialogId,     "PDF Options",       497, 303, lm::ResourceList(kItems),
                                          int16_t(kItemOk), int16_t(kItemCancel)};

// Each control's own text is message 0x10000 + its number.
constexpr uint32_t Own(int32_t item) { return 0x10000u + uint32_t(item); }
const MessageRecord kMessages[] = {
    {4116,
     "Embedding of font %s has been forbidden by its vendor, meaning that the font must not be modified, embedded or "
     "exchanged in any matter without first obtaining permission of the legal owner of the font.  Do you have "
     "permission to embed %s font?"},
    {Own(kPdfDialogId), "PDF Options"},
    {Own(kPdfItemEmbedSubsets), "Embed font subsets"},
    {Own(kPdfItemHalftone), "Specify halftone settings "},
    {Own(kPdfItemShapeLabel), "Shape:"},
    {Own(kPdfItemLpiLabel), "LPI / Angle:"},
    {Own(kPdfItemCompress), "Compress text and vectors"},
    {Own(kPdfItemAscii), "Apply 7-bit ASCII encoding"},
    {Own(kPdfItemConvertColors), "Convert all colors to:"},
    {Own(kPdfItemCompressionLabel), "Compression:"},
    {Own(kPdfItemColorModeLabel), "Color mode:"},
    {Own(kPdfItemRenderModeLabel), "Render mode:"},
    {Own(kPdfItemOptimizeText), "Optimize text output"},
    {Own(20487), " Halftones "},
    {Own(20493), " Images "},
    {Own(20499), " Transparency "},
    {24836, "Best"},
    {24837, "Fine"},
    {24838, "Good"},
    {24839, "Draft"},
};

ControlDescription Entry(int32_t item, size_t byte, int32_t kind, uint32_t flags) {
  const uint32_t size = kind == kValueUInt16 || kind == kValueInt16 ? 2 : 1;
  return {uint32_t(item), kind, size, const_cast<uint8_t*>(&kBuiltIn[byte]), flags};
}
constexpr uint32_t kTypedNumber = kBindPopUp | kBindNumberAsText;

const ControlDescription kControls[] = {
    Entry(kPdfItemCompress, 8, kValueUInt8, kBindCheckBox),
    Entry(kPdfItemAscii, 9, kValueUInt8, kBindCheckBox),
    Entry(kPdfItemEmbedSubsets, 10, kValueUInt8, kBindCheckBox),
    Entry(kPdfItemResolution, 11, kValueUInt16, kTypedNumber),
    Entry(kPdfItemColorTarget, 13, kValueUInt8, kBindPopUp | 2),
    Entry(kPdfItemCompression, 14, kValueUInt8, kBindPopUp | 2),
    Entry(kPdfItemJpegQuality, 15, kValueUInt8, kBindPopUp | 4),
    Entry(kPdfItemHalftone, 16, kValueUInt8, kBindCheckBox),
    Entry(kPdfItemShape, 17, kValueUInt8, kBindPopUp | 9),
    Entry(kPdfItemLpi, 18, kValueUInt16, kTypedNumber),
    Entry(kPdfItemAngle, 20, kValueInt16, kTypedNumber),
    Entry(kPdfItemRenderMode, 22, kValueUInt8, kBindPopUp | 3),
    Entry(kPdfItemColorMode, 23, kValueUInt8, kBindPopUp | 2),
    Entry(kPdfItemConvertColors, 24, kValueUInt8, kBindCheckBox),
    Entry(kPdfItemOptimizeText, 25, kValueUInt8, kBindCheckBox),
    {kNoControl, kValueNone, 0, nullptr, 0},
};

const ItemHandlerEntry kHandlers[] = {
    {kPdfItemHalftone, &PdfOptionsDialog::OnHalftone},
    {kPdfItemCompression, &PdfOptionsDialog::OnCompression},
    {kPdfItemConvertColors, &PdfOptionsDialog::OnConvertColors},
    {0, nullptr},
};

const MenuEntry kModels[] = {{0, "RGB"}, {0, "CMYK"}};
const MenuEntry kCompressions[] = {{0, "Lossless (zip)"}, {0, "Lossy (JPEG)"}};
const MenuEntry kQualities[] = {{24836, "Best"}, {24837, "Fine"}, {24838, "Good"}, {24839, "Draft"}};
const MenuEntry kShapes[] = {{0, "Simple dot"}, {0, "Cosine dot"}, {0, "Ellipse X"}, {0, "Ellipse Y"}, {0, "Square"},
                             {0, "Cross"},      {0, "Line"},       {0, "Line X"},    {0, "Line Y"}};
const MenuEntry kRenderModes[] = {{0, "Smallest area"}, {0, "Complete area"}, {0, "Entire page"}};
const MenuDescription kMenus[] = {
    {kPdfItemColorTarget, kModels, 2},
    {kPdfItemCompression, kCompressions, 2},
    {kPdfItemJpegQuality, kQualities, 4},
    {kPdfItemShape, kShapes, 9},
    {kPdfItemRenderMode, kRenderModes, 3},
    {kPdfItemColorMode, kModels, 2},
    {0, nullptr, 0},
};

// The combos that take a typed number, their lists and ranges.
struct NumberCombo {
  int32_t item;
  const char* const* entries;
  size_t count;
  double minimum, maximum;
};
constexpr const char* kResolutions[] = {"72", "96", "144", "300", "600"};
constexpr const char* kLpis[] = {"60", "75", "85", "100", "120", "133", "150"};
constexpr const char* kAngles[] = {"15", "30", "45", "60", "75", "90"};
constexpr NumberCombo kCombos[] = {
    {kPdfItemResolution, kResolutions, std::size(kResolutions), 0, 1200},
    {kPdfItemLpi, kLpis, std::size(kLpis), 1, 1200},
    {kPdfItemAngle, kAngles, std::size(kAngles), -360, 360},
};

}  // namespace

const lm::DialogTemplate& PdfOptionsDialogTemplate() { return kTemplate; }

const MessageRecord* PdfOptionsMessages(size_t* count) {
  *count = std::size(kMessages);
  return kMessages;
}

PdfOptionsDialog::PdfOptionsDialog(int32_t screenResolution)
    : ExOptionsDialog(kBuiltIn.data(), kPdfSettingsSize), screenResolution_(screenResolution) {}

uint32_t PdfOptionsDialog::GetOwnerCode() const { return FourCC(" PDF"); }
const ControlDescription* PdfOptionsDialog::GetControlDescription() const { return kControls; }
const ItemHandlerEntry* PdfOptionsDialog::GetItemHandlers() const { return kHandlers; }
const MenuDescription* PdfOptionsDialog::GetMenuDescription() const { return kMenus; }

void PdfOptionsDialog::Init() {
  ExOptionsDialog::Init();
  for (const NumberCombo& combo : kCombos) {
    Host().SetDialogItemMinValue(window(), combo.item, combo.minimum);
    Host().SetDialogItemMaxValue(window(), combo.item, combo.maximum);
  }
}

int32_t PdfOptionsDialog::BuildMenus() {
  int32_t result = ExOptionsDialog::BuildMenus();
  for (const NumberCombo& combo : kCombos) {
    char name[16];
    std::snprintf(name, sizeof name, "MNU%X", unsigned(combo.item));
    MenuHandle menu = Host().NewMenu(name, 0, 0);
    if (menu == nullptr) {
      result = 0;
      continue;
    }
    for (size_t i = 0; i < combo.count; ++i) AddMenuText(menu, combo.entries[i]);
    ItemSource source{};
    source.menu = menu;
    source.ownsMenu = 1;
    source.itemId = combo.item;
    Host().InitComboItem(window(), combo.item, &source);
  }
  return result;
}

void PdfOptionsDialog::UpdateControls() {
  OnHalftone(*this, IsControlOn(kPdfItemHalftone));
  OnCompression(*this, int32_t(GetControlNumber(kPdfItemCompression)));
  OnConvertColors(*this, IsControlOn(kPdfItemConvertColors));
}

void PdfOptionsDialog::OnHalftone(ExDialog& dialog, int32_t value) {
  for (int32_t item : {kPdfItemShape, kPdfItemLpi, kPdfItemAngle, kPdfItemShapeLabel, kPdfItemLpiLabel})
    dialog.EnableControl(item, value != 0);
}

void PdfOptionsDialog::OnCompression(ExDialog& dialog, int32_t value) {
  dialog.EnableControl(kPdfItemJpegQualityLabel, value == 2);
  dialog.EnableControl(kPdfItemJpegQuality, value == 2);
}

void PdfOptionsDialog::OnConvertColors(ExDialog& dialog, int32_t value) {
  dialog.EnableControl(kPdfItemColorTarget, value != 0);
  dialog.EnableControl(kPdfItemColorMode, value == 0);
}

int32_t PdfOptionsDialog::ValidateRecord(uint8_t* record) {
  PdfDialogSettings settings;
  if (!PdfLoadSettings(record, kPdfSettingsSize, screenResolution_, &settings)) return 0;
  // Back in this machine's order with the ranges mended; sealed again when stored.
  settings.checksum = kOptionsNoCheckByte;
  const std::array<uint8_t, kPdfSettingsSize> mended = PdfStoreSettings(settings);
  std::memcpy(record, mended.data(), kPdfSettingsSize);
  return ExOptionsDialog::ValidateRecord(record);
}

void PdfOptionsDialog::GetBuiltInDefaults(uint8_t* record) const {
  PdfDialogSettings defaults;
  defaults.resolution = uint16_t(screenResolution_);
  const std::array<uint8_t, kPdfSettingsSize> r = PdfStoreSettings(defaults);
  std::memcpy(record, r.data(), kPdfSettingsSize);
}

int32_t RunPdfOptionsDialog(PdfDialogSettings& settings, int32_t screenResolution) {
  PdfOptionsDialog dialog(screenResolution);
  PdfDialogSettings chosen;
  if (dialog.RunModal() == 0 || !PdfLoadSettings(dialog.record(), kPdfSettingsSize, screenResolution, &chosen)) {
    PushError(3, nullptr);
    return 0;
  }
  settings = chosen;
  return 1;
}

}  // namespace lm::docpress
