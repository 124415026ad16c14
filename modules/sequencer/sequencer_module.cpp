// The sequencer's dispatcher: start-up and quit, the palette's opening and
// restoring, its menu items, the suites it holds, its Stop step's replay and
// the recorded steps the host reports.
#include <cstdint>
#include <cstring>

#include "palette.h"
#include "palette_state.h"
#include "palettekit/suite_table.h"
#include "recording.h"
#include "registry.h"
#include "sdk/messages.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/services/action_manager_suite.h"
#include "sdk/services/action_service.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "step_description.h"
#include "stop_step.h"

namespace lm::sequencer {
namespace {

const palettekit::SuiteTableEntry kSuiteTable[] = {{kActionManagerSuiteName, kActionManagerSuiteVersion, SuiteSlot()}};

// The two "Sequences..." command items: 1849 in menu 1250, then 1848 in 1032.
int32_t AddMenuItems() {
  constexpr struct {
    int32_t number, menu;
  } kItems[] = {{kItemPalettes, kPalettesMenu}, {kItemCommands, kCommandsMenu}};
  for (const auto& entry : kItems) {
    CommandItemRecord record{};
    record.appInstance = ModuleHostGlobals->appInstance;
    record.text = ToolString().FromResource(kStrMenuItem).Text();
    record.owner = kOwner;
    record.number = uint32_t(entry.number);
    record.one = 1;
    record.command = kMenuCommand;
    MenuHandle item = Host().NewCommandItem(&record);
    if (item == nullptr) return kNotFound;
    if (Host().AddToHostMenu(entry.menu, item) == 0) {
      Host().DisposeMenu(item);
      return kNotFound;
    }
  }
  return 0;
}

// Preference block ('ActP', 100) holds a marker block made here.
int32_t MakeMarkerBlock() {
  PrefBlock block = Host().FindPrefBlock(kOwner, kMarkerBlockId, kAnyPrefBlockSize);
  if (block == 0) block = Host().NewPrefBlock(kOwner, kMarkerBlockId);
  if (block == 0 || Host().SetPrefBlockSize(block, int32_t(sizeof(MemBlock))) == 0) return kNoMemory;
  MemBlock marker = nullptr;
  if (Host().NewMemBlock(&marker, 8) != 0 || marker == nullptr) return kNoMemory;
  const uint32_t word = kMarkerWord;
  const uint16_t ids[2] = {100, 100};
  std::memcpy(marker, &word, 4);
  std::memcpy(static_cast<uint8_t*>(marker) + 4, ids, 4);
  std::memcpy(Host().GetPrefBlockData(block), &marker, sizeof marker);
  return 0;
}

void FreeMarkerBlock() {
  const PrefBlock block = Host().FindPrefBlock(kOwner, kMarkerBlockId, int32_t(sizeof(MemBlock)));
  if (block == 0) return;
  MemBlock marker = nullptr;
  std::memcpy(&marker, Host().GetPrefBlockData(block), sizeof marker);
  if (marker != nullptr) Host().FreeMemBlock(marker);
  std::memset(Host().GetPrefBlockData(block), 0, sizeof marker);
}

int32_t Start(ToolParams& params) {
  const int16_t toolId = params.toolId;
  SetToolId(toolId);
  ResetDescriptionCache();
  int32_t status = Host().SetToolDataSize(toolId, sizeof(SequencesToolData)) != 0 ? 0 : kNotFound;
  if (status == 0) {
    Host().RegisterToolCode(kOwner);
    if (SequencesToolData* data = ToolData()) *data = SequencesToolData{};
    status = AddMenuItems();
  }
  if (status == 0) {
    if (ToolRecord* record = Host().GetToolRecord(toolId)) record->flags |= kToolStartedFlag;
    status = MakeMarkerBlock();
  }
  if (status == 0) status = palettekit::AcquireSuiteTable(kSuiteTable);
  if (status == 0) LoadRegisteredSets(toolId);
  if (Listener* listener = Host().NewListenerWithHandler(&AskSaveChangedSets, 0))
    Host().ListenForMessage(TM_APPLICATION_CLOSING, listener);
  return status;
}

void RestorePalettes() {
  WindowState state{};
  state.version = 1;
  if (Host().GetWindowState(kOwner, kWindowStateId, &state) != 0 && state.open != 0)
    OpenSequencesPalette(ToolId(), true);
}

bool IsOurItem(int32_t number) { return number == kItemCommands || number == kItemPalettes; }

void MenuCommand(const MenuCommandRecord& record) {
  if (!IsOurItem(record.command)) return;
  if (DialogWindow* open = GetPalette()) {
    Host().BringWindowToFront(open);
  } else {
    OpenSequencesPalette(ToolId(), true);
  }
}

void CreatePalette(CreatePaletteRecord& record) {
  record.opened = 0;
  record.window = GetPalette();
  if (record.window == nullptr && OpenSequencesPalette(ToolId(), false) == 0) record.window = GetPalette();
  record.opened = record.window != nullptr ? 1 : 0;
}

void StepRecorded(StepRecordedRecord& record) {
  record.taken = InsertRecordedStep(ToolId(), GetPalette(), record.step);
}

const MessageTable kMessages = MessageTable{}
                                   .On<TM_INIT>(&Start)
                                   .On<TM_QUIT>([] {
                                     FreeMarkerBlock();
                                     // A palette still open at quit lets go of its rows and outline.
                                     if (DialogWindow* palette = GetPalette()) FreePaletteState(palette);
                                     return 1;
                                   })
                                   .On<TM_RESTORE_PALETTES>([] {
                                     RestorePalettes();
                                     return 1;
                                   })
                                   .On<TM_PUBLISH_SUITES>([] { return 0; })
                                   .On<TM_MENU_COMMAND>([](const MenuCommandRecord& record) {
                                     MenuCommand(record);
                                     return 1;
                                   })
                                   .On<TM_MENU_ENABLE>([](const MenuCommandRecord& record) {
                                     Host().SetMenuItemEnabled(record.item, Host().HasActiveDocument() != 0 ? 1 : 0);
                                     return 1;
                                   })
                                   .On<TM_MENU_HELP>([](const MenuCommandRecord& record) {
                                     if (IsOurItem(int16_t(record.command)))
                                       Host().SetStatusText(ToolString().FromResource(kStrMenuHelp).Text(), 1, 1);
                                     return 1;
                                   })
                                   .On<TM_RESTORE_SUITES>([] {
                                     ReleaseDescriptionCache();
                                     palettekit::AcquireSuiteTable(kSuiteTable);
                                     return 1;
                                   })
                                   .On<TM_WITHDRAW_SUITES>([] {
                                     ReleaseDescriptionCache();
                                     palettekit::ReleaseSuiteTable(kSuiteTable);
                                     return 1;
                                   })
                                   .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
                                     if (record.actionId == kStopActionId) PlayStopStep(ToolId(), record);
                                     return 1;
                                   })
                                   .On<TM_STEP_RECORDED>([](StepRecordedRecord& record) {
                                     StepRecorded(record);
                                     return 1;
                                   })
                                   .On<TM_PREFS_SIZE>([](ToolParams&) { return 1; })
                                   .On<TM_PREFS_WRITE>([](ToolParams&) { return 1; })
                                   .On<TM_PREFS_READ>([](ToolParams&) { return 1; })
                                   .On<TM_CREATE_PALETTE>([](CreatePaletteRecord& record) {
                                     CreatePalette(record);
                                     return 1;
                                   });

}  // namespace
}  // namespace lm::sequencer

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  const int32_t result = lm::sequencer::kMessages.Dispatch(params);
  // The host's per-tool data word goes back with every answer.
  if (lm::ToolRecord* record = lm::Host().GetToolRecord(params.toolId)) params.toolData = record->toolData;
  return result;
}
