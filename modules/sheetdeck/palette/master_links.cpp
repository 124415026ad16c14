#include "palette/master_links.h"

#include "layer_copies.h"
#include "layout_actions.h"
#include "layout_ids.h"
#include "layout_items.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/palette_selection.h"
#include "palette/row_list.h"
#include "sdk/services/document_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

bool IsLinked(PageRef page) {
  int32_t linked = 0;
  return Pages().GetLinkedItem(page, kLinkMaster, &linked) == 0 && linked != 0;
}

// `change` on the ordinary page and the master, in one undo group closed
// with the texts on success.
template <typename Change>
int32_t ChangeLink(PageRef page, bool linked, int32_t undoText, int32_t redoText, Change change) {
  if (Pages().GetPageFlag(page) != 0 || IsLinked(page) != linked) return 0;
  const PageRef master = GetMasterPage();
  if (master == 0) return 0;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  status = change(master);
  if (status == 0) status = Pages().SetLinkedItem(page, kLinkMaster, linked ? 0 : 1);
  if (status == 0) Services().document->RedrawDocument();
  if (status == 0) status = SetUndoTexts(ModuleText(undoText), ModuleText(redoText));
  return undo.EndUndoGroup(status);
}

int32_t RunLinkCommand(DialogWindow* dialog, bool link) {
  LayoutItem item{};
  GetSelectedItem(dialog, 1, &item);
  if (!IsPageItem(item) || item.contextPage != 0 || !IsItemLive(item)) return 0;
  const int32_t status = link ? LinkMaster(item.page) : UnlinkMaster(item.page);
  if (status == 0) {
    RefreshRowList(dialog, 0);
    Host().InvalidateDialogItem(dialog, kPaletteListItem);
    RecordCommandStep(link ? kLinkMasterActionId : kUnlinkMasterActionId);
  }
  return status;
}

}  // namespace

int32_t LinkMaster(PageRef page) {
  return ChangeLink(page, false, kStrUndoLinkMaster, kStrRedoLinkMaster, [&](PageRef master) {
    int32_t status = 0;
    for (int32_t i = 1, count = Pages().GetLayerCount(master); i <= count && status == 0; ++i)
      status = Pages().AddLayerToPage(page, Pages().GetLayerByIndex(master, i), i);
    return status;
  });
}

int32_t UnlinkMaster(PageRef page) {
  return ChangeLink(page, true, kStrUndoUnlinkMaster, kStrRedoUnlinkMaster, [&](PageRef master) {
    int32_t status = 0;
    for (int32_t i = 1, count = Pages().GetLayerCount(master); i <= count && status == 0; ++i) {
      const LayerRef layer = Pages().GetLayerByIndex(master, i);
      // A page may have lost one of the master's layers meanwhile.
      if (PageHasLayer(page, layer)) status = ReplaceLayerWithCopy(page, layer);
    }
    return status;
  });
}

int32_t LinkMasterCommand(DialogWindow* dialog) { return RunLinkCommand(dialog, true); }

int32_t UnlinkMasterCommand(DialogWindow* dialog) { return RunLinkCommand(dialog, false); }

}  // namespace lm::sheetdeck
