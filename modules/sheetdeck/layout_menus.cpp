#include "layout_menus.h"

#include "document_setup.h"
#include "layer_steps.h"
#include "layout_actions.h"
#include "layout_deletion.h"
#include "layout_go_to.h"
#include "layout_ids.h"
#include "layout_insert.h"
#include "layout_palette.h"
#include "layout_queries.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

const char* Text(int32_t id) {
  static ToolString text;
  return text.FromResource(id).Text();
}

// 0 sheets, 1 pages, 2 slides, 3 frames; -1 for another layout type.
int32_t ItemKind() {
  DocumentService& document = *Services().document;
  switch (document.GetLayoutType()) {
    case kLayoutSheets: return 0;
    case kLayoutPages: return 1;
    case kLayoutSlides: return document.IsAnimationDocument() ? 3 : 2;
    default: return -1;
  }
}

MenuHandle MakeCommandItem(int32_t textId, int32_t number, uint32_t command) {
  CommandItemRecord record{};
  record.appInstance = ModuleHostGlobals->appInstance;
  record.text = Text(textId);
  record.owner = kLayoutOwner;
  record.number = uint32_t(number);
  record.one = 1;
  record.command = command;
  return Host().NewCommandItem(&record);
}

// 1 placed, 0 made but refused (and disposed), -1 not made.
int32_t PlaceCommandItem(int32_t hostMenu, int32_t textId, int32_t number, uint32_t command) {
  MenuHandle item = MakeCommandItem(textId, number, command);
  if (item == nullptr) return -1;
  if (Host().AddToHostMenu(hostMenu, item) != 0) return 1;
  Host().DisposeMenu(item);
  return 0;
}

MenuHandle PlaceMenu(int32_t resourceId) {
  MenuHandle menu = Host().LoadMenuResource(ModuleInstance, resourceId, kLayoutOwner);
  if (menu == nullptr) return nullptr;
  if (Host().AddToHostMenu(kHostMenuLayout, menu) != 0) return menu;
  Host().DisposeMenu(menu);
  return nullptr;
}

int32_t GoToPageItemStepping(int32_t step, int32_t undoText, int32_t redoText, int32_t failureText) {
  PageService& pages = Pages();
  const PageRef current = pages.GetCurrentPage();
  int32_t index = 0;
  pages.GetItemIndex(kItemListPalette, current, &index);
  const int32_t count = pages.CountItems(kItemListPalette);
  if (count < 1) return 0;
  int32_t next = index + step;
  if (next > count) next = 1;
  if (next < 1) next = count;
  const PageRef target = pages.GetItem(kItemListPalette, next);
  if (target == current || target == -1) return 0;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  Services().selection->DeselectAll();
  status = pages.GoToPage(target);
  if (status == 0) {
    Services().document->RedrawDocument();
    SetUndoTexts(Text(undoText), Text(redoText));
  }
  status = undo.EndUndoGroup(status);
  if (status != 0) {
    ToolString operation;
    Host().ShowErrorAlert(int16_t(status), operation.FromResource(failureText), "");
  } else {
    Services().status->RefreshStatus();
  }
  return status;
}

}  // namespace

int32_t RegisterLayoutMenus(LayoutToolData& data) {
  // Document Setup in the Grids menu is welcome but not needed.
  PlaceCommandItem(kHostMenuGrids, kStrDocumentSetupItem, kCommandDocumentSetup, kHostCommandDocumentSetup);
  if (PlaceCommandItem(kHostMenuLayout, kStrDocumentLayoutItem, kCommandShowPalette, kHostCommandDocumentLayout) != 1) {
    return kResultRefused;
  }
  if (PlaceCommandItem(kHostMenuPalettes, kStrDocumentLayoutItem, kCommandShowPaletteFromPalettes,
                       kHostCommandDocumentLayout) == 0) {
    return kResultRefused;
  }
  data.pageMenu = PlaceMenu(kPageMenuId);
  if (data.pageMenu == nullptr) return kResultRefused;
  data.layerMenu = PlaceMenu(kLayerMenuId);
  if (data.layerMenu == nullptr) return kResultRefused;
  return 0;
}

