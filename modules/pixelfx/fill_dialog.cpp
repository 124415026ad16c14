// Fill's dialog: the Use and Mode pop-ups (the modes the image cannot carry
// out disabled; Normal is "Threshold" on bitmap and indexed images), the
// opacity in per cent and Preview.
#include <cmath>

#include "fill.h"
#include "fill_menus.h"
#include "filter_dialog.h"
#include "sdk/messages.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kFillDialog = 6001;
constexpr int32_t kFillTitle = 18049;
constexpr int32_t kFillUsePopup = 100, kFillModePopup = 101, kFillOpacityField = 102;
constexpr int32_t kFillContents = 2211, kFillBlending = 2212;

// The menu adjusted to the image: entries it cannot use disabled, Normal
// renamed on images that can only threshold.
void AdjustFillMenus(MenuHandle use, MenuHandle mode, FillSettings& s, int16_t imageMode) {
  if (imageMode == kModeIndexed)
    for (const int32_t entry : {4, 5, 6}) Host().DisableMenuItem(Host().GetMenuItem(use, entry));
  if (imageMode == kModeBitmap || imageMode == kModeIndexed) {
    Host().SetMenuItemText(Host().GetMenuItem(mode, kFillNormal), "Threshold");
  }
  for (int32_t entry = kFillDissolve; entry <= kFillLuminosity; ++entry)
    if (IsFillMode(entry) && !FillModeServes(entry, imageMode) && imageMode != kModeHSL && imageMode != kModeHSB)
      Host().DisableMenuItem(Host().GetMenuItem(mode, entry));
  const bool threshold = imageMode == kModeBitmap || imageMode == kModeIndexed;
  if (threshold ? s.mode != kFillNormal
                : imageMode != kModeHSL && imageMode != kModeHSB && !FillModeServes(s.mode, imageMode))
    s.mode = kFillNormal;
}

void AttachFillMenu(DialogWindow* window, int32_t item, MenuHandle menu) {
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = item;
  Host().SetDialogItemSource(window, item, &source);
}

bool InitFillDialog(FilterRecord& record, DialogWindow* window) {
  FillSettings& s = FillOf(record);
  Host().InitGroupBoxItem(window, kFillContents);
  Host().InitGroupBoxItem(window, kFillBlending);
  InitNumberField(window, kFillOpacityField, 0, 100, 1);
  Host().InitCheckBoxItem(window, kPreviewItem);
  const ItemSource none{};
  Host().InitPopupItem(window, kFillUsePopup, &none);
  Host().InitPopupItem(window, kFillModePopup, &none);
  // The pop-ups keep their distance from the frame's top and bottom.
  void* frame = Host().GetFrameWindow(window);
  Host().RegisterNamedControl(frame, window, kFillUsePopup, "kUseMenuItemID", 0, 1, 0, 1);
  Host().RegisterNamedControl(frame, window, kFillModePopup, "kModeMenuItemID", 0, 1, 0, 1);
  MenuHandle use = Host().LoadMenuResource(ModuleInstance, kFillUseMenu, 0);
  MenuHandle mode = use != nullptr ? Host().LoadMenuResource(ModuleInstance, kFillModeMenu, 0) : nullptr;
  if (use == nullptr || mode == nullptr) {
    if (use != nullptr) Host().DisposeMenu(use);
    EndFilterDialog(window, kFilterDescriptorFailed);
    return true;
  }
  AdjustFillMenus(use, mode, s, record.imageMode);
  AttachFillMenu(window, kFillUsePopup, use);
  AttachFillMenu(window, kFillModePopup, mode);
  Host().SetDialogItemRange(window, kFillOpacityField, 1, 100);
  Host().SetDialogItemValue(window, kFillOpacityField, s.opacity / 255.0 * 100.0);
  Host().SetDialogItemValue(window, kFillUsePopup, s.use);
  InitPreviewBox(window, record, uint32_t(s.previewOn));
  Host().SetDialogItemValue(window, kFillModePopup, s.mode);
  Host().SetDialogItemValue(window, kPreviewItem, s.previewOn);
  return true;
}

bool FillItemHit(FilterRecord& record, DialogWindow* window, int32_t item) {
  FillSettings& s = FillOf(record);
  if (item != kFillUsePopup && item != kFillModePopup && item != kFillOpacityField) return false;
  record.hostProc->RestartPreview();
  const double value = Host().GetDialogItemValue(window, item);
  if (item == kFillUsePopup) {
    s.use = int16_t(std::trunc(value));
  } else if (item == kFillModePopup) {
    s.mode = int16_t(std::trunc(value));
  } else {
    s.opacity = int16_t(std::trunc(value / 100.0 * 255.0 + 0.5));
  }
  if (const int16_t status = RerunFill(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kFillEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          uint32_t previewOn = uint32_t(FillOf(record).previewOn);
          const bool handled = HandleCommonDialogEvent(window, item, code, record, &previewOn);
          FillOf(record).previewOn = int16_t(previewOn);
          return handled;
        })
        .On<TM_DIALOG_INIT>(
            [](FilterRecord& record, DialogWindow* window, int32_t) { return InitFillDialog(record, window); })
        .On<TM_DIALOG_CHANGED>([](FilterRecord& record, DialogWindow* window, int32_t item) {
          return item == kFillOpacityField && FillItemHit(record, window, item);
        })
        .On<TM_DIALOG_ITEM_HIT>(&FillItemHit);

int32_t FillDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kFillEvents.Dispatch(window, item, code, extra);
}

}  // namespace

int16_t RunFillDialog(FilterRecord& record) {
  return RunFilterDialog(kFillDialog, kFillTitle, &FillDialogProc, &record);
}

}  // namespace lm::pixelfx
