// The userfields module's dispatcher: start-up, the two Object Properties
// commands, the palette the host restores or asks for, the recorded steps,
// and the property messages an owner answers.
#include <cstdint>
#include <string>

#include "palette_window.h"
#include "property_edits.h"
#include "property_list.h"
#include "recorded_steps.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/property_records.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/property_service.h"
#include "sdk/tool_params.h"
#include "sdk/tool_string.h"
#include "shell/command_item.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "userfields_ids.h"

namespace lm::userfields {
namespace {

bool PlaceCommand(uint32_t number, int32_t menu) {
  const std::string text = ToolString().FromResource(kStrMenuItem).Text();
  return AddModuleCommandToHostMenu(menu, text.c_str(), kUserfieldsOwner, number, kPaletteHostCommand);
}

int32_t InitPropertiesTool() {
  if (Host().SetToolDataSize(ModuleToolId, sizeof(UserfieldsToolData)) == 0) return kResultRefused;
  Host().RegisterToolCode(kUserfieldsOwner);
  if (auto* data = static_cast<UserfieldsToolData*>(Host().GetToolDataBlock(ModuleToolId)))
    data->paletteWindow = nullptr;
  if (!PlaceCommand(kCommandPaletteFirst, kFirstHostMenu) || !PlaceCommand(kCommandPaletteSecond, kSecondHostMenu))
    return kResultRefused;
  if (ToolRecord* record = Host().GetToolRecord(ModuleToolId)) record->flags |= kPaletteToolFlag;
  return kResultOk;
}

bool IsPaletteCommand(int32_t command) {
  return uint32_t(command) == kCommandPaletteFirst || uint32_t(command) == kCommandPaletteSecond;
}

int32_t MenuCommand(const MenuCommandRecord& record) {
  if (!IsPaletteCommand(record.command)) return 0;
  ShowPropertiesPalette();
  return 1;
}

int32_t MenuEnable(const MenuCommandRecord& record) {
  if (!IsPaletteCommand(record.command)) return 0;
  Host().SetMenuItemEnabled(record.item, Host().HasActiveDocument() != 0 ? 1 : 0);
  return 1;
}

int32_t MenuHelp(const MenuCommandRecord& record) {
  if (!IsPaletteCommand(record.command)) return 0;
  const std::string help = ToolString().FromResource(kStrMenuHelp).Text();
  Host().SetStatusText(help.c_str(), 1, 1);
  return 1;
}

int32_t RestorePalettes() {
  RestorePropertiesPalette();
  return 1;
}

int32_t CreatePalette(CreatePaletteRecord& record) {
  record.opened = 0;
  record.window = PaletteWindow();
  if (record.window == nullptr && OpenPropertiesPalette(false, false) == kResultOk) record.window = PaletteWindow();
  record.opened = record.window != nullptr ? 1 : 0;
  return 1;
}

int32_t ActionPlay(ActionPlayRecord& record) { return ReplayPropertyStep(record) ? 1 : 0; }

int32_t PropertyChanged(PropertyChangeRecord& record) {
  if (record.query != 0) {
    // Every change of the module's own properties is allowed: its values
    // are checked against their formats before anyone asks.
    record.allowed = 1;
    record.status = kResultOk;
    return 1;
  }
  // A change of a property the palette may list: its rows are renewed.
  DialogWindow* palette = PaletteWindow();
  if (palette == nullptr) return 0;
  RefreshPalette(palette);
  return 1;
}

int32_t GetPropertyValue(PropertyValueRecord& record) {
  PropertyService& service = *ModuleHostGlobals->hostServices->properties;
  uint32_t type = 0;
  std::vector<char> format(propertykit::kMaxStoredText + 1);
  PropertyText formatText{format.data(), uint32_t(format.size())};
  int32_t status = service.GetPropertyType(record.object, record.position, &type);
  if (status == kResultOk) status = service.GetPropertyFormat(record.object, record.position, &formatText);
  if (status == kResultOk) {
    // The service writes into the caller's text only within its capacity.
    status = record.value != nullptr ? service.GetPropertyValue(record.object, record.position, record.value)
                                     : kResultRefused;
  }
  record.status = status;
  return 1;
}

int32_t SetSelectionProperty(SelectionPropertyRecord& record) {
  if (record.label == nullptr || record.value == nullptr) return 0;
  std::string stored;
  record.status = SetLabelledValueOnSelection(record.label, record.value, &stored);
  // A value set on the selection is a step of a recorded sequence.
  if (record.status == kResultOk) record.status = DoModifyProperty(record.label, stored);
  record.handled = 1;
  return 1;
}

const MessageTable kMessages = MessageTable{}
                                   .On<TM_INIT>(&InitPropertiesTool)
                                   .On<TM_QUIT>([] { return 1; })
                                   .On<TM_RESTORE_PALETTES>(&RestorePalettes)
                                   .On<TM_MENU_COMMAND>(&MenuCommand)
                                   .On<TM_MENU_ENABLE>(&MenuEnable)
                                   .On<TM_MENU_HELP>(&MenuHelp)
                                   .On<TM_ACTION_PLAY>(&ActionPlay)
                                   .On<TM_PROPERTY_CHANGED>(&PropertyChanged)
                                   .On<TM_GET_PROPERTY_VALUE>(&GetPropertyValue)
                                   .On<TM_SET_SELECTION_PROPERTY>(&SetSelectionProperty)
                                   .On<TM_CREATE_PALETTE>(&CreatePalette);

}  // namespace
}  // namespace lm::userfields

int32_t ToolDispatch() {
  const int32_t result = lm::userfields::kMessages.Dispatch(*lm::CurrentToolParams);
  // The host reads the module's data word from the block it passed.
  if (lm::ToolRecord* record = lm::Host().GetToolRecord(lm::ModuleToolId))
    lm::CurrentToolParams->toolData = record->toolData;
  return result;
}