void EnableLayoutItem(const MenuCommandRecord& record) {
  MenuHandle item = record.item;
  if (Host().HasActiveDocument() == 0) {
    Host().DisableMenuItem(item);
    return;
  }
  Host().SetMenuItemEnabled(item, 1);
  LayoutToolData* data = ToolData();
  constexpr int32_t kTitles[] = {kStrSheets, kStrPages, kStrSlides, kStrFrames};
  if (const int32_t kind = ItemKind(); kind >= 0) Host().SetCommandItemText(data->pageMenu, Text(kTitles[kind]));
  Host().SetCommandItemText(data->layerMenu, Text(kStrLayers));

  PageService& pages = Pages();
  const PageRef page = pages.GetCurrentPage();
  bool disable = false;
  switch (record.command) {
    case kCommandDelete: Host().SetCommandItemText(item, Text(kStrDeleteItem)); break;
    case kCommandInsert: Host().SetCommandItemText(item, Text(kStrInsertItem)); break;
    case kCommandGoTo: Host().SetCommandItemText(item, Text(kStrGoToItem)); break;
    case kCommandNextPage:
    case kCommandPreviousPage:
      Host().SetCommandItemText(item, Text(record.command == kCommandNextPage ? kStrNextItem : kStrPreviousItem));
      disable = pages.CountItems(kItemListPalette) == 1;
      break;
    case kCommandHideOtherLayers:
      Host().SetMenuItemText(item, Text(kStrHideOtherLayersItem));
      disable = CountVisibleLayers(page) == 1;
      break;
    case kCommandShowOtherLayers:
      Host().SetCommandItemText(item, Text(kStrShowOtherLayersItem));
      disable = CountHiddenLayers(page) == 0;
      break;
    case kCommandNextLayer:
    case kCommandPreviousLayer:
      Host().SetCommandItemText(item,
                                Text(record.command == kCommandNextLayer ? kStrNextLayerItem : kStrPreviousLayerItem));
      disable = pages.GetLayerCount(page) == 1;
      break;
    default: break;
  }
  if (disable) Host().DisableMenuItem(item);
}

void ShowLayoutHelp(int32_t command) {
  const bool active = Host().HasActiveDocument() != 0;
  const int32_t type = Services().document->GetLayoutType();
  const bool animation = active && Services().document->IsAnimationDocument() != 0;
  int32_t kind = type == kLayoutSheets   ? 0
                 : type == kLayoutPages  ? 1
                 : type == kLayoutSlides ? (animation ? 3 : 2)
                                         : -1;
  int32_t text = 0;
  switch (command) {
    case kCommandShowPalette:
    case kCommandShowPaletteFromPalettes: text = kStrDisplayPalette; break;
    case kCommandDocumentSetup: text = kStrSetDocumentSize; break;
    case kCommandHideOtherLayers: text = kStrHideAllButCurrent; break;
    case kCommandShowOtherLayers: text = kStrShowAllHidden; break;
    case kCommandNextLayer: text = kStrNextVisibleLayer; break;
    case kCommandPreviousLayer: text = kStrPreviousVisibleLayer; break;
    case kCommandDelete:
    case kCommandInsert:
      if (!active) return;
      if (kind < 0) kind = animation ? 3 : 2;  // every other type counts as slides or frames
      text = (command == kCommandDelete ? kStrHelpDelete : kStrHelpInsert) + kind;
      break;
    case kCommandGoTo:
    case kCommandNextPage:
    case kCommandPreviousPage:
      if (kind < 0) return;
      text = (command == kCommandGoTo       ? kStrHelpGoTo
              : command == kCommandNextPage ? kStrHelpNext
                                            : kStrHelpPrevious) +
             kind;
      break;
    default: return;
  }
  Host().SetStatusText(Text(text), 1, 1);
}

void RunLayoutCommand(int32_t command) {
  switch (command) {
    case kCommandShowPalette:
    case kCommandShowPaletteFromPalettes: ShowLayoutPalette(true); break;
    case kCommandNextPage:
      if (GoToNextPageItem() == 0) RecordCommandStep(kGoToNextItemActionId);
      break;
    case kCommandPreviousPage:
      if (GoToPreviousPageItem() == 0) RecordCommandStep(kGoToPreviousItemActionId);
      break;
    case kCommandHideOtherLayers:
      if (HideOtherLayers() == 0) RecordCommandStep(kHideOtherLayersActionId);
      break;
    case kCommandShowOtherLayers:
      if (ShowOtherLayers() == 0) RecordCommandStep(kShowOtherLayersActionId);
      break;
    case kCommandNextLayer:
    case kCommandPreviousLayer: {
      // With Alt the nested Hide Other Layers is a step of its own, before the layer step.
      bool hidOthers = false;
      const bool next = command == kCommandNextLayer;
      const int32_t status = next ? ActivateNextLayer(&hidOthers) : ActivatePreviousLayer(&hidOthers);
      if (hidOthers) RecordCommandStep(kHideOtherLayersActionId);
      if (status == 0) RecordCommandStep(next ? kActivateNextLayerActionId : kActivatePreviousLayerActionId);
      break;
    }
    case kCommandDelete: DeleteItemsCommand(); break;
    case kCommandGoTo: GoToCommand(); break;
    case kCommandInsert: InsertCommand(Pages().GetCurrentPage()); break;
    case kCommandDocumentSetup: RunDocumentSetup(); break;
    default: break;  // the commands of the palette's later parts
  }
}

int32_t GoToNextPageItem() { return GoToPageItemStepping(1, kStrUndoNext, kStrRedoNext, kStrGoToNext); }
int32_t GoToPreviousPageItem() {
  return GoToPageItemStepping(-1, kStrUndoPrevious, kStrRedoPrevious, kStrGoToPrevious);
}

}  // namespace lm::sheetdeck
