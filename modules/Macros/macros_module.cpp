// The Macros module's dispatcher: start-up and shutdown, the menu commands,
// the preference and settings streams, palette creation on the host's
// request, and the messages of the Macro object kind that this module
// answers so far.
#include <cstddef>
#include <cstring>

#include "clipart/clipart_pane.h"
#include "macro_object_draw.h"
#include "macro_object_stream.h"
#include "macro_object_swap.h"
#include "macro_palette.h"
#include "macro_preferences.h"
#include "macro_tool.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "sdk/messages.h"
#include "sdk/object_resources.h"
#include "sdk/sdk.h"
#include "sharing/share_launch.h"
#include "sharing/share_pane.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

void RunMenuCommand(const MenuCommandRecord& record) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  if (record.command == kItemClipArt) {
    if (Host().HasActiveDocument() != 0) ShowClipArtPalette(1);
  } else if (record.command == kItemMacros) {
    if (globals->macroPalette != nullptr) {
      BringPaletteForward(globals->macroPalette);
    } else if (Host().HasActiveDocument() != 0) {
      OpenMacroPalette(true);
    }
  } else if (globals->share.sharingPalette != nullptr) {
    Host().BringWindowToFront(globals->share.sharingPalette);
  } else if (Host().HasActiveDocument() != 0) {
    ShowSharePane(1);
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
  if (globals == nullptr) return;
  if (record.paletteId == kClipArtPaletteId) {
    ShowClipArtPalette(1);
    if (globals->clipArtPalette != nullptr) {
      record.window = globals->clipArtPalette;
      record.opened = 1;
    }
    return;
  }
  if (record.paletteId != kMacroPaletteId) {
    ShowSharePane(1);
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

void EnableMenu(const MenuCommandRecord& record) {
  Host().SetMenuItemEnabled(record.item, Host().HasActiveDocument() != 0 ? 1 : 0);
}

int32_t AnswerKindName(ObjectKindNameRecord& record) {
  CopyFixedText(record.name, sizeof record.name, Text(kStrMacroToolName).Text());
  record.given = 1;
  return 1;
}

int32_t CreatePalette(CreatePaletteRecord& record) {
  CreatePaletteForHost(record);
  return record.opened != 0 ? 1 : 0;
}

// The sdk names the hit-test record twice; this module's engine reads the
// layout under its older names.
static_assert(sizeof(ObjectHitRecord) == sizeof(ObjectHitTestRecord) &&
              offsetof(ObjectHitRecord, answered) == offsetof(ObjectHitTestRecord, hit) &&
              offsetof(ObjectHitRecord, hit) == offsetof(ObjectHitTestRecord, hitAlso));
void RefreshMacroObject(const ObjectDrawRecord& record) {
  ViewProcs& views = *ModuleHostGlobals->hostContext->viewProcs;
  views.BeginViewDrawing();
  DrawMacroObject(record.object);
  Host().RecalcObjectBounds(record.object, 0);
  views.EndViewDrawing();
}

void HitTest(ObjectHitTestRecord& record) { HitTestMacroObject(reinterpret_cast<ObjectHitRecord&>(record)); }

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([] { return StartMacros(CurrentToolParams->toolId); })
        .On<TM_QUIT>(&QuitMacros)
        .On<TM_PUBLISH_SUITES>(&EnsureModuleGlobals)
        .On<TM_RESTORE_PALETTES>([] {
          OpenMacroPalette(false);
          ShowClipArtPalette(0);
          StartLaunchThread();
        })
        .On<TM_SAVE_PALETTES>(&SavePaletteOptions)
        .On<TM_SET_OBJECT_FLAG_02>([](ObjectRef object) { SetObjectFlagWithUndo(object, 0x02); })
        .On<TM_SET_OBJECT_FLAG_01>([](ObjectRef object) { SetObjectFlagWithUndo(object, 0x01); })
        .On<TM_SET_OBJECT_FLAGS_70>([](ObjectRef object) { SetObjectFlagWithUndo(object, 0x70); })
        .On<TM_MENU_COMMAND>(&RunMenuCommand)
        .On<TM_MENU_ENABLE>([](const MenuCommandRecord& record) {
          EnableMenu(record);
          return 1;
        })
        .On<TM_MENU_HELP>(&ShowMenuHelp)
        .On<TM_OBJECT_HIT_TEST>(&HitTest)
        // The host has no frame-only view, so an instance draws nothing of
        // its own on TM_OBJECT_DRAW: its picture is its content.
        .On<TM_OBJECT_DRAW_CONTENT>([](const ObjectDrawRecord& record) { DrawMacroObject(record.object); })
        .On<TM_OBJECT_REFRESH>(&RefreshMacroObject)
        .On<TM_OBJECT_DRAW_FROM_STREAM>(&DrawMacroObjectFromStream)
        .On<TM_LIST_OBJECT_RESOURCES>(&ListInstancePicture)
        .On<TM_OBJECT_SWAP_BLOCK>(&SwapMacroObjectStream)
        .On<TM_SWAP_OBJECT_DATA>(&SwapMacroObjectRecord)
        .On<TM_OBJECT_WRITE>(&WriteMacroObject)
        .On<TM_OBJECT_READ>(&ReadMacroObject)
        .On<TM_OBJECT_KIND_NAME>(&AnswerKindName)
        .On<TM_SETTINGS_SIZE>(&AnswerSettingsSize)
        .On<TM_SETTINGS_WRITE>(&WriteSettingsStream)
        .On<TM_SETTINGS_READ>(&ReadSettingsStream)
        .On<TM_PREFS_SIZE>(&AnswerPrefsSize)
        .On<TM_PREFS_WRITE>(&WritePrefsStream)
        .On<TM_PREFS_READ>(&ReadPrefsStream)
        .On<TM_SETTINGS_SWAP>([] { return Host().SwapHostPartSettings(); })
        .On<TM_CREATE_PALETTE>(&CreatePalette);

}  // namespace
}  // namespace lm::macros

int32_t ToolDispatch() {
  const int32_t result = lm::macros::kMessages.Dispatch(*lm::CurrentToolParams);
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId))
    lm::CurrentToolParams->toolData = record->toolData;
  return result;
}
