#include "slicer_dialogs.h"

#include <cstring>

#include "exportkit/control_bindings.h"
#include "slice_geometry.h"
#include "slicer_dialog_base.h"
#include "slicer_dialog_templates.h"

namespace lm::webcutter {
namespace {

using namespace exportkit;

constexpr uint8_t kPrefsKind = 1;
constexpr uint8_t kDividerKind = 1;
constexpr int32_t kMostPieces = 9;

const std::array<uint8_t, kSlicerPrefsSize> kPrefsDefaults = DefaultSlicerPrefsRecord();
const std::array<uint8_t, kSliceDividerSize> kDividerDefaults = DefaultSliceDividerRecord();

ControlDescription Byte(const uint8_t* record, uint32_t id, size_t at, uint32_t flags) {
  return {id, kValueUInt8, 1, const_cast<uint8_t*>(record + at), flags};
}

const ControlDescription kPrefsControls[] = {
    Byte(kPrefsDefaults.data(), kItemImageFormat, 8, kBindPopUp | 3),
    Byte(kPrefsDefaults.data(), kItemJpegQuality, 9, kBindPopUp | 4),
    Byte(kPrefsDefaults.data(), kItemAntiAliasing, 10, kBindPopUp | 5),
    Byte(kPrefsDefaults.data(), kItemSplitPreference, 11, kBindPopUp | 3),
    {kItemNameTemplate, kValueText, 32, const_cast<uint8_t*>(kPrefsDefaults.data() + 12), kBindNumberAsText},
    {kNoControl, kValueNone, 0, nullptr, 0},
};

const ControlDescription kDividerControls[] = {
    Byte(kDividerDefaults.data(), kItemHorizontalPieces, 8, kBindPopUp | kBindNumberAsText | 9),
    Byte(kDividerDefaults.data(), kItemVerticalPieces, 9, kBindPopUp | kBindNumberAsText | 9),
    {kNoControl, kValueNone, 0, nullptr, 0},
};

const ItemHandlerEntry kFormatHandlers[] = {
    {kItemImageFormat, &SlicerDialog::OnImageFormat},
    {0, nullptr},
};

const MenuEntry kTemplates[] = {{0, "[document]"}, {0, "[page]"},  {0, "[pagex]"}, {0, "image_#"},
                                {0, "image_##"},   {0, "image_&"}, {0, "image_&&"}};
const MenuEntry kSplits[] = {{0, "No preference"}, {0, "Horizontal"}, {0, "Vertical"}};
const MenuEntry kNumbers[] = {{0, "1"}, {0, "2"}, {0, "3"}, {0, "4"}, {0, "5"}, {0, "6"}, {0, "7"}, {0, "8"}, {0, "9"}};

const MenuDescription kPrefsMenus[] = {
    {kItemNameTemplate, kTemplates, 7},           {kItemSplitPreference, kSplits, 3},
    {kItemImageFormat, kImageFormatEntries, 3},   {kItemJpegQuality, kJpegQualityEntries, 4},
    {kItemAntiAliasing, kAntiAliasingEntries, 5}, {0, nullptr, 0},
};
const MenuDescription kDividerMenus[] = {
    {kItemHorizontalPieces, kNumbers, 9},
    {kItemVerticalPieces, kNumbers, 9},
    {0, nullptr, 0},
};

class PrefsDialog final : public SlicerDialog {
 public:
  PrefsDialog() : SlicerDialog(kPrefsDefaults.data(), kSlicerPrefsSize, PrefsDialogTemplate()) {}
  const ControlDescription* GetControlDescription() const override { return kPrefsControls; }
  const ItemHandlerEntry* GetItemHandlers() const override { return kFormatHandlers; }
  const MenuDescription* GetMenuDescription() const override { return kPrefsMenus; }
  void UpdateControls() override { OnImageFormat(*this, int32_t(GetControlNumber(kItemImageFormat))); }
};

class DividerDialog final : public SlicerDialog {
 public:
  DividerDialog() : SlicerDialog(kDividerDefaults.data(), kSliceDividerSize, DividerDialogTemplate()) {}
  const ControlDescription* GetControlDescription() const override { return kDividerControls; }
  const MenuDescription* GetMenuDescription() const override { return kDividerMenus; }
  int32_t ValidateRecord(uint8_t* record) override {
    if (SlicerDialog::ValidateRecord(record) == 0) return 0;
    // Typed counts outside the list take the default.
    for (size_t at : {size_t(8), size_t(9)}) {
      if (record[at] < 1 || record[at] > kMostPieces) record[at] = kDividerDefaults[at];
    }
    return 1;
  }
};

}  // namespace

std::array<uint8_t, kSlicerPrefsSize> DefaultSlicerPrefsRecord() {
  std::array<uint8_t, kSlicerPrefsSize> record{};
  const SlicerPrefs defaults;
  record[8] = defaults.imageFormat;
  record[9] = defaults.jpegQuality;
  record[10] = defaults.antiAliasing;
  record[11] = defaults.splitPreference;
  std::memcpy(record.data() + 12, defaults.nameTemplate, sizeof defaults.nameTemplate);
  SealSlicerRecord(record.data(), record.size(), kPrefsKind, 0);
  return record;
}

std::array<uint8_t, kSliceDividerSize> DefaultSliceDividerRecord() {
  std::array<uint8_t, kSliceDividerSize> record{};
  record[8] = 2;
  record[9] = 2;
  SealSlicerRecord(record.data(), record.size(), kDividerKind, 0);
  return record;
}

int32_t RunSlicerPreferences() {
  const int32_t before = SplitPreference();
  PrefsDialog dialog;
  if (dialog.RunModal() == 0) return 0;
  if (SplitPreference() != before) UpdateSlices(nullptr, 0);
  return 1;
}

int32_t RunSliceDivider(int32_t* horizontal, int32_t* vertical) {
  DividerDialog dialog;
  if (dialog.RunModal() == 0) return 0;
  *horizontal = dialog.record()[8];
  *vertical = dialog.record()[9];
  return 1;
}

}  // namespace lm::webcutter
