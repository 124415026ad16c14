#include "layout_deletion.h"

#include <algorithm>

#include "layout_actions.h"
#include "layout_ids.h"
#include "layout_palette.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/palette_menu.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

int32_t DeleteDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* range = static_cast<DeleteRange*>(Host().GetDialogUserData(dialog));
  if (range == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    const int32_t count = Pages().CountItems(kItemListPages);
    for (int16_t field : {kDeleteFirstItem, kDeleteLastItem}) {
      EditItemSetup setup{};
      setup.itemId = field;
      setup.kind = 2;
      setup.minimum = IntToFixed(1);
      setup.maximum = IntToFixed(count);
      setup.step = kFixedOne;
      Host().InitEditItem(dialog, &setup);
    }
    Host().InitGroupBoxItem(dialog, kDeleteFrameItem);
    Host().SetDialogItemValue(dialog, kDeleteFirstItem, range->first);
    Host().SetDialogItemValue(dialog, kDeleteLastItem, range->last);
    for (int16_t field : {kDeleteFirstItem, kDeleteLastItem}) Host().SetDialogItemRange(dialog, field, 1.0, count);
    return 1;
  }
  if (code == TM_DIALOG_ITEM_HIT && item == 1) {
    if (Host().CommitDialogEdits(dialog, 1) == 0) return 1;
    range->first = int32_t(Host().GetDialogItemValue(dialog, kDeleteFirstItem));
    range->last = int32_t(Host().GetDialogItemValue(dialog, kDeleteLastItem));
    return 0;
  }
  return 0;
}

}  // namespace

DeleteRange GetDefaultDeleteRange() {
  PageService& pages = Pages();
  DeleteRange range;
  const PageRef current = pages.GetCurrentPage();
  if (!IsMasterPage(current)) pages.GetItemIndex(kItemListPages, current, &range.first);
  const PageRef last = pages.GetItem(kItemListPages, pages.CountItems(kItemListPages));
  pages.GetItemIndex(kItemListPages, last, &range.last);
  return range;
}

uint8_t RunDeleteItemsDialog(DeleteRange* range) {
  return RunLayoutDialog(kDeleteDialogId, &DeleteDialogProc, range, ModuleText(kStrDeleteCommand));
}

int32_t DeletePageRange(const DeleteRange& range) {
  PageService& pages = Pages();
  const int32_t items = pages.CountItems(kItemListPages);
  const int32_t low = std::min(range.first, range.last);
  const int32_t high = std::max(range.first, range.last);
  // A recorded range may name pages this document does not have.
  if (low < 1 || high > items) return kResultRefused;
  // Checked before anything goes: the document keeps at least one page.
  if (items - (high - low + 1) < 1) {
    // A stop alert: the user is told that what they asked for was not done.
    Host().ShowAlertOfKind(ModuleText(kStrDeleteAllRefused), ModuleText(kHostOkText), "", "", kAlertStop);
    return 0;
  }
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  FinishDrawingTool();
  Services().selection->DeselectAll();
  status = pages.GoToPage(pages.GetPageByIndex(1));
  // From the last down, so that the indexes of those still to go hold; the
  // master page may lie between the document's pages.
  for (int32_t index = high; index >= low && status == 0; --index) {
    const PageRef page = pages.GetItem(kItemListPages, index);
    Host().PreparePageRemoval(page, 1);
    status = pages.DeletePages(pages.GetPageIndex(page), 1);
  }
  if (status == 0) {
    status = SetUndoTexts(ModuleText(kStrUndoDeleteItems), ModuleText(kStrRedoDeleteItems));
    Services().document->RedrawDocument();
  }
  status = undo.EndUndoGroup(status);
  if (status == 0) Services().status->RefreshStatus();
  return status;
}

void DeleteItemsCommand() {
  DeleteRange range = GetDefaultDeleteRange();
  int32_t status = 0;
  if (RunDeleteItemsDialog(&range) != 0) status = DeletePageRange(range);
  if (status != 0) {
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrDeleteAllOperation), "");
    return;
  }
  RecordDeleteItems(range.first, range.last);
}

}  // namespace lm::sheetdeck
