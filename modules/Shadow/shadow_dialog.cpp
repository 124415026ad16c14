#include "shadow_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/strings.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "shadow_construction.h"
#include "shadow_estimate.h"
#include "shadow_settings.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::shadow {
namespace {

using Kind = DialogItemKind;
constexpr int16_t kItemOk = 1, kItemCancel = 2;
constexpr int32_t kStrTitle = 16004;
constexpr int32_t kStrModes = 6580, kStrUnits = 6590, kStrAntiAlias = 6600;

constexpr DialogItemTemplate kItems[] = {
    {Kind::kPicture, kItemObjectPicture, ItemPlace(10, 10, 60, 60)},
    {Kind::kPicture, kItemImagePicture, ItemPlace(10, 10, 60, 60)},
    {Kind::kText, 6486, ItemPlace(80, 10, 80, 14), "Shadow type"},
    {Kind::kRadio, kItemTypeObject, ItemPlace(80, 26, 60, 14), "Object"},
    {Kind::kRadio, kItemTypeImage, ItemPlace(145, 26, 60, 14), "Image"},
    {Kind::kText, 6481, ItemPlace(80, 46, 70, 14), "Shadow color:"},
    {Kind::kColor, kItemColor, ItemPlace(155, 44, 40, 18)},
    {Kind::kGroupBox, 6568, ItemPlace(10, 76, 200, 100), " Offset "},
    {Kind::kText, 6478, ItemPlace(20, 92, 50, 14), "Distance"},
    {Kind::kEdit, kItemDistance, ItemPlace(75, 90, 60, 16)},
    {Kind::kText, 6530, ItemPlace(20, 112, 50, 14), "Angle"},
    {Kind::kEdit, kItemAngle, ItemPlace(75, 110, 60, 16)},
    {Kind::kText, 6533, ItemPlace(138, 112, 10, 14), "\xB0"},
    {Kind::kPicture, 6483, ItemPlace(160, 90, 20, 20), "", 0.0, true},
    {Kind::kPicture, 6484, ItemPlace(185, 90, 20, 20), "", 0.0, true},
    {Kind::kPicture, 6613, ItemPlace(20, 134, 16, 16), "", 0.0, true},
    {Kind::kEdit, kItemOffsetX, ItemPlace(40, 132, 60, 16)},
    {Kind::kPicture, 6614, ItemPlace(110, 134, 16, 16), "", 0.0, true},
    {Kind::kEdit, kItemOffsetY, ItemPlace(130, 132, 60, 16)},
    {Kind::kGroupBox, 6550, ItemPlace(220, 10, 200, 166), " Image options "},
    {Kind::kText, 6540, ItemPlace(230, 28, 70, 14), "Gaussian Blur"},
    {Kind::kEdit, kItemBlur, ItemPlace(305, 26, 50, 16)},
    {Kind::kText, 6567, ItemPlace(360, 28, 40, 14), "pixels"},
    {Kind::kText, 6553, ItemPlace(230, 50, 70, 14), "Mode"},
    {Kind::kPopup, kItemMode, ItemPlace(305, 48, 100, 16)},
    {Kind::kText, 6556, ItemPlace(230, 72, 70, 14), "Res"},
    {Kind::kEdit, kItemResolution, ItemPlace(305, 70, 50, 16)},
    {Kind::kPopup, kItemUnit, ItemPlace(360, 70, 55, 16)},
    {Kind::kText, 6560, ItemPlace(230, 94, 70, 14), "AntiAlias"},
    {Kind::kPopup, kItemAntiAlias, ItemPlace(305, 92, 100, 16)},
    {Kind::kText, 6551, ItemPlace(230, 150, 40, 14), " Size: "},
    {Kind::kText, kItemSize, ItemPlace(275, 150, 100, 14), " 271.7 K "},
    {Kind::kButton, kItemApply, ItemPlace(220, 190, 60, 20), "Apply"},
    {Kind::kButton, kItemCancel, ItemPlace(290, 190, 60, 20), "Cancel"},
    {Kind::kButton, kItemOk, ItemPlace(360, 190, 60, 20), "OK"},
};
constexpr DialogTemplate kTemplate = {kShadowDialog,        "Shadow", 430,         220,
                                      ResourceList(kItems), kItemOk,  kItemCancel, true};

constexpr int16_t kImageOptions[] = {kItemBlur,      kItemMode,        kItemResolution, kItemUnit,
                                     kItemAntiAlias, kItemImageOption, kItemSize};

ObjectList* gDialogSelection = nullptr;

struct FieldSetup {
  int16_t item;
  int32_t kind;
  int16_t decimals;
  double minimum, maximum;
};

void InitField(DialogWindow* window, const FieldSetup& field) {
  EditItemSetup setup{};
  setup.itemId = field.item;
  setup.kind = field.kind;
  setup.decimals = field.decimals;
  setup.minimum = DoubleToFixed(field.minimum);
  setup.maximum = DoubleToFixed(field.maximum);
  setup.step = DoubleToFixed(1);
  Host().InitEditItem(window, &setup);
}

void ShowValue(DialogWindow* window, int16_t item, double value) {
  Host().SetDialogItemValue(window, item, value);
  Host().UpdateDialogItem(window, item);
}

double ItemValue(DialogWindow* window, int16_t item) { return Host().GetDialogItemValue(window, item); }

void SetImageOptions(DialogWindow* window, bool enabled) {
  for (int16_t item : kImageOptions) {
    enabled ? Host().EnableDialogItem(window, item) : Host().DisableDialogItem(window, item);
  }
  Host().HideDialogItem(window, enabled ? kItemObjectPicture : kItemImagePicture);
  Host().ShowDialogItem(window, enabled ? kItemImagePicture : kItemObjectPicture);
}

int32_t ShownResolution(const ShadowParams& params) {
  return params.resolutionUnit == 1 ? params.resolutionPpi : params.resolutionPpcm;
}

// Shows the size of the shadow images; an Image shadow larger than the host
// makes cannot be built, so OK and Apply wait for smaller settings.
int32_t ShowEstimate(DialogWindow* window, const ShadowSettings& settings) {
  const ShadowEstimate estimate = EstimateShadowImage(settings.params);
  Host().SetDialogItemText(window, kItemSize, FormatByteSize(estimate.bytes).c_str());
  const bool buildable = settings.params.shadowType != kShadowImage || !estimate.overImageLimit;
  buildable ? Host().EnableDialogItem(window, kItemOk) : Host().DisableDialogItem(window, kItemOk);
  if (buildable && settings.params.applyDisabled == 0)
    Host().EnableDialogItem(window, kItemApply);
  else
    Host().DisableDialogItem(window, kItemApply);
  return estimate.largestPpi;
}

void ShowPolar(DialogWindow* window, const ShadowParams& params) {
  ShowValue(window, kItemDistance, params.distance);
  ShowValue(window, kItemAngle, params.angle);
}

void ShowOffsets(DialogWindow* window, const ShadowParams& params) {
  ShowValue(window, kItemOffsetX, params.offsetX);
  ShowValue(window, kItemOffsetY, params.offsetY);
}

void InitShadowDialog(DialogWindow* window, ShadowSettings& settings) {
  ShadowParams& p = settings.params;
  HostProcs& host = Host();
  host.InitPictureButtonItem(window, kItemObjectPicture, 6615);
  host.InitPictureButtonItem(window, kItemImagePicture, 6616);
  host.InitRadioButtonItem(window, kItemTypeObject);
  host.InitRadioButtonItem(window, kItemTypeImage);
  host.InitColorItem(window, kItemColor, &p.color);
  for (int16_t button : {kItemApply, kItemCancel, kItemOk}) host.InitPushButtonItem(window, button);
  constexpr FieldSetup kFields[] = {{kItemDistance, 5, 2, -1800000, 1800000},
                                    {kItemOffsetX, 5, 2, -9999, 9999},
                                    {kItemAngle, 4, 1, -360, 360},
                                    {kItemOffsetY, 5, 2, -9999, 9999},
                                    {kItemBlur, 2, 0, -0.001, kLargestBlur}};
  for (const FieldSetup& field : kFields) InitField(window, field);
  host.InitPictureButtonItem(window, 6483, 6501);
  host.InitPictureButtonItem(window, 6484, 6500);
  host.InitPictureButtonItem(window, 6613, 6612);
  host.InitPictureButtonItem(window, 6614, 6612);
  InitStringPopupItem(window, kItemMode, kStrModes, 3);
  InitField(window, {kItemResolution, 2, 0, kLowestResolution, double(ShowEstimate(window, settings))});
  InitStringPopupItem(window, kItemUnit, kStrUnits, 2);
  InitStringPopupItem(window, kItemAntiAlias, kStrAntiAlias, 2);

  const bool image = p.shadowType == kShadowImage;
  ShowValue(window, image ? kItemTypeImage : kItemTypeObject, 1);
  SetImageOptions(window, image);
  const bool mathematical = DocumentUsesMathematicalAngles();
  const Polar polar = OffsetToPolar(p.offsetX, p.offsetY, mathematical);
  p.distance = polar.distance;
  p.angle = polar.angle;
  ShowPolar(window, p);
  ShowOffsets(window, p);
  ShowEstimate(window, settings);
  ShowValue(window, kItemBlur, p.blurRadius);
  ShowValue(window, kItemMode, p.imageMode);
  ShowValue(window, kItemResolution, ShownResolution(p));
  ShowValue(window, kItemUnit, p.resolutionUnit);
  ShowValue(window, kItemAntiAlias, p.antiAlias == 1 ? 1 : 2);
  host.SetDialogPrivateDataSize(window, 4);
}

void StoreResolution(ShadowParams& p, int32_t value) {
  if (p.resolutionUnit == 1) {
    p.resolutionPpi = value;
    p.resolutionPpcm = PpcmFromPpi(value);
  } else {
    p.resolutionPpcm = value;
    p.resolutionPpi = PpiFromPpcm(value);
  }
}

// The preview goes and the selection it replaced comes back.
void RevertAppliedShadow() {
  // A dialog closed with its document has nothing left to take back.
  if (Host().HasActiveDocument() == 0) return;
  Services().undo->UndoLast();
  if (gDialogSelection != nullptr) Services().selection->ApplySelectionList(gDialogSelection);
  Host().EndObjectChanges();
}

void ApplyPreview(ShadowSettings& settings) {
  if (settings.applyPending == 0) return;
  if (settings.appliedInDialog != 0) RevertAppliedShadow();
  if (MakeShadow(&settings.params) != 0) return;
  settings.appliedInDialog = 1;
  settings.applyPending = 0;
  settings.appliedSettingsCurrent = 1;
}

// Answers 1 for the items it handles; OK and Cancel go on to the host.
int32_t HandleItem(ShadowSettings& settings, DialogWindow* window, int32_t item) {
  ShadowParams& p = settings.params;
  const auto mark = [&] { settings.applyPending = 1; };
  const auto markNew = [&] {
    mark();
    settings.appliedSettingsCurrent = 0;
  };
  const bool mathematical = DocumentUsesMathematicalAngles();
  switch (item) {
    case kItemApply: ApplyPreview(settings); return 1;
    case kItemColor: markNew(); return 1;
    case kItemTypeObject:
    case kItemTypeImage: {
      if (ItemValue(window, int16_t(item)) == 0) return 1;
      const bool image = item == kItemTypeImage;
      ShowValue(window, image ? kItemTypeObject : kItemTypeImage, 0);
      p.shadowType = image ? kShadowImage : kShadowObject;
      SetImageOptions(window, image);
      ShowEstimate(window, settings);
      mark();
      return 1;
    }
    case kItemDistance:
    case kItemAngle:
      (item == kItemDistance ? p.distance : p.angle) = ItemValue(window, int16_t(item));
      mark();
      PolarToOffset(p.distance, p.angle, mathematical, p.offsetX, p.offsetY);
      ShowOffsets(window, p);
      return 1;
    case kItemOffsetX:
    case kItemOffsetY: {
      (item == kItemOffsetX ? p.offsetX : p.offsetY) = ItemValue(window, int16_t(item));
      mark();
      const Polar polar = OffsetToPolar(p.offsetX, p.offsetY, mathematical);
      p.distance = polar.distance;
      p.angle = polar.angle;
      ShowPolar(window, p);
      return 1;
    }
    case kItemBlur:
    case kItemMode:
    case kItemResolution: {
      const int32_t value = int32_t(ItemValue(window, int16_t(item)));
      if (item == kItemBlur) p.blurRadius = std::clamp(value, 0, kLargestBlur);
      if (item == kItemMode) p.imageMode = value;
      if (item == kItemResolution) {
        // Held to the field's bounds, whatever reached it: a resolution past
        // the largest would ask for more than the host can allocate.
        const int32_t largest = EstimateShadowImage(p).largestPpi;
        const int32_t limit = p.resolutionUnit == 1 ? largest : PpcmFromPpi(largest);
        const int32_t lowest = p.resolutionUnit == 1 ? kLowestResolution : PpcmFromPpi(kLowestResolution) + 1;
        StoreResolution(p, std::clamp(value, lowest, std::max(lowest, limit)));
        ShowValue(window, kItemResolution, ShownResolution(p));
      }
      markNew();
      ShowEstimate(window, settings);
      return 1;
    }
    case kItemUnit:
      p.resolutionUnit = int32_t(ItemValue(window, kItemUnit));
      Host().InvalidateDialogItem(window, kItemResolution);
      ShowValue(window, kItemResolution, ShownResolution(p));
      return 1;
    case kItemAntiAlias:
      p.antiAlias = int32_t(ItemValue(window, kItemAntiAlias));
      markNew();
      return 1;
    case kItemImageOption: p.imageOption = int32_t(ItemValue(window, kItemImageOption)); return 1;
    default: return 0;
  }
}

namespace {

// A dialog without its settings takes no event.
const DialogTable<ShadowSettings> kShadowDialogEvents =
    DialogTable<ShadowSettings>{}
        .On<TM_DIALOG_INIT>([](ShadowSettings& settings, DialogWindow* window, int32_t) {
          InitShadowDialog(window, settings);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>(&HandleItem)
        .On<TM_DIALOG_ITEM_CHANGED>(&HandleItem)
        .On<TM_DIALOG_CLOSING>([] { return 1; });

}  // namespace

int32_t ShadowDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kShadowDialogEvents.Dispatch(window, item, code, extra);
}

}  // namespace

const DialogTemplate& ShadowDialogTemplate() { return kTemplate; }

bool CaptureDialogSelection() {
  ReleaseDialogSelection();
  ObjectList* list = nullptr;
  if (Services().selection->GetSelectionList(&list) != 0) {
    if (list != nullptr) Services().selection->DisposeObjectList(list);
    return false;
  }
  gDialogSelection = list;
  return true;
}

void ReleaseDialogSelection() {
  if (gDialogSelection != nullptr) Services().selection->DisposeObjectList(gDialogSelection);
  gDialogSelection = nullptr;
}

bool RunShadowDialog(ShadowSettings& settings) {
  char title[sizeof DialogRecord::title] = {};
  platform::LoadStringA(ModuleInstance, kStrTitle, title, sizeof title - 1);
  DialogRecord record = ModuleDialogRecord(kShadowDialog, Guarded<&ShadowDialogProc>, &settings, title);
  record.flags[0] = 1;
  const bool ok = Host().RunModalDialog(&record) != 0;
  // Cancel takes any preview back; OK only when settings changed after it.
  if (settings.appliedInDialog != 0 && (!ok || settings.applyPending != 0)) RevertAppliedShadow();
  return ok;
}

}  // namespace lm::shadow
