// The specsheet module's dispatcher: the Object Specs commands and their
// keys, the palette's opening, restoring and making, and the notifications
// the palette follows.
#include <cstdint>

#include "data_page.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/tool_string.h"
#include "shell/command_item.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "shell/notice_listener.h"
#include "specs_actions.h"
#include "specs_creation.h"
#include "specs_palette.h"
#include "specs_record.h"
#include "specsheet_ids.h"

namespace lm::specsheet {
namespace {

constexpr int32_t kObjectMenu = 1112;
constexpr int32_t kPalettesMenu = 1250;
constexpr uint32_t kHostCommand = 11306;
constexpr uint32_t kMenuNumber = 4;
constexpr uint32_t kPaletteMenuNumber = 30;
constexpr uint32_t kNotifyDocumentSetupChanged = 0x2C000012;
constexpr uint32_t kNotices[] = {TM_NOTIFY_SELECTION_CHANGED, TM_NOTIFY_DOCUMENT_CHANGED, kNotifyDocumentSetupChanged};

Listener* gListener = nullptr;

void DocumentChanged() {
  SpecsState& state = State();
  DocumentRef document = 0;
  Services().document->GetCurrentDocument(&document);
  if (document != state.document) {
    state.document = document;
    state.current.object = kNoObject;
    DropCreationMode();
  }
  RefreshFromSelection();
}

const MessageTable kNotices_ = MessageTable{}
                                   .On<TM_NOTIFY_SELECTION_CHANGED>([] { RefreshFromSelection(); })
                                   .On<TM_NOTIFY_DOCUMENT_CHANGED>(&DocumentChanged)
                                   .On<kNotifyDocumentSetupChanged>([] { ShowMeasures(); });

int32_t NotificationHandler(ProcRecord*, int32_t, uint32_t code, void* data) { return kNotices_.Dispatch(code, data); }

bool StartListener() {
  gListener = StartNoticeListener(&NotificationHandler, kNotices);
  return gListener != nullptr;
}

void StopListener() { StopNoticeListener(gListener, kNotices); }

int32_t Start() {
  State() = SpecsState{};
  ToolString text;
  text.FromResource(kStrMenuItem);
  if (!AddModuleCommandToHostMenu(kObjectMenu, text.Text(), kSpecsCode, kMenuNumber, kHostCommand)) return -1;
  text.FromResource(kStrPaletteMenuItem);
  if (!AddModuleCommandToHostMenu(kPalettesMenu, text.Text(), kSpecsCode, kPaletteMenuNumber, kHostCommand)) return -1;
  Host().RegisterAccelerators(ModuleInstance, kAcceleratorTable, kSpecsCode);
  // The inks the Info page applied last as fill and as pen.
  if (Host().NewSharedSlot(kSpecsCode, 1, 0) == 0 || Host().NewSharedSlot(kSpecsCode, 2, 0) == 0) return -1;
  return StartListener() ? 0 : -1;
}

void EnableMenu(const MenuCommandRecord& record) {
  if (Host().HasActiveDocument() != 0) {
    Host().SetMenuItemEnabled(record.item, 1);
  } else {
    Host().DisableMenuItem(record.item);
  }
}

int32_t CreatePalette(CreatePaletteRecord& record) {
  CreateSpecsPalette(record);
  return record.opened != 0 ? 1 : 0;
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&Start)
        .On<TM_QUIT>([] {
          EndPolygonCreation();
          DropCreationMode();
          StopListener();
        })
        .On<TM_TOOL_PARAMETERS>(&ToolParamsEvent)
        .On<TM_MENU_COMMAND>([] { OpenSpecsPalette(); })
        .On<TM_RESTORE_PALETTES>(&RestoreSpecsPalette)
        .On<TM_CREATE_PALETTE>(&CreatePalette)
        .On<TM_MENU_ENABLE>(&EnableMenu)
        .On<TM_MENU_HELP>([] { Host().SetStatusText("Get/Set object information and create object styles.", 1, 1); })
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
          record.result = ReplaySpecsStep(record);
          return 1;
        });

}  // namespace
}  // namespace lm::specsheet

int32_t ToolDispatch() { return lm::specsheet::kMessages.Dispatch(*lm::CurrentToolParams); }
