// The layout module's dispatcher: start-up and shutdown, its menu commands
// with their enabling and help, the palette's creation and placing, and the
// settings streams of the active document.
#include <cstring>

#include "document_setup.h"
#include "layout_actions.h"
#include "layout_documents.h"
#include "layout_ids.h"
#include "layout_menus.h"
#include "layout_palette.h"
#include "layout_suites.h"
#include "layout_tool_data.h"
#include "palette/expansion_store.h"
#include "palette/item_chooser.h"
#include "palettekit/tracker.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr uint32_t kToolRecordLayoutFlag = 0x10000000;

int32_t Start(int16_t toolId) {
  if (Host().SetToolDataSize(toolId, sizeof(LayoutToolData)) == 0) return kResultRefused;
  Host().RegisterToolCode(kLayoutOwner);
  LayoutToolData* data = ToolData();
  if (data == nullptr) return kResultRefused;
  std::memset(data, 0, sizeof *data);
  const int32_t type = Host().HasActiveDocument() != 0 ? Services().document->GetLayoutType() : 0;
  data->defaultUnits = type == kLayoutSlides ? 2 : ModuleHostGlobals->hostModeValue == 0 ? 1 : 3;
  for (int32_t k = 0; k < kColumnCount; ++k)
    data->columns[k] = {kDefaultColumns[k].itemId, kDefaultColumns[k].width, 0};
  data->stateSlot = Host().NewSharedSlot(kLayoutOwner, kStateSlotNumber, 0);
  // The item-choosing dialog's expansion state; the palette works without it.
  LayoutExpansionStore* store = nullptr;
  if (MakeExpansionStore(&store) == 0) data->moduleExpansionStore = store;

  if (const int32_t status = LoadLayoutPrefs(); status != 0) return status;
  if (const int32_t status = RegisterLayoutMenus(*data); status != 0) return status;
  if (ToolRecord* record = Host().GetToolRecord(toolId)) record->flags |= kToolRecordLayoutFlag;
  data->showToolLoaded = Host().FindToolByCode(kSlideShowOwner) != -1 ? 1 : 0;
  if (const int32_t status = StartDocumentListener(); status != 0) return status;
  AcquireLayoutSuites();
  return LoadColumnPrefs(*data);
}

void Quit() {
  StopDocumentListener();
  ReleaseLayoutSuites();
  if (LayoutToolData* data = ToolData()) {
    DisposeDocumentStore();
    data->stateSlot = 0;
    auto* store = static_cast<LayoutExpansionStore*>(data->moduleExpansionStore);
    DisposeExpansionList(&store);
    data->moduleExpansionStore = nullptr;
  }
  palettekit::ReportLeaks();
}

const MessageTable kMessages = MessageTable{}
                                   .On<TM_INIT>([] { return Start(CurrentToolParams->toolId); })
                                   .On<TM_QUIT>([] {
                                     Quit();
                                     return 1;
                                   })
                                   .On<TM_RESTORE_PALETTES>([] {
                                     RestoreLayoutPalette();
                                     return 1;
                                   })
                                   .On<TM_MENU_COMMAND>([](const MenuCommandRecord& record) {
                                     RunLayoutCommand(record.command);
                                     return 1;
                                   })
                                   .On<TM_MENU_ENABLE>([](MenuCommandRecord& record) {
                                     EnableLayoutItem(record);
                                     return 1;
                                   })
                                   .On<TM_MENU_HELP>([](const MenuCommandRecord& record) {
                                     ShowLayoutHelp(record.command);
                                     return 1;
                                   })
                                   .On<TM_LAYOUT_PLACE_PALETTE>([](LayoutPlacePaletteRecord& record) {
                                     PlaceLayoutPalette(record);
                                     return 1;
                                   })
                                   .On<TM_LAYOUT_ACKNOWLEDGE>([] { return 1; })
                                   .On<TM_LAYOUT_CHECK_PAGE_SIZE>([](const LayoutCheckPageSizeRecord& record) {
                                     CheckPrinterPageSize(record.document);
                                     return 1;
                                   })
                                   .On<TM_SETTINGS_SIZE>(&AnswerSettingsSize)
                                   .On<TM_SETTINGS_WRITE>(&WriteSettingsStream)
                                   .On<TM_SETTINGS_READ>(&ReadSettingsStream)
                                   .On<TM_SETTINGS_SWAP>(&SwapSettingsStream)
                                   .On<TM_CREATE_PALETTE>([](CreatePaletteRecord& record) {
                                     record.window = EnsureLayoutPalette();
                                     return 1;
                                   })
                                   .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
                                     record.result =
                                         ReplayLayoutAction(record.actionId, record.descriptor, record.context);
                                     return 1;
                                   })
                                   .On<TM_LAYOUT_CHOOSE_ITEM>([](LayoutChooseItemRecord& record) {
                                     RunItemChooser(record);
                                     return 1;
                                   })
                                   .On<TM_ACTION_PERFORM>([](const ActionPerformRecord& record) {
                                     PerformLayoutAction(record.actionId, record.data, record.size, record.context);
                                     return 1;
                                   });

}  // namespace
}  // namespace lm::sheetdeck

int32_t ToolDispatch() {
  const int32_t result = lm::sheetdeck::kMessages.Dispatch(*lm::CurrentToolParams);
  // The host's record keeps the tool's data word; the block hands it back.
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}
