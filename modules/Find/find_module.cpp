// The Find module's dispatcher: its preference block and document records,
// the Find command, the notifications it follows, the byte-order repair of
// its document data and the hand-over of performed find actions.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "find_records.h"
#include "find_search.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"

namespace lm::find {
namespace {

constexpr uint32_t kNotifyIgnored = 0x2C000002;
constexpr uint32_t kNotifyForgetDocument = 0x2C000015;
constexpr uint32_t kNotices[] = {kNotifyIgnored, TM_NOTIFY_DOCUMENT_CHANGED, kNotifyForgetDocument,
                                 TM_NOTIFY_SELECTION_CHANGED};
constexpr int32_t kPalettesMenu = 1250;
constexpr uint32_t kFindCommand = 11115;
constexpr int32_t kFindTextAction = 26335;

Listener* gListener = nullptr;
DocumentRef gLastDocument = 0;

bool HasFindCriteria(const FindTextSpec& spec) {
  return spec.findText[0] != 0 || spec.findFont != 0 || spec.findSize != 0 || spec.findStyle != 0;
}

void DocumentChanged() {
  DocumentRef document = 0;
  Services().document->GetCurrentDocument(&document);
  if (document == gLastDocument) return;
  // Only a document without its criteria list gets the default entry.
  if (!HasFindObjectList() && CreateFindObjectList()) EnsureFindTextSpec();
  gLastDocument = document;
}

void SelectionChanged() {
  FindPrefs* prefs = GetFindPrefs();
  const FindTextSpec* spec = GetFindTextSpec();
  if (prefs == nullptr || prefs->paletteOpen == 0 || spec == nullptr) return;
  if (prefs->ignoreSelectionChange != 0) {
    prefs->ignoreSelectionChange = 0;
  } else if (HasFindCriteria(*spec)) {
    prefs->restartSearch = 1;
  }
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
  Listener* listener = Host().NewListener();
  if (listener == nullptr) return false;
  ProcHandle handle = Host().NewProcHandle(&NotificationHandler);
  if (handle == nullptr) {
    Host().DisposeProcRecord(listener);
    return false;
  }
  Host().SetListenerProc(listener, handle);
  for (uint32_t notice : kNotices) Host().ListenForMessage(notice, listener);
  gListener = listener;
  return true;
}

void StopFindListener() {
  if (gListener == nullptr) return;
  for (uint32_t notice : kNotices) Host().StopListeningForMessage(notice, gListener);
  if (ProcHandle handle = Host().GetListenerProc(gListener)) Host().DisposeProcHandle(handle);
  Host().DisposeProcRecord(gListener);
  gListener = nullptr;
}

void AddFindMenuItem() {
  CommandItemRecord record{};
  record.appInstance = ModuleHostGlobals->appInstance;
  ToolString text;
  text.FromResource(30057);
  record.text = text.Text();
  record.owner = kFindCode;
  record.number = 2;
  record.one = 1;
  record.command = kFindCommand;
  MenuHandle item = Host().NewCommandItem(&record);
  if (item != nullptr && !Host().AddToHostMenu(kPalettesMenu, item)) Host().DisposeMenu(item);
}

int32_t Start() {
  const bool made = EnsureFindPrefs(true) && StartFindListener();
  AddFindMenuItem();
  return made ? 0 : -1;
}

void PerformFindAction(const ActionPerformRecord& record) {
  if (record.data == nullptr) return;
  if (record.actionId == kFindTextAction && record.size == sizeof(FindTextSpec)) {
    FindTextSpec* spec = GetFindTextSpec();
    if (spec == nullptr) return;
    std::memcpy(spec, record.data, sizeof *spec);
    FindNext(nullptr);
  }
  // Object searches and changes are performed by their own actions, later.
}

void Quit() {
  StopFindListener();
  FreeSearchPass();
}

// Until the palette comes, the command is Find Next with the criteria the
// document holds; without any, the palette the user would enter them in is
// what the command needs, and it is not there yet.
int32_t RunFindCommand(const MenuCommandRecord& record) {
  const FindTextSpec* spec = GetFindTextSpec();
  if (spec == nullptr || !HasFindCriteria(*spec)) return TellCommandNotAvailable(record.item);
  FindNext(nullptr);
  return 0;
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
        .On<TM_MENU_COMMAND>(&RunFindCommand)
        .On<TM_MENU_ENABLE>(&EnableMenu)
        .On<TM_MENU_HELP>([] { Host().SetStatusText("Find specified objects or text in the document", 1, 1); })
        .On<TM_SETTINGS_SWAP>(&SwapSettings)
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
          record.result = -1;  // the recorded find steps are replayed by their actions, later
          return 1;
        })
        .On<TM_ACTION_PERFORM>([](const ActionPerformRecord& record) {
          PerformFindAction(record);
          return 1;
        });

}  // namespace
}  // namespace lm::find

int32_t ToolDispatch() { return lm::find::kMessages.Dispatch(*lm::CurrentToolParams); }
