#include "grid_guide_layers.h"

#include <cstring>
#include <utility>

#include "grid_guide_actions.h"
#include "layer_dialogs.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/palette_menu.h"
#include "palette/palette_selection.h"
#include "palette/row_list.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int16_t kGridNameField = 111;
constexpr int16_t kGridVisibleBox = 203, kGridPrintableBox = 204;

// The name (when given), then visibility and printability where they
// differ from what the host gave the new layer.
int32_t ApplyGridRecord(PageRef page, LayerRef layer, const GridLayerRecord& record) {
  PageService& pages = Pages();
  int32_t status = 0;
  if (record.name[0] != '\0') status = pages.SetLayerInfo(layer, record.name);
  if (status == 0 && (pages.GetLayerVisible(page, layer) != 0) != (record.visible != 0))
    status = pages.ChangeLayerVisible(page, layer, record.visible != 0 ? 1 : 0);
  if (status == 0 && (pages.GetLayerPrintable(page, layer) != 0) != (record.printable != 0))
    status = pages.ChangeLayerPrintable(page, layer, record.printable != 0 ? 1 : 0);
  return status;
}

int32_t FinishNewLayerGroup(int32_t status) {
  if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoNewLayer), ModuleText(kStrRedoNewLayer));
  return Services().undo->EndUndoGroup(status);
}

int32_t GridLayerInit(GridLayerRecord& record, DialogWindow* dialog, int32_t) {
  SetCurrentPageLabel(dialog);
  EditItemSetup setup{};
  setup.kind = kEditKindText;
  setup.itemId = kGridNameField;
  setup.maximum = IntToFixed(kLayoutLayerNameSize - 1);
  Host().InitEditItem(dialog, &setup);
  Host().SetDialogItemText(dialog, kGridNameField, record.name);
  for (const auto& [box, value] :
       {std::pair{kGridVisibleBox, record.visible}, std::pair{kGridPrintableBox, record.printable}}) {
    Host().InitCheckBoxItem(dialog, box);
    Host().SetDialogItemValue(dialog, box, value != 0 ? 1.0 : 0.0);
  }
  Host().InitUserDrawnItem(dialog, 206);
  Host().InitUserDrawnItem(dialog, 207);
  return 1;
}

// An item pressed or changed: the record follows it.
int32_t GridLayerItemChanged(GridLayerRecord& record, DialogWindow* dialog, int32_t item) {
  switch (item) {
    case 1: record.changed = 1; return 0;
    case 2: return 0;
    case kGridNameField: Host().GetDialogItemText(dialog, kGridNameField, record.name, sizeof record.name); break;
    case kGridVisibleBox: record.visible = Host().GetDialogItemValue(dialog, kGridVisibleBox) != 0.0 ? 1 : 0; break;
    case kGridPrintableBox:
      record.printable = Host().GetDialogItemValue(dialog, kGridPrintableBox) != 0.0 ? 1 : 0;
      break;
    default: return 0;
  }
  record.changed = 1;
  return 1;
}

const DialogTable<GridLayerRecord> kGridLayerEvents = DialogTable<GridLayerRecord>{}
                                                          .On<TM_DIALOG_INIT>(&GridLayerInit)
                                                          .On<TM_DIALOG_DRAW_ITEM>(&DrawDialogPicture<GridLayerRecord>)
                                                          .On<TM_DIALOG_ITEM_HIT>(&GridLayerItemChanged)
                                                          .On<TM_DIALOG_CHANGED>(&GridLayerItemChanged);

int32_t GridLayerProc(DialogWindow* dialog, int32_t item, uint32_t code, void* extra) {
  return kGridLayerEvents.Dispatch(dialog, item, code, extra);
}

uint8_t ShowGridDialog(GridLayerRecord* record, int32_t title) {
  return RunLayoutDialog(kGridLayerDialogId, &GridLayerProc, record, ModuleText(title));
}

void Finished(DialogWindow* palette, int32_t status, const GridLayerRecord& record, bool guide) {
  if (status != 0) {
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrAddNewLayerOperation), "");
    return;
  }
  if (palette != nullptr) {
    RefreshRowList(palette, 0);
    ClearSelection(palette);
    Host().InvalidateDialogItem(palette, kPaletteListItem);
  }
  RecordGridLayer(guide, record);
  if (guide) Services().status->RefreshStatus();
}

}  // namespace

GridLayerRecord DefaultGridLayerRecord() { return GridLayerRecord{{}, 1, 1, 0}; }
GridLayerRecord DefaultGuideLayerRecord() { return GridLayerRecord{{}, 1, 0, 0}; }

int32_t NewGridLayer(const GridLayerRecord& record) {
  PageService& pages = Pages();
  const PageRef page = pages.GetCurrentPage();
  if (CountGridLayers(page) > 0) return 0;
  int32_t status = Services().undo->BeginUndoGroup();
  if (status != 0) return status;
  int32_t own = 0;
  // Just above the shared layers at the bottom of the stack.
  const int32_t position = 1 + (pages.GetPageFlag(page) == 0 ? pages.GetLayerCounts(page, &own) : 0);
  LayerRef layer = 0;
  status = Services().guide->AddGridLayer(page, position, &layer);
  if (status == 0) status = ApplyGridRecord(page, layer, record);
  if (status == 0) Services().document->RedrawDocument();
  return FinishNewLayerGroup(status);
}

int32_t NewGuideLayer(const GridLayerRecord& record) {
  PageService& pages = Pages();
  const PageRef page = pages.GetCurrentPage();
  int32_t present = 0;
  if (Services().guide->HasPageGuides(page, &present, 1) == 0 && present != 0) {
    // The new layer is to be the only guide layer shown.
    int32_t status = 0;
    for (int32_t i = 1, count = pages.GetLayerCount(page); i <= count && status == 0; ++i) {
      const LayerRef layer = pages.GetLayerByIndex(page, i);
      if (pages.IsLayerSpecial(layer) != 0 && pages.GetLayerVisible(page, layer) != 0)
        status = pages.ChangeLayerVisible(page, layer, 0);
    }
  }
  int32_t status = Services().undo->BeginUndoGroup();
  if (status != 0) return status;
  LayerRef layer = 0;
  status = Services().guide->AddGuideLayer(page, pages.GetLayerCount(page) + 1, &layer);
  if (status == 0) status = ApplyGridRecord(page, layer, record);
  if (status == 0) {
    Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
    status = Services().selection->DeselectAll();
  }
  if (status == 0) status = pages.ActivateLayer(layer);
  if (status == 0) Services().document->RedrawDocument();
  return FinishNewLayerGroup(status);
}

uint8_t ShowNewGridLayerDialog(GridLayerRecord* record) { return ShowGridDialog(record, kStrNewGridLayerTitle); }

uint8_t ShowNewGuideLayerDialog(GridLayerRecord* record) { return ShowGridDialog(record, kStrNewGuideLayerTitle); }

void NewGridLayerCommand(DialogWindow* palette) {
  if (palette == nullptr || SelectionCount(palette) != 1) return;
  GridLayerRecord record = DefaultGridLayerRecord();
  if (ShowNewGridLayerDialog(&record) == 0 || record.changed == 0) return;
  Finished(palette, NewGridLayer(record), record, false);
}

void NewGuideLayerCommand(DialogWindow* palette) {
  GridLayerRecord record = DefaultGuideLayerRecord();
  if (ShowNewGuideLayerDialog(&record) == 0 || record.changed == 0) return;
  Finished(palette, NewGuideLayer(record), record, true);
}

}  // namespace lm::sheetdeck
