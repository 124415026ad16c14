// The envelope module's dispatcher: its settings and tool data, the menu
// items, the recorded steps, and the host's requests to map or turn an
// envelope record.
#include <cstdint>
#include <cstring>

#include "envelope_action.h"
#include "envelope_apply.h"
#include "envelope_edit.h"
#include "envelope_ids.h"
#include "envelope_mode_steps.h"
#include "envelope_palette.h"
#include "envelope_tool_data.h"
#include "platform/strings.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "shell/command_item.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "template_store.h"

namespace lm::envelope {
namespace {

constexpr uint32_t kBlockFlags = 2;
constexpr int32_t kStrMenuItem = 2001;
constexpr int32_t kStrKindName = 21010;
constexpr int32_t kStrMenuHelp = 21009;
constexpr int32_t kHostStrSecondItem = 30059;
constexpr uint32_t kCommand = 11509;

MenuHandle NewItem(const char* text, uint32_t number) {
  return NewModuleCommandItem(text, kEnvelopeOwner, number, kCommand);
}

void AddMenuItems() {
  char text[100] = {};
  platform::LoadStringA(ModuleInstance, kStrMenuItem, text, sizeof text);
  if (MenuHandle item = NewItem(text, 1)) Host().AddToHostMenu(1185, item);
  ToolString second;
  second.FromResource(kHostStrSecondItem);
  if (MenuHandle item = NewItem(second.Text(), 5)) Host().AddToHostMenu(1250, item);
}

int32_t Start(int16_t toolId) {
  auto* data = static_cast<EnvelopeToolData*>(Host().AllocMemBlock(sizeof(EnvelopeToolData), kBlockFlags));
  if (data != nullptr) {
    *data = EnvelopeToolData{nullptr, -1, toolId, {kEnvelopeTemplate, 1, 1, 2}};
    if (const void* stored = FindPrefData(kEnvelopeOwner, kSettingsBlock)) {
      const PrefBlock block = Host().FindPrefBlock(kEnvelopeOwner, kSettingsBlock, kAnyPrefBlockSize);
      if (Host().GetPrefBlockSize(block) >= int32_t(sizeof(EnvelopeSettings))) {
        std::memcpy(&data->settings, stored, sizeof data->settings);
      }
    }
  }
  CurrentToolParams->toolData = reinterpret_cast<uintptr_t>(data);
  AddMenuItems();
  Host().NewSharedSlot(kEnvelopeOwner, 1, 0);
  return 0;
}

void Quit() {
  EnvelopeToolData* data = ToolData();
  if (data == nullptr) return;
  SavePrefBlock(kEnvelopeOwner, kSettingsBlock, &data->settings, sizeof data->settings);
  Host().FreeMemBlock(data);
  CurrentToolParams->toolData = 0;
}

void MenuCommand() { ShowEnvelopePalette(); }

int32_t CreatePalette(CreatePaletteRecord& record) {
  ShowEnvelopePalette();
  const EnvelopeToolData* data = ToolData();
  record.window = data != nullptr ? data->palette : nullptr;
  record.opened = record.window != nullptr ? 1 : 0;
  return 0;
}

void SelectionChanged() {
  if (const EnvelopeToolData* data = ToolData()) UpdateEnvelopePalette(data->settings);
}

void MenuEnable(const MenuCommandRecord& record) {
  if (Host().HasActiveDocument() != 0)
    Host().SetMenuItemEnabled(record.item, 1);
  else
    Host().DisableMenuItem(record.item);
}

// Steps stored as their 16 raw bytes are still carried out; new steps are
// descriptors.
void Perform(ActionPerformRecord& record) {
  if (record.actionId != kEnvelopeActionId || record.data == nullptr || record.size != 16) return;
  PerformEnvelopeAction(SettingsFromStep(record.data), record.context);
}

void MenuHelp() {
  ToolString help;
  help.FromResource(kStrMenuHelp);
  Host().SetStatusText(help.Text(), 1, 1);
}

// Editing an enveloped object (a double click on it) starts the edit mode
// on it as a step Undo takes back; 1 tells the host the edit was taken.
int32_t EditEnvelopedObject(EditObjectRecord& record) {
  if (EnterEnvelopeEdit(record.object) == 0) return 0;
  RecordEnterStep(record.object);
  return 1;
}

void AnswerKindName(ObjectKindNameRecord& record) {
  platform::LoadStringA(ModuleInstance, kStrKindName, record.name, sizeof record.name);
  record.given = 1;
}

const MessageTable kMessages = MessageTable{}
                                   .On<TM_INIT>([] { return Start(CurrentToolParams->toolId); })
                                   .On<TM_QUIT>(&Quit)
                                   .On<TM_EFFECT_MAP_PATH>(&MapEffectPath)
                                   .On<TM_SWAP_EFFECT_BLOCK>(&SwapEffectBlock)
                                   .On<TM_MENU_COMMAND>(&MenuCommand)
                                   .On<TM_SELECTION_CHANGED>(&SelectionChanged)
                                   .On<TM_RESTORE_PALETTES>(&RestoreEnvelopePalette)
                                   .On<TM_CREATE_PALETTE>(&CreatePalette)
                                   .On<TM_EDIT_OBJECT>(&EditEnvelopedObject)
                                   .On<TM_MENU_ENABLE>(&MenuEnable)
                                   .On<TM_MENU_HELP>(&MenuHelp)
                                   .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
                                     record.result = record.actionId == kEnvelopeActionId
                                                         ? ReplayEnvelopeAction(record.descriptor, record.context)
                                                         : -1;
                                     return 1;
                                   })
                                   .On<TM_ACTION_PERFORM>([](ActionPerformRecord& record) {
                                     Perform(record);
                                     return 1;
                                   })
                                   .On<TM_OBJECT_KIND_NAME>(&AnswerKindName);

}  // namespace

}  // namespace lm::envelope

int32_t ToolDispatch() { return lm::envelope::kMessages.Dispatch(*lm::CurrentToolParams); }
