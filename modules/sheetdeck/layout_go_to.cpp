#include "layout_go_to.h"

#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/palette_menu.h"
#include "sdk/action_replay.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int16_t kGoToItemRadio = 5070, kGoToMasterRadio = 5080, kGoToNumber = 5090, kGoToOk = 250, kGoToCancel = 260;
constexpr uint32_t kKeyTargetIsMaster = 29863;
constexpr uint32_t kKeyTargetNumber = 29864;

int32_t IndexIn(int32_t list, PageRef page) {
  int32_t index = 0;
  return Pages().GetItemIndex(list, page, &index) != 0 ? index : 0;
}

int32_t GoToProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* target = static_cast<int32_t*>(Host().GetDialogUserData(dialog));
  if (target == nullptr) return 0;
  PageService& pages = Pages();
  const auto enable = [&](int16_t id, bool on) {
    if (on) {
      Host().EnableDialogItem(dialog, id);
    } else {
      Host().DisableDialogItem(dialog, id);
    }
  };
  if (code == TM_DIALOG_INIT) {
    DocumentService& document = *Services().document;
    EditItemSetup setup{};
    setup.kind = kEditKindNumber;
    setup.itemId = kGoToNumber;
    setup.minimum = IntToFixed(1);
    setup.maximum = IntToFixed(pages.CountItems(kItemListPages));
    setup.step = IntToFixed(1);
    Host().InitEditItem(dialog, &setup);
    Host().InitCheckBoxItem(dialog, kGoToItemRadio);
    Host().InitCheckBoxItem(dialog, kGoToMasterRadio);
    const PageRef page = pages.GetItem(kItemListMasterFirst, *target);
    const bool master = pages.GetPageFlag(page) != 0;
    Host().SetDialogItemValue(dialog, kGoToNumber, master ? *target : IndexIn(kItemListPages, page));
    Host().SetDialogItemValue(dialog, kGoToItemRadio, master ? 0.0 : 1.0);
    Host().SetDialogItemValue(dialog, kGoToMasterRadio, master ? 1.0 : 0.0);
    enable(kGoToNumber, !master);
    const int32_t type = document.GetLayoutType();
    if (type == kLayoutSheets) {
      enable(kGoToItemRadio, false);
      enable(kGoToMasterRadio, false);
    }
    const int32_t kind = type == kLayoutSheets   ? 0
                         : type == kLayoutSlides ? (document.IsAnimationDocument() ? 3 : 2)
                                                 : 1;
    Host().SetDialogItemText(dialog, kGoToItemRadio, ModuleText(kStrWordSheet + kind));
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT && code != TM_DIALOG_CHANGED) return 0;
  if (code == TM_DIALOG_CHANGED && item != kGoToItemRadio && item != kGoToMasterRadio) return 0;
  switch (item) {
    case kGoToItemRadio:
    case kGoToMasterRadio: {
      const bool itemSet = Host().GetDialogItemValue(dialog, item) != 0.0;
      const bool toItem = item == kGoToItemRadio ? itemSet : !itemSet;
      Host().SetDialogItemValue(dialog, item == kGoToItemRadio ? kGoToMasterRadio : kGoToItemRadio,
                                itemSet ? 0.0 : 1.0);
      enable(kGoToNumber, toItem);
      return 1;
    }
    case kGoToOk:
    case 1: {
      if (Host().GetDialogItemValue(dialog, kGoToItemRadio) != 0.0) {
        const auto number = int32_t(Host().GetDialogItemValue(dialog, kGoToNumber));
        *target = IndexIn(kItemListMasterFirst, pages.GetItem(kItemListPages, number));
      } else {
        *target = 1;
      }
      if (item == 1) return 0;
      Host().CloseDialog(dialog, 1);
      return 1;
    }
    case kGoToCancel: Host().CloseDialog(dialog, 0); return 1;
    default: return 0;
  }
}

}  // namespace

int32_t GoToItem(int32_t target) {
  PageService& pages = Pages();
  if (target < 1 || target > pages.CountItems(kItemListMasterFirst)) return 0;
  const PageRef page = pages.GetItem(kItemListMasterFirst, target);
  if (page == pages.GetCurrentPage()) return 0;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  FinishDrawingTool();
  status = Services().selection->DeselectAll();
  if (status == 0) status = pages.GoToPage(page);
  Services().document->RedrawDocument();
  if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoGoTo), ModuleText(kStrRedoGoTo));
  status = undo.EndUndoGroup(status);
  if (status == 0) Services().status->RefreshStatus();
  return status;
}

uint8_t RunGoToDialog(int32_t* target) {
  return RunLayoutDialog(kGoToDialogId, &GoToProc, target, ModuleText(kStrGoToOperation));
}

void GoToCommand() {
  int32_t target = 1;
  const int32_t status = RunGoToDialog(&target) != 0 ? GoToItem(target) : 0;
  if (status != 0) {
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrGoToOperation), "");
    return;
  }
  GoToItemAction action(target);
  action.Perform(kActionContextRecordOnly);
}

GoToItemAction::GoToItemAction() : LayoutStep(kGoToItemActionId, 1) { OnResetParameters(); }

GoToItemAction::GoToItemAction(int32_t target) : LayoutStep(kGoToItemActionId, 1), targetIndex(target) {}

void GoToItemAction::OnResetParameters() {
  targetIndex = IndexIn(kItemListMasterFirst, Pages().GetItem(kItemListPages, 1));
}

// The target is kept as its number among the ordinary items, or as the
// master page.
int32_t GoToItemAction::OnWriteParameters(ActionDescriptor** holder) {
  PageService& pages = Pages();
  const PageRef page = pages.GetItem(kItemListMasterFirst, targetIndex);
  const bool master = pages.GetPageFlag(page) != 0;
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    int32_t status = StepActions().PutBoolean(writer, kKeyTargetIsMaster, master ? 1 : 0);
    if (status == 0 && !master)
      status = StepActions().PutInteger(writer, kKeyTargetNumber, IndexIn(kItemListPages, page));
    return status;
  });
}

int32_t GoToItemAction::OnReadParameters(ActionDescriptor* descriptor) {
  int32_t read = 1;
  const int32_t status =
      ReadLayoutDescriptor(descriptor, {kKeyTargetIsMaster}, [&](ActionReader* reader, uint32_t key) {
        if (key == kKeyTargetIsMaster) {
          uint8_t master = 0;
          return StepActions().ReadBoolean(reader, &master) == 0 ? 0 : -1;
        }
        int32_t number = 0;
        if (key != kKeyTargetNumber || StepActions().ReadInteger(reader, &number) != 0) return -1;
        // A number beyond the items goes nowhere.
        const PageRef page = Pages().GetItem(kItemListPages, number);
        read = page != 0 && page != -1 ? IndexIn(kItemListMasterFirst, page)
                                       : Pages().CountItems(kItemListMasterFirst) + 1;
        return 0;
      });
  if (status == 0) targetIndex = read;
  return status;
}

int32_t GoToItemAction::OnRun() { return GoToItem(targetIndex); }

int32_t GoToItemAction::OnRunDialog() { return RunGoToDialog(&targetIndex) != 0 ? OnRun() : kActionDialogNothingDone; }

bool ReplayGoToAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result) {
  if (actionId != kGoToItemActionId) return false;
  GoToItemAction action;
  *result = action.Replay(holder, mode);
  return true;
}

}  // namespace lm::sheetdeck
