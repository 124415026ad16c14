// The Macros module's dispatcher: start-up and shutdown, the menu commands,
// the preference and settings streams, palette creation on the host's
// request, and the messages of the Macro object kind that this module
// answers so far.
#include <cstring>

#include "macro_palette.h"
#include "macro_preferences.h"
#include "macro_tool.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sharing/share_pane.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr uint32_t TM_SET_OBJECT_FLAG_02 = 200;
constexpr uint32_t TM_SET_OBJECT_FLAG_01 = 201;
constexpr uint32_t TM_SET_OBJECT_FLAGS_70 = 202;

void RunMenuCommand(const MenuCommandRecord& record) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || record.command == kItemClipArt) return;
  if (record.command == kItemMacros) {
    if (globals->macroPalette != nullptr) {
      BringPaletteForward(globals->macroPalette);
    } else if (Host().HasActiveDocument() != 0) {
      OpenMacroPalette(true);
    }
  } else if (globals->share.sharingPalette != nullptr) {
    Host().BringWindowToFront(globals->share.sharingPalette);
  } else if (Host().HasActiveDocument() != 0) {
    ShowSharePane();
  }
}

void ShowMenuHelp(const MenuCommandRecord& record) {
  const int32_t text = record.command == kItemMacros    ? kStrHelpMacros
                       : record.command == kItemClipArt ? kStrHelpClipArt
                                                        : kStrHelpSharing;
  Host().SetStatusText(Text(text).Text(), 1, 1);
}

void CreatePaletteForHost(CreatePaletteRecord& record) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || record.paletteId == kClipArtPaletteId) return;
  if (record.paletteId != kMacroPaletteId) {
    ShowSharePane();
    if (globals->share.sharingPalette != nullptr) {
      record.window = globals->share.sharingPalette;
      record.opened = 1;
    }
    return;
  }
  if (globals->macroPalette == nullptr) CreateMacroPalette(-4000, -4000);
  if (globals->macroPalette != nullptr) {
    record.window = reinterpret_cast<DialogWindow*>(globals->macroPalette);
    record.opened = 1;
  }
}

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case TM_INIT: return StartMacros(params.toolId);
    case TM_QUIT: QuitMacros(); return 0;
    case TM_PUBLISH_SUITES: return EnsureModuleGlobals();
    case TM_RESTORE_PALETTES: OpenMacroPalette(false); return 0;
    case TM_SAVE_PALETTES: SavePaletteOptions(); return 0;
    case TM_SET_OBJECT_FLAG_02:
    case TM_SET_OBJECT_FLAG_01:
    case TM_SET_OBJECT_FLAGS_70: {
      const uint32_t bits = params.messageCode == TM_SET_OBJECT_FLAG_02   ? 0x02
                            : params.messageCode == TM_SET_OBJECT_FLAG_01 ? 0x01
                                                                          : 0x70;
      SetObjectFlagWithUndo(ObjectRef(reinterpret_cast<uintptr_t>(data)), bits);
      return 0;
    }
    case TM_MENU_COMMAND: RunMenuCommand(*static_cast<MenuCommandRecord*>(data)); return 0;
    case TM_MENU_ENABLE: {
      auto& record = *static_cast<MenuCommandRecord*>(data);
      Host().SetMenuItemEnabled(record.item, Host().HasActiveDocument() != 0 ? 1 : 0);
      return 1;
    }
    case TM_MENU_HELP: ShowMenuHelp(*static_cast<MenuCommandRecord*>(data)); return 0;
    case TM_OBJECT_HIT_TEST: HitTestMacroObject(*static_cast<ObjectHitRecord*>(data)); return 0;
    case TM_OBJECT_KIND_NAME: {
      auto& record = *static_cast<ObjectKindNameRecord*>(data);
      CopyFixedText(record.name, sizeof record.name, Text(kStrMacroToolName).Text());
      record.given = 1;
      return 1;
    }
    case TM_SETTINGS_SIZE:
    case TM_SETTINGS_WRITE:
    case TM_SETTINGS_READ:
    case TM_PREFS_SIZE:
    case TM_PREFS_WRITE:
    case TM_PREFS_READ: AnswerStreamMessage(params.messageCode, *static_cast<SettingsStreamRecord*>(data)); return 0;
    case TM_SETTINGS_SWAP: return Host().SwapHostPartSettings();
    case TM_CREATE_PALETTE: {
      auto& record = *static_cast<CreatePaletteRecord*>(data);
      CreatePaletteForHost(record);
      return record.opened != 0 ? 1 : 0;
    }
    default: return 0;
  }
}

}  // namespace
}  // namespace lm::macros

int32_t ToolDispatch() {
  const int32_t result = lm::macros::Dispatch();
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId))
    lm::CurrentToolParams->toolData = record->toolData;
  return result;
}
