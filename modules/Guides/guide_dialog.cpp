#include "guide_dialog.h"

#include <algorithm>

#include "guides_dialog_kit.h"
#include "guides_ids.h"
#include "guides_text.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::guides {
namespace {

void InitGuideType(DialogWindow* window) {
  MenuHandle menu = Host().NewMenu("GUIDETYPE", 0, 0);
  for (int32_t id : {kStrHorizontal, kStrVertical})
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(ModuleText(id).c_str(), 0, 0), 0);
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kItemGuideType;
  Host().InitPopupItem(window, kItemGuideType, &source);
}

void InitGuideDialog(GuideEdit& edit, DialogWindow* window) {
  InitGuideType(window);
  InitNumberField(window, {kItemGuidePosition, true, 1.0, 2, -kGuidePositionLimit, kGuidePositionLimit});
  Host().InitPushButtonItem(window, kItemCancel);
  Host().InitPushButtonItem(window, kItemOk);
  Host().SetDialogItemValue(window, kItemGuideType, edit.orientation);
  Host().SetDialogItemValue(window, kItemGuidePosition, edit.guidePosition);
}

int32_t GuideItem(GuideEdit& edit, DialogWindow* window, int32_t item) {
  const double value = Host().GetDialogItemValue(window, item);
  if (item == kItemGuideType)
    edit.orientation = int32_t(value);
  else if (item == kItemGuidePosition)
    edit.guidePosition = std::clamp(value, -kGuidePositionLimit, kGuidePositionLimit);
  else
    return 0;
  return 1;
}

const DialogTable<GuideEdit> kGuideEvents = DialogTable<GuideEdit>{}
                                                .On<TM_DIALOG_INIT>([](GuideEdit& edit, DialogWindow* w, int32_t) {
                                                  InitGuideDialog(edit, w);
                                                  return 1;
                                                })
                                                .On<TM_DIALOG_ITEM_HIT>(&GuideItem)
                                                .On<TM_DIALOG_ITEM_CHANGED>(&GuideItem);

int32_t GuideDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kGuideEvents.Dispatch(window, item, code, extra);
}

}  // namespace

Fixed RulerZero(int32_t orientation) {
  FixedPoint zero{};
  if (Services().document->GetZeroPoint(&zero) != 0) return 0;
  return orientation == kGuideHorizontal ? zero.v : zero.h;
}

double ShownGuidePosition(int32_t orientation, Fixed stored) { return FixedToDouble(stored - RulerZero(orientation)); }

Fixed StoredGuidePosition(int32_t orientation, double shown) {
  return DoubleToFixed(shown + FixedToDouble(RulerZero(orientation)));
}

int32_t ApplyGuide(PageRef page, int32_t index, const GuideEdit& edit) {
  return RunUndoStep({kStrUndoGuide, kStrRedoGuide, kStrChangeGuide}, [&] {
    GuideService& guides = *Services().guide;
    int32_t status = guides.SetGuideOrientation(page, index, edit.orientation);
    if (status == 0)
      status = guides.SetGuidePosition(page, index, StoredGuidePosition(edit.orientation, edit.guidePosition));
    return status != 0 ? status : RefreshWhenShown(page, guides.AreGuidesShown, guides.GetGuidesObject);
  });
}

int32_t RunGuideDialog(int32_t index) {
  const PageRef page = Services().page->GetCurrentPage();
  int32_t present = 0;
  Services().guide->HasPageGuides(page, &present, 1);
  GuideEdit edit{kGuideHorizontal, 0.0};
  Fixed stored = 0;
  if (present == 0 || Services().guide->GetGuide(page, index, &edit.orientation, &stored) != 0) return 0;
  edit.guidePosition = ShownGuidePosition(edit.orientation, stored);
  const int32_t answer = RunModuleDialog(kGuideDialog, Guarded<&GuideDialogProc>, &edit, kStrGuideTitle);
  if (answer == 0) return answer;
  return ApplyGuide(page, index, edit);
}

}  // namespace lm::guides
