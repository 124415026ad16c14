#include "grids_dialog.h"

#include "guides_dialog_kit.h"
#include "guides_ids.h"
#include "guides_text.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::guides {
namespace {

constexpr double kMinimumSnapFactor = 0.01;
constexpr double kMaximumSnapFactor = 100.0;

void InitGridsDialog(GridSettings& settings, DialogWindow* window) {
  FixedRect page{};
  Services().page->GetPageRect(Services().page->GetCurrentPage(), &page);
  const double minimum = MinimumLineDistance(Host().GetScreenResolution());
  InitNumberField(window, {kItemLineDistanceX, true, 1.0, 2, minimum, FixedToDouble(page.right - page.left)});
  InitNumberField(window, {kItemLineDistanceY, true, 1.0, 2, minimum, FixedToDouble(page.bottom - page.top)});
  for (int16_t item : {kItemSnapFactorX, kItemSnapFactorY})
    InitNumberField(window, {item, false, 0.1, 5, kMinimumSnapFactor, kMaximumSnapFactor});
  Host().InitCheckBoxItem(window, kItemSnapToX);
  Host().InitCheckBoxItem(window, kItemSnapToY);
  Host().InitPushButtonItem(window, kItemCancel);
  Host().InitPushButtonItem(window, kItemOk);
  Host().SetDialogItemValue(window, kItemLineDistanceX, settings.lineDistanceX);
  Host().SetDialogItemValue(window, kItemLineDistanceY, settings.lineDistanceY);
  Host().SetDialogItemValue(window, kItemSnapFactorX, settings.snapFactorX);
  Host().SetDialogItemValue(window, kItemSnapFactorY, settings.snapFactorY);
  Host().SetDialogItemValue(window, kItemSnapToX, settings.snapToX);
  Host().SetDialogItemValue(window, kItemSnapToY, settings.snapToY);
}

int32_t GridsItem(GridSettings& settings, DialogWindow* window, int32_t item) {
  const double value = Host().GetDialogItemValue(window, item);
  switch (item) {
    case kItemSnapToX: settings.snapToX = int32_t(value); return 1;
    case kItemSnapToY: settings.snapToY = int32_t(value); return 1;
    case kItemLineDistanceX: settings.lineDistanceX = value; return 1;
    case kItemLineDistanceY: settings.lineDistanceY = value; return 1;
    case kItemSnapFactorX: settings.snapFactorX = value; return 1;
    case kItemSnapFactorY: settings.snapFactorY = value; return 1;
    default: return 0;
  }
}

const DialogTable<GridSettings> kGridsEvents = DialogTable<GridSettings>{}
                                                   .On<TM_DIALOG_INIT>([](GridSettings& s, DialogWindow* w, int32_t) {
                                                     InitGridsDialog(s, w);
                                                     return 1;
                                                   })
                                                   .On<TM_DIALOG_ITEM_HIT>(&GridsItem)
                                                   .On<TM_DIALOG_ITEM_CHANGED>(&GridsItem);

int32_t GridsDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kGridsEvents.Dispatch(window, item, code, extra);
}

}  // namespace

double MinimumLineDistance(int32_t dpi) { return dpi == 72 ? 1.0 : 0.75; }

GridSettings ReadGridSettings(PageRef page) {
  GuideService& guides = *Services().guide;
  int32_t present = 0;
  guides.HasPageGrid(page, &present, 2);
  if (present == 0) return kDefaultGridSettings;
  GridSettings settings = kDefaultGridSettings;
  Fixed distance = 0;
  if (guides.GetGridDistanceX(page, &distance) == 0) settings.lineDistanceX = FixedToDouble(distance);
  if (guides.GetGridDistanceY(page, &distance) == 0) settings.lineDistanceY = FixedToDouble(distance);
  guides.GetGridSnapFactorX(page, &settings.snapFactorX);
  guides.GetGridSnapFactorY(page, &settings.snapFactorY);
  guides.GetGridSnapToX(page, &settings.snapToX);
  guides.GetGridSnapToY(page, &settings.snapToY);
  return settings;
}

int32_t WriteGridSettings(PageRef page, const GridSettings& s, int32_t which, intptr_t* result) {
  GuideService& guides = *Services().guide;
  int32_t present = 0;
  guides.HasPageGrid(page, &present, 2);
  ObjectRef object = kNoObject;
  if (present != 0) {
    // The setters' answers are not asked: the grid is there, and each value
    // is within the dialog's ranges.
    guides.SetGridDistanceX(page, DoubleToFixed(s.lineDistanceX));
    guides.SetGridDistanceY(page, DoubleToFixed(s.lineDistanceY));
    guides.SetGridSnapFactorX(page, s.snapFactorX);
    guides.SetGridSnapFactorY(page, s.snapFactorY);
    guides.SetGridSnapToX(page, s.snapToX);
    guides.SetGridSnapToY(page, s.snapToY);
    // Clearing an axis leaves snapping as it was: it is only ever switched on.
    if (s.snapToX != 0 || s.snapToY != 0) guides.SetGridSnapping(page, 1);
    int32_t found = 0;
    guides.FindGridObject(page, &found, &object, 1);
    if (found != 0 && result != nullptr) *result = intptr_t(object);
    return 0;
  }
  const PageGridRecord record{(s.snapToX != 0 || s.snapToY != 0) ? 1 : 0,
                              s.snapToX,
                              s.snapToY,
                              DoubleToFixed(s.lineDistanceX),
                              DoubleToFixed(s.lineDistanceY),
                              s.snapFactorX,
                              s.snapFactorY};
  int32_t status = guides.NewPageGrid(page, which, &record, &object);
  if (status == 0) status = guides.SetGridShown(page, 0);
  if (status == 0 && result != nullptr) *result = intptr_t(object);
  return status;
}

int32_t ApplyGridSettings(PageRef page, const GridSettings& settings, int32_t which, intptr_t* result) {
  return RunUndoStep({kStrUndoGrid, kStrRedoGrid, kStrChangeGrid}, [&] {
    const int32_t status = WriteGridSettings(page, settings, which, result);
    GuideService& guides = *Services().guide;
    return status != 0 ? status : RefreshWhenShown(page, guides.IsGridShown, guides.GetGridObject);
  });
}

int32_t RunGridsDialog(int32_t which, intptr_t* result) {
  const PageRef page = Services().page->GetCurrentPage();
  GridSettings settings = ReadGridSettings(page);
  const int32_t answer = RunModuleDialog(kGridsDialog, Guarded<&GridsDialogProc>, &settings, kStrGridsTitle);
  if (answer == 0) return answer;
  return ApplyGridSettings(page, settings, which, result);
}

}  // namespace lm::guides
