// The Find module's dispatcher: its preference block and document records,
// the Find command, the notifications it follows, the byte-order repair of
// its document data and the hand-over of performed find actions.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "find_actions.h"
#include "find_change.h"
#include "find_ids.h"
#include "find_object_list.h"
#include "find_objects_page.h"
#include "find_palette.h"
#include "find_records.h"
#include "find_search.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "shell/command_item.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "shell/notice_listener.h"

namespace lm::find {
namespace {

constexpr uint32_t kNotifyIgnored = 0x2C000002;
constexpr uint32_t kNotifyForgetDocument = 0x2C000015;
constexpr uint32_t kNotices[] = {kNotifyIgnored, TM_NOTIFY_DOCUMENT_CHANGED, kNotifyForgetDocument,
                                 TM_NOTIFY_SELECTION_CHANGED};
constexpr int32_t kPalettesMenu = 1250;
constexpr uint32_t kFindCommand = 11115;

Listener* gListener = nullptr;
DocumentRef gLastDocument = 0;

// One line that a damaged record of the document was reset.
void ShowResetAlert(int32_t text) {
  ToolString ok;
  ok.FromResource(10004);
  const std::string message = ToolString().FromResource(text).Text();
  Host().ShowAlert(message.c_str(), ok, ToolString(nullptr), ToolString(nullptr));
}

void DocumentChanged() {
  DocumentRef document = 0;
  Services().document->GetCurrentDocument(&document);
  if (document == gLastDocument) return;
  // Only a document without its criteria list gets the default entry.
  if (!HasFindObjectList() && CreateFindObjectList()) EnsureFindTextSpec();
  if (!CheckFindTextSpec()) ShowResetAlert(kStrTextSpecReset);
  if (!CheckFindObjectList()) ShowResetAlert(kStrObjectListReset);
  gLastDocument = document;
  if (const FindPrefs* prefs = GetFindPrefs(); prefs != nullptr && prefs->paletteOpen != 0) RefreshFindPalette();
}

void SelectionChanged() {
  FindPrefs* prefs = GetFindPrefs();
  const FindTextSpec* spec = GetFindTextSpec();
  if (prefs == nullptr || prefs->paletteOpen == 0 || spec == nullptr) return;
  if (prefs->ignoreSelectionChange != 0) {
    prefs->ignoreSelectionChange = 0;
    return;
  }
  if (HasFindCriteria(*spec)) prefs->restartSearch = 1;
  SetPaletteItemEnabled(kItemFind, HasFindCriteria(*spec));
  const HostContext& context = *ModuleHostGlobals->hostContext;
  if (EditPass() && context.editObject != CurrentSearchObject()) {
    SetPaletteItemEnabled(kItemChange, false);
    SetPaletteItemEnabled(kItemChangeAll, false);
  }
  RefreshFindPalette();
  ObjectsSelectionChanged();
}

// Each notice is answered 0.
const MessageTable kFindNotices = MessageTable{}
                                      .On<kNotifyForgetDocument>([] { gLastDocument = 0; })
                                      .On<TM_NOTIFY_DOCUMENT_CHANGED>(&DocumentChanged)
                                      .On<TM_NOTIFY_SELECTION_CHANGED>(&SelectionChanged);

int32_t NotificationHandler(ProcRecord*, int32_t, uint32_t code, void* data) {
  return kFindNotices.Dispatch(code, data);
}

bool StartFindListener() {
  gListener = StartNoticeListener(&NotificationHandler, kNotices);
  return gListener != nullptr;
}

void StopFindListener() { StopNoticeListener(gListener, kNotices); }

void AddFindMenuItem() {
  ToolString text;
  text.FromResource(30057);
  AddModuleCommandToHostMenu(kPalettesMenu, text.Text(), kFindCode, 2, kFindCommand);
}

int32_t Start() {
  const bool made = EnsureFindPrefs(true) && StartFindListener();
  AddFindMenuItem();
  return made ? 0 : -1;
}

void Quit() {
  StopFindListener();
  FreeSearchPass();
}

void RestoreFindPalette() {
  WindowState state{};
  state.version = 1;
  Host().GetWindowState(kFindCode, kPaletteStateId, &state);
  if (state.open != 0) OpenFindPalette(int16_t(state.left), int16_t(state.top), true);
}

int32_t CreatePalette(CreatePaletteRecord& record) {
  DialogWindow* window = OpenFindPalette(-1000, -1000, false);
  if (window == nullptr) return 0;
  record.opened = 1;
  record.window = window;
  return 1;
}

void EnableMenu(const MenuCommandRecord& record) {
  if (Host().HasActiveDocument() != 0) {
    Host().SetMenuItemEnabled(record.item, 1);
  } else {
    Host().DisableMenuItem(record.item);
  }
}

int32_t SwapSettings(SettingsStreamRecord& record) {
  if (record.id == kObjectListBlock) {
    SwapFindObjectList();
  } else {
    EnsureFindPrefs(false);
  }
  record.handled = 1;
  return int32_t(record.handled);
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>(&Start)
        .On<TM_QUIT>(&Quit)
        .On<TM_MENU_COMMAND>([] { OnFindMenuCommand(); })
        .On<TM_RESTORE_PALETTES>(&RestoreFindPalette)
        .On<TM_CREATE_PALETTE>(&CreatePalette)
        .On<TM_MENU_ENABLE>(&EnableMenu)
        .On<TM_MENU_HELP>([] { Host().SetStatusText("Find specified objects or text in the document", 1, 1); })
        .On<TM_SETTINGS_SWAP>(&SwapSettings)
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
          record.result = ReplayFindStep(record.actionId, record.descriptor, record.context);
          return 1;
        })
        .On<TM_ACTION_PERFORM>([](const ActionPerformRecord& record) {
          PerformFindStep(record.actionId, record.data, record.size);
          return 1;
        });

}  // namespace
}  // namespace lm::find

int32_t ToolDispatch() { return lm::find::kMessages.Dispatch(*lm::CurrentToolParams); }
