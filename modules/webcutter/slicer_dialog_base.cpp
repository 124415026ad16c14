#include "slicer_dialog_base.h"

#include <cstdio>
#include <cstring>

#include "exportkit/message_text.h"
#include "sdk/byte_order.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "slice_record.h"
#include "slicer_dialog_templates.h"

namespace lm::webcutter {

namespace {

constexpr int32_t kItemQuality = 2050;
constexpr int32_t kSlicerDialogBaseFormatGif = 3;

}  // namespace

const exportkit::MenuEntry kImageFormatEntries[3] = {{0x610F, "Automatic"}, {0x6110, "JPEG"}, {0x6111, "GIF"}};
const exportkit::MenuEntry kJpegQualityEntries[4] = {
    {0x6104, "Best"}, {0x6105, "Fine"}, {0x6106, "Good"}, {0x6107, "Draft"}};
const exportkit::MenuEntry kAntiAliasingEntries[5] = {
    {0x6109, "Finest"}, {0x610A, "Fine"}, {0x610B, "Medium"}, {0x610C, "Coarse"}, {0x610D, "None"}};

uint32_t SlicerTextIdOf(uint32_t id) { return (id & 0x6000) == 0x6000 ? id : (id | kSlicerTextBase); }

void SealSlicerRecord(uint8_t* record, size_t size, uint8_t kind, uint32_t marker) {
  record[0] = 0;
  record[1] = uint8_t(size);
  record[2] = 1;
  record[3] = kind;
  StoreUnsigned<uint32_t>(record + 4, marker, kNativeOrder);
  record[size - 1] = kNoCheckByte;
}

bool SlicerDialog::IsEditable(uint32_t controlId) const {
  for (const DialogItemTemplate& item : layout_.items) {
    if (uint32_t(uint16_t(item.id)) == controlId) return item.kind == DialogItemKind::kCombo;
  }
  return false;
}

void SlicerDialog::SetTexts() {
  Host().SetDialogItemText(window(), 0, GetText(SlicerTextIdOf(uint32_t(uint16_t(layout_.id))), nullptr));
  for (const DialogItemTemplate& item : layout_.items) {
    switch (item.kind) {
      case DialogItemKind::kButton:
      case DialogItemKind::kCheckBox:
      case DialogItemKind::kGroupBox:
      case DialogItemKind::kText:
        if (const char* text = exportkit::LookUpMessage(SlicerTextIdOf(uint32_t(uint16_t(item.id)))))
          Host().SetDialogItemText(window(), item.id, text);
        break;
      default: break;
    }
  }
}

int32_t SlicerDialog::BuildMenus() {
  int32_t result = 1;
  for (const exportkit::MenuDescription* menu = GetMenuDescription(); menu != nullptr && menu->controlId != 0; ++menu) {
    char name[16];
    std::snprintf(name, sizeof name, "MNU%X", menu->controlId);
    MenuHandle handle = Host().NewMenu(name, 0, 0);
    if (handle == nullptr) {
      result = 0;
      continue;
    }
    for (uint32_t i = 0; i < menu->count; ++i) {
      const exportkit::MenuEntry& entry = menu->entries[i];
      AddMenuText(handle, entry.message != 0 ? GetText(entry.message, entry.literal) : entry.literal);
    }
    ItemSource source{};
    source.menu = handle;
    source.ownsMenu = 1;
    source.itemId = int32_t(menu->controlId);
    if (IsEditable(menu->controlId)) {
      Host().InitComboItem(window(), int32_t(menu->controlId), &source);
    } else {
      Host().InitPopupItem(window(), int32_t(menu->controlId), &source);
    }
  }
  return result;
}

void SlicerDialog::TransferData(int32_t toControls) {
  ExOptionsDialog::TransferData(toControls);
  // The slicer's records are written unchecked, as every reader accepts.
  if (toControls == 0) record()[recordSize() - 1] = kNoCheckByte;
}

int32_t SlicerDialog::ValidateRecord(uint8_t* candidate) {
  // A record of another kind is another record, whatever its size.
  if (candidate[3] != defaults_[3]) return 0;
  return ExOptionsDialog::ValidateRecord(candidate);
}

void SlicerDialog::ResetToDefaults() {
  if (LoadPrefDefaults(record()) == 0) GetBuiltInDefaults(record());
  WriteControls();
}

void SlicerDialog::OnImageFormat(exportkit::ExDialog& dialog, int32_t format) {
  dialog.EnableControl(kItemQuality, format != kSlicerDialogBaseFormatGif);
  dialog.EnableControl(kItemQualityLabel, format != kSlicerDialogBaseFormatGif);
}

}  // namespace lm::webcutter
