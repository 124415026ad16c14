// The text-extensions module's dispatcher: every host message it answers,
// handed to the URL engine's parts.
#include <cstdint>

#include "linkmarks_ids.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/suites/url_engine.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "url_carrier.h"
#include "url_palette.h"
#include "url_requests.h"
#include "url_suite.h"
#include "url_tool.h"

namespace lm::linkmarks {
namespace {

int32_t Start(int16_t toolId) {
  PublishUrlEngineSuite();
  ModuleHostProcs->RegisterToolCode(kOwner);
  if (ToolDataBlockSize(toolId) != sizeof(UrlToolData)) return StartUrlTool(toolId);
  return 1;
}

void MenuEnable(const MenuCommandRecord& record) {
  if (record.command != kUrlTagCommand && record.command != kUrlTagCommand2) return;
  if (ModuleHostProcs->HasActiveDocument() != 0) {
    ModuleHostProcs->SetMenuItemEnabled(record.item, 1);
  } else {
    ModuleHostProcs->DisableMenuItem(record.item);
  }
}

void MenuHelp(const MenuCommandRecord& record) {
  if (record.command != kUrlTagCommand && record.command != kUrlTagCommand2) return;
  ModuleHostProcs->SetStatusText(ToolString().FromResource(kStrUrlToolHelp).Text(), 1, 1);
}

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case TM_INIT: return Start(params.toolId);
    case TM_QUIT: QuitUrlTool(); return 1;
    case TM_SWAP_OBJECT_DATA: SwapCarrierData(ObjectRef(reinterpret_cast<intptr_t>(data))); return 1;
    case TM_MENU_COMMAND: {
      const auto& record = *static_cast<MenuCommandRecord*>(data);
      if (record.command == kUrlTagCommand || record.command == kUrlTagCommand2) OpenUrlPalette(40, 40);
      return 1;
    }
    case TM_CREATE_PALETTE: {
      auto& record = *static_cast<CreatePaletteRecord*>(data);
      if (record.paletteId != kUrlPaletteId) return 0;
      // Opened out of sight; the host places it from its saved state.
      record.window = OpenUrlPalette(-1000, -1000);
      return 1;
    }
    case TM_SELECTION_CHANGED: RefreshUrlField(); return 1;
    case TM_MENU_ENABLE: MenuEnable(*static_cast<MenuCommandRecord*>(data)); return 1;
    case TM_MENU_HELP: MenuHelp(*static_cast<MenuCommandRecord*>(data)); return 1;
    case TM_GET_OBJECT_URL: {
      auto& request = *static_cast<ObjectUrlRequest*>(data);
      if (request.kindOrCount != kUrlRequestNothing && request.kindOrCount != kUrlRequestKeywords) {
        AnswerObjectUrl(request);
      }
      return 1;
    }
    case TM_RESTORE_SUITES: RestoreUrlEngineSuite(); return 1;
    case TM_WITHDRAW_SUITES: WithdrawUrlEngineSuite(); return 1;
    case TM_OBJECT_WRITE: return WriteCarrierData(*static_cast<ObjectWriteRecord*>(data));
    case TM_OBJECT_READ: return ReadCarrierData(*static_cast<ObjectReadRecord*>(data));
    case TM_OBJECT_GET_BOUNDS: {
      auto& record = *static_cast<ObjectBoundsRecord*>(data);
      record.bounds = FixedRect{0, 0, 0x20000, 0x20000};
      return 1;
    }
    case TM_SETTINGS_SIZE: return SettingsSize(*static_cast<SettingsStreamRecord*>(data));
    case TM_SETTINGS_WRITE: return SettingsWrite(*static_cast<SettingsStreamRecord*>(data));
    case TM_SETTINGS_READ: return SettingsRead(*static_cast<SettingsStreamRecord*>(data));
    case TM_SETTINGS_SWAP: return SettingsSwap(*static_cast<SettingsStreamRecord*>(data));
    case TM_PREFS_SIZE: return 1;
    case TM_NOTIFY_DOCUMENT_CHANGED: return 1;
    default: return params.messageCode >= TM_NOTIFY_FIRST_QUIET && params.messageCode <= TM_NOTIFY_LAST_QUIET ? 1 : 0;
  }
}

}  // namespace
}  // namespace lm::linkmarks

int32_t ToolDispatch() {
  const int32_t result = lm::linkmarks::Dispatch();
  // The host's record keeps the tool's data word; the block hands it back.
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}
