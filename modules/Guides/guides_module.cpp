// The guides module's dispatcher: start-up and shutdown, the Grids and
// Column Guides commands, and the listener that opens the Grids and Guide
// dialogs when the host asks.
#include <cstdint>

#include "column_guides_dialog.h"
#include "grids_dialog.h"
#include "guide_dialog.h"
#include "guides_ids.h"
#include "guides_text.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/guide_service.h"
#include "sdk/tool_params.h"
#include "section_tool.h"
#include "shell/command_item.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::guides {
namespace {

// The module's tool data block, a host block on its tool record's data word.
struct GuidesToolData {
  Listener* listener;        // hears TM_GUIDE_DIALOG_REQUEST; null when none
  PaletteTool* sectionTool;  // the host keeps the tool; null when it refused it
};

GuidesToolData* ToolData() { return static_cast<GuidesToolData*>(Host().GetToolDataBlock(ModuleToolId)); }

int32_t RunRequestedDialog(const GuideDialogRequest& request) {
  if (request.kind == kGuideRequestGrids) {
    RunGridsDialog(request.a, reinterpret_cast<intptr_t*>(request.b));
    return 1;
  }
  if (request.kind == kGuideRequestGuide) {
    RunGuideDialog(request.a);
    return 1;
  }
  return 0;
}

const MessageTable kRequestEvents = MessageTable{}.On<TM_GUIDE_DIALOG_REQUEST>(&RunRequestedDialog);

int32_t OnDialogRequest(ProcRecord*, int32_t, uint32_t code, void* data) { return kRequestEvents.Dispatch(code, data); }

void DisposeListener(Listener* listener) {
  if (listener == nullptr) return;
  if (ProcHandle handle = Host().GetListenerProc(listener)) Host().DisposeProcHandle(handle);
  Host().DisposeProcRecord(listener);
}

// A listener without its procedure is of no use: it is disposed of and the
// module goes on without it.
Listener* MakeListener() {
  Listener* listener = Host().NewListener();
  if (listener == nullptr) return nullptr;
  ProcHandle handle = Host().NewProcHandle(Guarded<&OnDialogRequest>);
  if (handle == nullptr || Host().SetListenerProc(listener, handle) != 0) {
    if (handle != nullptr) Host().DisposeProcHandle(handle);
    Host().DisposeProcRecord(listener);
    return nullptr;
  }
  Host().ListenForMessage(TM_GUIDE_DIALOG_REQUEST, listener);
  return listener;
}

void AddCommand(int32_t textId, int32_t number, uint32_t hostCommand, bool accelerated) {
  MenuHandle item = NewModuleCommandItem(ModuleText(textId).c_str(), kGuidesOwner, uint32_t(number), hostCommand);
  if (item == nullptr) return;
  if (Host().AddToHostMenu(kGridsHostMenu, item) == 0) {
    Host().DisposeMenu(item);
    return;
  }
  if (accelerated) Host().RegisterAccelerators(ModuleInstance, kAcceleratorTable, kGuidesOwner);
}

int32_t Start() {
  Listener* listener = MakeListener();
  ToolRecord* record = Host().GetToolRecord(ModuleToolId);
  MemBlock block = nullptr;
  if (record == nullptr || Host().NewMemBlock(&block, sizeof(GuidesToolData)) != 0 || block == nullptr) {
    // Without its data block the module cannot free what it makes later:
    // it takes back what it made and offers nothing.
    if (listener != nullptr) Host().StopListeningForMessage(TM_GUIDE_DIALOG_REQUEST, listener);
    DisposeListener(listener);
    return 0;
  }
  auto* data = static_cast<GuidesToolData*>(block);
  // The tool is registered once the block exists: the host keeps tools to
  // the end, so there is nothing to take back when the block fails.
  *data = GuidesToolData{listener, RegisterSectionTool(ModuleToolId)};
  record->toolData = reinterpret_cast<uintptr_t>(block);
  AddCommand(kStrGridsItem, kCommandGrids, kGridsHostCommand, true);
  AddCommand(kStrColumnGuidesItem, kCommandColumnGuides, kColumnGuidesHostCommand, false);
  return 0;
}

void Quit() {
  GuidesToolData* data = ToolData();
  if (data == nullptr) return;
  if (data->listener != nullptr) {
    Host().StopListeningForMessage(TM_GUIDE_DIALOG_REQUEST, data->listener);
    DisposeListener(data->listener);
  }
  ToolRecord* record = Host().GetToolRecord(ModuleToolId);
  Host().FreeMemBlock(data);
  if (record != nullptr) record->toolData = 0;
}

int32_t MenuCommand(const MenuCommandRecord& record) {
  if (record.command == kCommandGrids) RunGridsDialog(0, nullptr);
  if (record.command == kCommandColumnGuides) RunColumnGuidesCommand();
  return 0;
}

void MenuEnable(const MenuCommandRecord& record) {
  if (Host().HasActiveDocument() != 0 && Host().IsEditingBlocked() == 0)
    Host().SetMenuItemEnabled(record.item, 1);
  else
    Host().DisableMenuItem(record.item);
}

void MenuHelp(const MenuCommandRecord& record) {
  if (record.command == kCommandGrids) Host().SetStatusText(ModuleText(kStrGridsHelp).c_str(), 1, 1);
  if (record.command == kCommandColumnGuides) Host().SetStatusText(ModuleText(kStrColumnGuidesHelp).c_str(), 1, 1);
}

const MessageTable kMessages = MessageTable{}
                                   .On<TM_INIT>(&Start)
                                   .On<TM_QUIT>(&Quit)
                                   .On<TM_MENU_COMMAND>(&MenuCommand)
                                   .On<TM_MENU_ENABLE>(&MenuEnable)
                                   .On<TM_MENU_HELP>(&MenuHelp);

}  // namespace
}  // namespace lm::guides

int32_t ToolDispatch() {
  const int32_t result = lm::guides::kMessages.Dispatch(*lm::CurrentToolParams);
  // The host reads the module's data word from the block it passed.
  if (lm::ToolRecord* record = lm::Host().GetToolRecord(lm::ModuleToolId))
    lm::CurrentToolParams->toolData = record->toolData;
  return result;
}
