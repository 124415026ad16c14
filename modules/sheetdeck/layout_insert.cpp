#include "layout_insert.h"

#include <vector>

#include "dialog_fields.h"
#include "layout_ids.h"
#include "layout_new_items.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/palette_menu.h"
#include "sdk/action_replay.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int16_t kInsertItemField = 314, kInsertCountField = 315, kInsertBefore = 317, kInsertAfter = 318;
constexpr uint32_t kKeyInsertCount = 29858, kKeyInsertAfter = 29859, kKeyInsertIndex = 29860;
constexpr uint32_t kInsertAfterValue = 29861, kInsertBeforeValue = 29862;

int32_t InsertProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* request = static_cast<InsertRequest*>(Host().GetDialogUserData(dialog));
  if (request == nullptr) return 0;
  const int32_t items = Pages().CountItems(kItemListPages);
  if (code == TM_DIALOG_INIT) {
    InitNumberField(dialog, kInsertCountField, 1, kMaxInsertCount);
    InitNumberField(dialog, kInsertItemField, 1, items);
    Host().InitCheckBoxItem(dialog, kInsertBefore);
    Host().InitCheckBoxItem(dialog, kInsertAfter);
    Host().SetDialogItemValue(dialog, kInsertBefore, 0.0);
    Host().SetDialogItemValue(dialog, kInsertAfter, 1.0);
    Host().SetDialogItemValue(dialog, kInsertCountField, request->count);
    Host().SetDialogItemValue(dialog, kInsertItemField, items);
    return 1;
  }
  // The two places exclude each other.
  if ((code == TM_DIALOG_ITEM_HIT || code == TM_DIALOG_CHANGED) && (item == kInsertBefore || item == kInsertAfter)) {
    const bool set = Host().GetDialogItemValue(dialog, item) != 0.0;
    Host().SetDialogItemValue(dialog, item == kInsertBefore ? kInsertAfter : kInsertBefore, set ? 0.0 : 1.0);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT || item != 1) return 0;
  if (Host().CommitDialogEdits(dialog, 1) == 0) return 1;
  request->count = int32_t(Host().GetDialogItemValue(dialog, kInsertCountField));
  request->index = int32_t(Host().GetDialogItemValue(dialog, kInsertItemField));
  request->after = Host().GetDialogItemValue(dialog, kInsertAfter) != 0.0 ? 1 : 0;
  return 0;
}

}  // namespace

InsertRequest GetDefaultInsertRequest(PageRef page) {
  PageService& pages = Pages();
  if (pages.GetPageSide(page) == 0 && pages.IsFirstSpreadPage(page) != 0) {
    PageRef next = 0;
    if (pages.GetNextPage(page, &next, 1) == 0 && next != 0) page = next;
  }
  int32_t index = 0;
  if (pages.GetItemIndex(kItemListPages, page, &index) == 0 || index < 1) index = 1;
  return InsertRequest{1, index, 1};
}

int32_t InsertItems(const InsertRequest& request) {
  if (request.count < 1 || request.count > kMaxInsertCount || request.index < 1 ||
      request.index > Pages().CountItems(kItemListPages))
    return 0;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  // InsertPageItems counts in the document's order, the master included.
  const int32_t at = Pages().GetPageIndex(Pages().GetItem(kItemListPages, request.index));
  std::vector<PageRef> made(size_t(request.count), 0);
  status = InsertPageItems(at, request.after, request.count, made.data());
  if (status == 0) {
    status = SetUndoTexts(ModuleText(kStrUndoInsert), ModuleText(kStrRedoInsert));
    Services().document->RedrawDocument();
  }
  return undo.EndUndoGroup(status);
}

uint8_t RunInsertDialog(InsertRequest* request) {
  DocumentService& document = *Services().document;
  switch (document.GetLayoutType()) {
    case kLayoutSheets:
      return RunLayoutDialog(kInsertSheetsDialogId, &InsertProc, request, ModuleText(kStrInsertSheetsTitle));
    case kLayoutPages:
      return RunLayoutDialog(kInsertPagesDialogId, &InsertProc, request, ModuleText(kStrInsertSheetsTitle + 1));
    case kLayoutSlides:
      if (document.IsAnimationDocument() != 0)
        return RunLayoutDialog(kInsertFramesDialogId, &InsertProc, request, ModuleText(kStrInsertSheetsTitle + 3));
      return RunLayoutDialog(kInsertSlidesDialogId, &InsertProc, request, ModuleText(kStrInsertSheetsTitle + 2));
    default: return 0;
  }
}

void InsertCommand(PageRef page) {
  InsertRequest request = GetDefaultInsertRequest(page);
  const int32_t status = RunInsertDialog(&request) != 0 ? InsertItems(request) : 0;
  if (status != 0) {
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrInsertOperation), "");
    return;
  }
  InsertItemsAction action(request);
  action.Perform(kActionContextRecordOnly);
}

InsertItemsAction::InsertItemsAction() : LayoutStep(kInsertItemsActionId, 1) { OnResetParameters(); }

InsertItemsAction::InsertItemsAction(const InsertRequest& request)
    : LayoutStep(kInsertItemsActionId, 1), insert(request) {}

void InsertItemsAction::OnResetParameters() { insert = GetDefaultInsertRequest(Pages().GetCurrentPage()); }

int32_t InsertItemsAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    ActionService& actions = StepActions();
    int32_t status = actions.PutInteger(writer, kKeyInsertCount, insert.count);
    if (status == 0)
      status =
          actions.PutEnumerated(writer, kKeyInsertAfter, insert.after != 0 ? kInsertAfterValue : kInsertBeforeValue);
    if (status == 0) status = actions.PutInteger(writer, kKeyInsertIndex, insert.index);
    return status;
  });
}

int32_t InsertItemsAction::OnReadParameters(ActionDescriptor* descriptor) {
  InsertRequest read = insert;
  const int32_t status = ReadLayoutDescriptor(
      descriptor, {kKeyInsertCount, kKeyInsertAfter, kKeyInsertIndex}, [&](ActionReader* reader, uint32_t key) {
        ActionService& actions = StepActions();
        if (key == kKeyInsertCount) return actions.ReadInteger(reader, &read.count) == 0 ? 0 : -1;
        if (key == kKeyInsertIndex) return actions.ReadInteger(reader, &read.index) == 0 ? 0 : -1;
        uint32_t value = 0;
        if (key != kKeyInsertAfter || actions.ReadEnumerated(reader, &value) != 0) return -1;
        read.after = value == kInsertBeforeValue ? 0 : 1;
        return 0;
      });
  if (status == 0) insert = read;
  return status;
}

int32_t InsertItemsAction::OnRun() { return InsertItems(insert); }

int32_t InsertItemsAction::OnRunDialog() { return RunInsertDialog(&insert) != 0 ? OnRun() : kActionDialogNothingDone; }

bool ReplayInsertAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result) {
  if (actionId != kInsertItemsActionId) return false;
  InsertItemsAction action;
  *result = action.Replay(holder, mode);
  return true;
}

}  // namespace lm::sheetdeck
