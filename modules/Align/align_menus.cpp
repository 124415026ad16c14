#include "align_menus.h"

#include <iterator>

#include "align_action.h"
#include "align_ids.h"
#include "align_palette.h"
#include "align_state.h"
#include "platform/strings.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/command_item.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::align {
namespace {

constexpr uint32_t kObjectMenuNotices[] = {TM_BUILD_OBJECT_MENU, TM_OBJECT_COMMAND};

struct AlignItem {
  int32_t command;
  uint32_t hostCommand;        // in the host's align menu
  uint32_t objectMenuCommand;  // in the object menu's submenu
};
// Top, Bottom, Center Horizontal, Left, Right, Center Vertical, Center.
constexpr AlignItem kAlignItems[] = {
    {12, 1786, 786}, {13, 1789, 789}, {14, 1792, 792}, {15, 1780, 780},
    {16, 1783, 783}, {17, 1785, 785}, {18, 1792, 792},
};

bool IsAlignCommand(int32_t command) { return command >= kFirstAlignCommand && command <= kLastAlignCommand; }

std::string ModuleText(int32_t id) {
  char text[256] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(id), text, sizeof text);
  return text;
}

bool Place(int32_t textId, int32_t number, uint32_t hostCommand, int32_t hostMenu) {
  MenuHandle item = NewModuleCommandItem(ModuleText(textId).c_str(), kAlignOwner, uint32_t(number), hostCommand);
  if (item == nullptr) return false;
  if (Host().AddToHostMenu(hostMenu, item) != 0) return true;
  Host().DisposeMenu(item);
  return false;
}

// Each item is made only when the one before was placed.
void AddCommandItems() {
  if (!Place(kStrShowPalette, kCommandShowPalette, kPaletteHostCommand, kHostMenuPalette)) return;
  if (!Place(kStrAlignMenuItem, kCommandAlignItem, kPaletteHostCommand, kHostMenuPalettes)) return;
  Host().RegisterAccelerators(ModuleInstance, kAcceleratorTable, kAlignOwner);
  for (const AlignItem& item : kAlignItems) {
    if (!Place(kStrFirstCommand + (item.command - 12), item.command, item.hostCommand, kHostMenuAlign)) return;
  }
}

int32_t BuildObjectMenu(MenuHandle menu) {
  MenuHandle submenu = Host().NewMenu(ToolString().FromResource(kStrSubmenu).Text(), int32_t(kAlignOwner), 11);
  if (submenu == nullptr) return 0;
  if (Host().InsertItemIntoMenu(menu, submenu, 0) == 0) {
    Host().DisposeMenu(submenu);
    return -1;
  }
  for (const AlignItem& item : kAlignItems) {
    const std::string text = ModuleText(kStrFirstCommand + (item.command - 12));
    MenuHandle entry = Host().NewMenuItem(text.c_str(), int32_t(kAlignOwner), item.command);
    if (entry == nullptr) return 0;
    Host().InsertItemIntoMenu(submenu, entry, 0);
  }
  if (Host().CountSelectedObjects() >= 2) {
    Host().SetMenuItemEnabled(submenu, 1);
  } else {
    Host().DisableMenuItem(submenu);
  }
  return 0;
}

const MessageTable kObjectMenuNoticeTable =
    MessageTable{}
        .On<TM_BUILD_OBJECT_MENU>([](const ObjectMenuRecord& record) { return BuildObjectMenu(record.menu); })
        // The command's record is the one the host's object menu sends its owners.
        .On<TM_OBJECT_COMMAND>([](ObjectCommandRecord& record) {
          if (record.owner != kAlignOwner) return 0;
          AlignCommand(record.command);
          record.handled = 1;
          return 1;
        });

int32_t OnObjectMenu(ProcRecord*, int32_t, uint32_t code, void* data) {
  return kObjectMenuNoticeTable.Dispatch(code, data);
}

}  // namespace

AlignSettings CommandSettings(int32_t command) {
  AlignSettings settings{0, 0, 0, 0, 0, 0, 0};
  if (command < 12 || command > 18) return settings;
  switch (command) {
    case 12: settings.verticalKind = kKindTop; break;
    case 13: settings.verticalKind = kKindBottom; break;
    case 14: settings.verticalKind = kKindCentre; break;
    case 15: settings.horizontalKind = kKindLeft; break;
    case 16: settings.horizontalKind = kKindRight; break;
    case 17: settings.horizontalKind = kKindCentre; break;
    default: settings.verticalKind = settings.horizontalKind = kKindCentre; break;
  }
  settings.verticalMode = settings.verticalKind != kKindNone ? kModeAlign : kModeNone;
  settings.horizontalMode = settings.horizontalKind != kKindNone ? kModeAlign : kModeNone;
  settings.reference = kReferenceEachOther;
  settings.sortForDistribute = 1;
  settings.outsideStroke = 1;
  return settings;
}

void AlignCommand(int32_t command) {
  const AlignSettings settings = CommandSettings(command);
  if (RunAndRecord(settings) == 0 && !IsToolHookActive()) Services().document->MarkDocumentChanged();
}

void AddAlignMenus() {
  AlignState& state = State();
  if (state.objectMenuListener == nullptr) {
    state.objectMenuListener =
        StartListener(Guarded<&OnObjectMenu>, kObjectMenuNotices, int(std::size(kObjectMenuNotices)));
  }
  AddCommandItems();
}

void RemoveAlignMenus() {
  StopListener(State().objectMenuListener, kObjectMenuNotices, int(std::size(kObjectMenuNotices)));
}

int32_t AlignMenuCommand(int32_t command) {
  if (command == kCommandShowPalette || command == kCommandAlignItem) {
    ShowAlignPalette();
    return Host().CountSelectedObjects() == 1 ? int32_t(Host().GetMemberObject(kSelection, 0)) : -1;
  }
  if (IsAlignCommand(command)) AlignCommand(command);
  return 0;
}

void AlignMenuEnable(MenuHandle item, int32_t command) {
  bool enabled = Host().HasActiveDocument() != 0;
  if (enabled && IsAlignCommand(command)) enabled = Host().CountSelectedObjects() >= 2 || IsToolHookActive();
  if (enabled) {
    Host().SetMenuItemEnabled(item, 1);
  } else {
    Host().DisableMenuItem(item);
  }
}

void AlignMenuHelp(int32_t command) {
  int32_t text = 0;
  if (command == kCommandShowPalette || command == kCommandAlignItem) {
    text = kStrPaletteHelp;
  } else if (IsAlignCommand(command)) {
    text = kStrFirstCommandHelp + (command - kFirstAlignCommand);
  }
  if (text != 0) Host().SetStatusText(ToolString().FromResource(text).Text(), 1, 1);
}

void UpdateMenuEntry(uintptr_t index, const void* entries) {
  if (entries == nullptr) return;
  const MenuEntryRecord& entry = static_cast<const MenuEntryRecord*>(entries)[uint16_t(index)];
  MenuHandle item = Host().GetMenuItem(entry.menu, entry.position);
  if (item == nullptr) return;
  if (Host().HasActiveDocument() != 0) {
    Host().SetMenuItemEnabled(item, 1);
  } else {
    Host().DisableMenuItem(item);
  }
}

}  // namespace lm::align
