#include "slice_export_dialog.h"

#include <cstring>

#include "exportkit/control_bindings.h"
#include "slicer_dialog_base.h"
#include "slicer_dialog_templates.h"
#include "slicer_prefs.h"

namespace lm::webcutter {
namespace {

using namespace exportkit;

constexpr int32_t kFormatGif = 3;

const SliceExportSettings kDefaults = DefaultSliceExportSettings();

uint8_t* At(size_t offset) { return const_cast<uint8_t*>(kDefaults.bytes.data() + offset); }
ControlDescription Byte(uint32_t id, size_t at, uint32_t flags) { return {id, kValueUInt8, 1, At(at), flags}; }

const ControlDescription kControls[] = {
    Byte(kItemReplaceExisting, kExportReplaceExisting, kBindCheckBox),
    Byte(kItemForceDefaults, kExportForceDefaults, kBindCheckBox),
    Byte(kItemProduceHtml, kExportProduceHtml, kBindCheckBox),
    Byte(kItemRenderEmpty, kExportRenderEmpty, kBindCheckBox),
    Byte(kItemUseSpacer, kExportUseSpacerGifs, kBindCheckBox),
    Byte(kItemToSubfolder, kExportImagesToSubfolder, kBindCheckBox),
    {kItemSpacerName, kValueText, kExportNameSize, At(kExportSpacerName), kBindNumberAsText},
    {kItemSubfolderName, kValueText, kExportNameSize, At(kExportSubfolderName), kBindNumberAsText},
    Byte(kItemImageFormat, kExportImageFormat, kBindPopUp | 3),
    Byte(kItemJpegQuality, kExportJpegQuality, kBindPopUp | 4),
    Byte(kItemAntiAliasing, kExportAntiAliasing, kBindPopUp | 5),
    Byte(kItemWriteEncoding, kExportWriteEncoding, kBindCheckBox),
    Byte(kItemTextEncoding, kExportTextEncoding, kBindPopUp | 2),
    {kNoControl, kValueNone, 0, nullptr, 0},
};

const MenuEntry kSpacers[] = {{0, "spacer"}, {0, "empty"}, {0, "shim"}};
const MenuEntry kFolders[] = {{0, "Images"}, {0, "Bitmaps"}, {0, "_res"}, {0, "[document]"}, {0, "[page]"}};
const MenuEntry kEncodings[] = {{0, "Western (ISO)"}, {0, "Unicode (UTF-8)"}};
const MenuDescription kMenus[] = {
    {kItemImageFormat, kImageFormatEntries, 3},
    {kItemJpegQuality, kJpegQualityEntries, 4},
    {kItemAntiAliasing, kAntiAliasingEntries, 5},
    {kItemSpacerName, kSpacers, 3},
    {kItemSubfolderName, kFolders, 5},
    {kItemTextEncoding, kEncodings, 2},
    {0, nullptr, 0},
};

bool On(ExDialog& dialog, int32_t item) { return dialog.IsControlOn(item) != 0; }

// The image options apply to every slice only when forced; JPEG quality
// never applies to GIF.
void EnableImageOptions(ExDialog& dialog, int32_t) {
  const bool forced = On(dialog, kItemForceDefaults);
  const bool gif = int32_t(dialog.GetControlNumber(kItemImageFormat)) == kFormatGif;
  for (int32_t item : {kItemImageFormat, kItemFormatLabel, kItemAntiAliasing, kItemAntiAliasingLabel})
    dialog.EnableControl(item, forced);
  dialog.EnableControl(kItemJpegQuality, forced && !gif);
  dialog.EnableControl(kItemQualityLabel, forced && !gif);
}

void EnableHtmlOptions(ExDialog& dialog, int32_t) {
  const bool html = On(dialog, kItemProduceHtml);
  for (int32_t item : {kItemRenderEmpty, kItemUseSpacer, kItemToSubfolder, kItemWriteEncoding})
    dialog.EnableControl(item, html);
  dialog.EnableControl(kItemSpacerName, html && On(dialog, kItemUseSpacer));
  dialog.EnableControl(kItemSubfolderName, html && On(dialog, kItemToSubfolder));
  dialog.EnableControl(kItemTextEncoding, html && On(dialog, kItemWriteEncoding));
}

const ItemHandlerEntry kHandlers[] = {
    {kItemForceDefaults, &EnableImageOptions},
    {kItemImageFormat, &EnableImageOptions},
    {kItemProduceHtml, &EnableHtmlOptions},
    {kItemUseSpacer, &EnableHtmlOptions},
    {kItemToSubfolder, &EnableHtmlOptions},
    {kItemWriteEncoding, &EnableHtmlOptions},
    {0, nullptr},
};

class ExportDialog final : public SlicerDialog {
 public:
  ExportDialog() : SlicerDialog(kDefaults.bytes.data(), kSliceExportSettingsSize, ExportDialogTemplate()) {}
  const ControlDescription* GetControlDescription() const override { return kControls; }
  const ItemHandlerEntry* GetItemHandlers() const override { return kHandlers; }
  const MenuDescription* GetMenuDescription() const override { return kMenus; }

  // Unless forced, the greyed image options show what every slice without
  // options of its own gets: the slicer preferences'.
  void LoadOptions() override {
    SlicerDialog::LoadOptions();
    if (record()[kExportForceDefaults] != 0) return;
    const SlicerPrefs prefs = LoadSlicerPrefs();
    record()[kExportImageFormat] = prefs.imageFormat;
    record()[kExportJpegQuality] = prefs.jpegQuality;
    record()[kExportAntiAliasing] = prefs.antiAliasing;
  }
  void UpdateControls() override {
    EnableImageOptions(*this, 0);
    EnableHtmlOptions(*this, 0);
  }
};

}  // namespace

int32_t RunSliceExportDialog(SliceExportSettings& settings) {
  ExportDialog dialog;
  if (dialog.RunModal() == 0) return 0;
  std::memcpy(settings.bytes.data(), dialog.record(), kSliceExportSettingsSize);
  return 1;
}

}  // namespace lm::webcutter
