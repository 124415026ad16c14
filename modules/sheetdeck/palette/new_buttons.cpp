#include "palette/new_buttons.h"

#include "layer_dialogs.h"
#include "layout_actions.h"
#include "layout_ids.h"
#include "layout_new_items.h"
#include "layout_text.h"
#include "palette/palette_selection.h"
#include "palette/row_list.h"
#include "sdk/services/document_service.h"
#include "sdk/services/status_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {

int32_t AddItemAtEnd() {
  DocumentService& document = *Services().document;
  NewItemRecord record{};
  DefaultItemName(document.GetLayoutType(), document.IsAnimationDocument(), record.name, sizeof record.name);
  const int32_t status = AddPageItem(record, record.name);
  if (status == 0) {
    RecordAddItem(true, nullptr);
  } else {
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrAddNewItemOperation), "");
  }
  return status;
}

int32_t AddLayerOnTop() {
  char name[kLayoutLayerNameSize] = {};
  DefaultLayerName(name, sizeof name);
  const NewLayerRecord record = DefaultNewLayerRecord(name);
  const int32_t status = NewLayer(record);
  if (status == 0) {
    RecordAddLayer(record, true);
    Services().status->RefreshStatus();
  } else {
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrAddNewLayerOperation), "");
  }
  return status;
}

void AddItemForSelection(DialogWindow* dialog) {
  if (OnlyLayersSelected(dialog)) {
    AddLayerOnTop();
  } else if (OnlyPagesSelected(dialog)) {
    AddItemAtEnd();
  }
  RefreshRowList(dialog, 0);
  Host().InvalidateDialogItem(dialog, 0);
}

}  // namespace lm::sheetdeck
