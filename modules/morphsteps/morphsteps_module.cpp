// The blend module's dispatcher: its start and end, the Blend and Bind To
// Path commands, the palette, and the attachments of live blends.
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "bind_to_path.h"
#include "blend_actions.h"
#include "blend_copies.h"
#include "blend_palette.h"
#include "blend_queries.h"
#include "blend_records.h"
#include "blend_undo.h"
#include "choice_seams.h"
#include "live_deletion.h"
#include "live_inks.h"
#include "live_reshape.h"
#include "live_spacing.h"
#include "member_removal.h"
#include "module_state.h"
#include "pair_replacement.h"
#include "palette_place.h"
#include "path_cache.h"
#include "platform/strings.h"
#include "sdk/messages.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/command_item.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

enum ModuleString : uint32_t {
  kStrBlendItem = 13,
  kStrBlendHelp = 14,
  kStrPaletteItem = 15,
  kStrBindItem = 1235,
  kStrBindHelp = 1236,
};

constexpr uint32_t kBlendCommandId = 11507;
constexpr uint32_t kBindCommandId = 11505;
constexpr uint32_t kBlendNumber = 1;
constexpr uint32_t kBindNumber = 2;
constexpr uint32_t kPaletteNumber = 20;
constexpr int32_t kModifyMenu = 1185;
constexpr int32_t kPalettesMenu = 1250;
constexpr int32_t kAcceleratorTable = 285;
constexpr uint32_t kEventFreezeBit = TM_ATTACHMENT_SELECTED;

MenuHandle NewItem(uint32_t stringId, uint32_t number, uint32_t command) {
  char text[256] = {};
  if (platform::LoadStringA(ModuleInstance, stringId, text, sizeof text) == 0) return nullptr;
  return NewModuleCommandItem(text, kBlendOwner, number, command);
}

// The Blend item of the Modify menu, and the second one of the Palettes
// menu, which is kept (disabled until the menu asks) when the first one
// was placed.
MenuHandle RegisterBlendCommands() {
  MenuHandle first = NewItem(kStrBlendItem, kBlendNumber, kBlendCommandId);
  const bool placed = first != nullptr && Host().AddToHostMenu(kModifyMenu, first) != 0;
  MenuHandle second = NewItem(kStrPaletteItem, kPaletteNumber, kBlendCommandId);
  if (second != nullptr && Host().AddToHostMenu(kPalettesMenu, second) == 0) second = nullptr;
  if (!placed || second == nullptr) return nullptr;
  Host().DisableMenuItem(second);
  return second;
}

void RegisterBindToPathCommand() {
  MenuHandle item = NewItem(kStrBindItem, kBindNumber, kBindCommandId);
  if (item == nullptr) return;
  if (Host().AddToHostMenu(kModifyMenu, item) != 0) {
    Host().DisableMenuItem(item);
  } else {
    Host().DisposeMenu(item);
  }
}

int32_t Start(int16_t toolId) {
  if (ToolData() != nullptr) return 0;
  auto* data = static_cast<BlendToolData*>(Host().AllocMemBlock(sizeof(BlendToolData), 66));
  // Without its block the module cannot keep a palette or a command.
  if (data == nullptr) return kResultOutOfMemory;
  new (data) BlendToolData();
  std::memset(&data->command, 0xFF, sizeof data->command);
  SetToolData(data);
  NewStepList(data->editList);
  data->menuItem = RegisterBlendCommands();
  RegisterBindToPathCommand();
  Host().RegisterAccelerators(ModuleInstance, kAcceleratorTable, kBlendOwner);
  SetBlendDefaults(data->command, toolId);
  data->listener = nullptr;
  data->selectionClass = 1;
  EnsureBlendPrefs();
  return 0;
}

void Quit() {
  BlendToolData* data = ToolData();
  if (data == nullptr) return;
  if (data->palette != nullptr) Host().ClosePalette(static_cast<DialogWindow*>(data->palette));
  RemoveBlendListener(data->listener);
  ClearPathCache();
  ForgetMemberRemovals();
  ForgetPairReplacements();
  FreeStepList(data->editList);
  if (data->command.groupInfo.entries != nullptr) Host().FreeMemBlock(data->command.groupInfo.entries);
  if (data->menuItem != nullptr) Host().DisposeMenu(static_cast<MenuHandle>(data->menuItem));
  Host().FreeMemBlock(data);
  SetToolData(nullptr);
}

void MenuEnable(const MenuCommandRecord& record) {
  if (record.command == int32_t(kBindNumber)) {
    BindMenuEnable(record.item);
  } else if (Host().HasActiveDocument() != 0) {
    Host().SetMenuItemEnabled(record.item, 1);
  } else {
    Host().DisableMenuItem(record.item);
  }
}

void MenuHelp(const MenuCommandRecord& record) {
  const uint32_t id = record.command == int32_t(kBindNumber) ? kStrBindHelp : kStrBlendHelp;
  char text[256] = {};
  if (platform::LoadStringA(ModuleInstance, id, text, sizeof text) != 0) Host().SetStatusText(text, 1, 1);
}

// A pair read from a file that cannot be kept live loses its attachment (its
// shapes stay in the group as they are), with one line that names the
// attachment by its id in the file.
void KeepPairStatic(const ObjectsDuplicatedRecord& remap, const char* why) {
  int32_t id = remap.object;
  for (int32_t i = 0; remap.map != nullptr && remap.map->pairs != nullptr && i < remap.map->count; ++i) {
    if (remap.map->pairs[i].copy == remap.object) id = remap.map->pairs[i].source;
  }
  const std::string line = "The blend of attachment " + std::to_string(id) + " is kept as static shapes: " + why + ".";
  Host().ShowAlert(ToolString(line.c_str()), ToolString("OK"), ToolString(""), ToolString(""));
  Host().DisposeAttachment(remap.object);
}

// The references of a pair's record go through the map; after a read every
// key must be one of the file's objects and a member of the pair; a pair
// whose path is gone or whose steps belong to another blend is kept static.
int32_t RemapBlendObjectRefs(const ObjectsDuplicatedRecord& remap) {
  if (remap.word == 1) return 0;
  const AttachmentRecord* host = Host().GetAttachmentRecord(remap.object);
  void* data = Host().GetPluginObjectData(remap.object);
  if (host == nullptr || data == nullptr || host->dataSize == 0) return 0;
  // An attachment's data is raw bytes of the stored blend record.
  const auto bytes = std::span<std::byte>(static_cast<std::byte*>(data), host->dataSize);
  auto record = ReadBlendRecord(bytes);
  const bool afterRead = remap.word == kRemapAfterRead;
  if (!record) return afterRead ? kRemapDataRefused : 0;
  bool foundA = false;
  bool foundB = false;
  bool foundPath = record->path <= 1;
  if (remap.map != nullptr && remap.map->pairs != nullptr) {
    for (int32_t i = 0; i < remap.map->count; ++i) {
      const ObjectRefPair& pair = remap.map->pairs[i];
      if (!foundA && pair.source == record->keyA) {
        record->keyA = pair.copy;
        foundA = true;
      } else if (!foundB && pair.source == record->keyB) {
        record->keyB = pair.copy;
        foundB = true;
      } else if (!foundPath && pair.source == record->path) {
        record->path = pair.copy;
        foundPath = true;
      }
    }
  }
  if (afterRead) {
    auto member = [host](ObjectRef object) {
      for (int32_t i = 0; i < host->memberCount; ++i) {
        if (host->members[i] == object) return true;
      }
      return false;
    };
    if (!foundA || !foundB || !member(record->keyA) || !member(record->keyB)) return kRemapDataRefused;
    // The keys are sound, but the pair cannot be kept up: its shapes stay
    // as they are, a static blend.
    if (!foundPath || (record->path > 1 && !member(record->path))) {
      KeepPairStatic(remap, "its path is not in the document");
      return 0;
    }
    for (int32_t i = 0; i < host->memberCount; ++i) {
      const ObjectRef step = host->members[i];
      if (step == record->keyA || step == record->keyB || step == record->path) continue;
      for (AttachmentRef other : BlendAttachmentsOf(step)) {
        if (other == remap.object) continue;
        KeepPairStatic(remap, "one of its steps belongs to another blend");
        return 0;
      }
    }
  }
  WriteBlendRecord(*record, std::span<std::byte, kBlendRecordSize>(bytes.data(), kBlendRecordSize));
  return 0;
}

// Each attachment event with its own record; the events of members this
// module does not follow otherwise reach the blend engine.
const MessageTable kAttachmentEvents = MessageTable{}
                                           .On<TM_ATTACHMENT_EDIT_BEGIN>([](const AttachmentEvent& event) {
                                             if (BlendToolData* data = ToolData())
                                               AppendStep(event.object, data->editList);
                                           })
                                           .On<TM_ATTACHMENT_EDIT_END>([](const AttachmentEvent& event) {
                                             if (BlendToolData* data = ToolData())
                                               RemoveStep(event.object, data->editList);
                                           })
                                           .On<kEventFreezeBit>([](const AttachmentEvent& event) {
                                             if (event.value != 0) FreezeBlendGroup(event.object);
                                           })
                                           .On<TM_ATTACHMENT_POINTS_CHANGED>(&OnBlendMemberReshaped)
                                           .On<TM_ATTACHMENT_COPIED>(&OnBlendGroupsCopied)
                                           .On<TM_ATTACHMENT_MOVE_BEGIN>(&OnBlendAttachmentEvent)
                                           .On<TM_ATTACHMENT_MOVE_STEP>(&OnBlendAttachmentEvent)
                                           .On<TM_ATTACHMENT_MOVE_END>(&OnBlendAttachmentEvent)
                                           .On<TM_ATTACHMENT_SETTLED>(&OnBlendMemberMoved)
                                           .On<TM_ATTACHMENT_DELETED>(&OnBlendMemberDeleted)
                                           .On<TM_ATTACHMENT_TRANSFORMED>([](AttachmentEvent& event) {
                                             // Frames, scales and turns change the member's outline.
                                             const int32_t kind = event.value;
                                             if (kind != kTransformFrame && kind != kTransformPoints &&
                                                 kind != kTransformScale && kind != kTransformRotate)
                                               return 0;
                                             return OnBlendMemberReshaped(event);
                                           })
                                           .On<TM_ATTACHMENT_INKS_CHANGED>(&OnBlendMemberInksChanged);

int32_t CreatePalette(CreatePaletteRecord& record) {
  if (record.paletteId != kPaletteStateId) return 0;
  record.window = nullptr;
  record.opened = 0;
  if (ShowBlendPalette(CurrentToolParams->toolId, 1) != 0) {
    record.window = static_cast<DialogWindow*>(ToolData()->palette);
    record.opened = record.window != nullptr ? 1 : 0;
  }
  return 1;
}

int32_t OtherMessage(ToolParams& params) {
  return IsAttachmentEvent(params.messageCode) ? kAttachmentEvents.Dispatch(params) : 0;
}

const MessageTable kMessages = MessageTable{}
                                   .On<TM_INIT>([] { return Start(CurrentToolParams->toolId); })
                                   .On<TM_QUIT>([] {
                                     Quit();
                                     return 1;
                                   })
                                   // The tool's own data block and its size.
                                   .On<TM_SWAP_TOOL_DATA, BlendRecord>([](BlendRecord& record, uintptr_t size) {
                                     SwapBlendRecord(&record, uint32_t(size));
                                     return 1;
                                   })
                                   .On<TM_MENU_COMMAND>([](const MenuCommandRecord& record) {
                                     if (record.command == int32_t(kBindNumber)) {
                                       BindToPathCommand(record.item);
                                     } else {
                                       ShowBlendPalette(CurrentToolParams->toolId, 1);
                                     }
                                     return 1;
                                   })
                                   .On<TM_MENU_ENABLE>([](MenuCommandRecord& record) {
                                     MenuEnable(record);
                                     return 1;
                                   })
                                   .On<TM_MENU_HELP>([](MenuCommandRecord& record) {
                                     MenuHelp(record);
                                     return 1;
                                   })
                                   .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
                                     ReplayBlendActionMessage(record);
                                     return 1;
                                   })
                                   .On<TM_ACTION_PERFORM>([](const ActionPerformRecord& record) {
                                     PerformBlendActionMessage(record);
                                     return 1;
                                   })
                                   .On<TM_OBJECTS_DUPLICATED>(&RemapBlendObjectRefs)
                                   .On<TM_CREATE_PALETTE>(&CreatePalette)
                                   .Otherwise(&OtherMessage);

// Every message but TM_INIT waits for the tool's data.
int32_t Dispatch() {
  if (CurrentToolParams->messageCode != TM_INIT && ToolData() == nullptr) return 0;
  return kMessages.Dispatch(*CurrentToolParams);
}

}  // namespace
}  // namespace lm::morphsteps

int32_t ToolDispatch() {
  const int32_t result = lm::morphsteps::Dispatch();
  // The host's record keeps the tool's data word; the block hands it back.
  if (const lm::ToolRecord* record = lm::ModuleHostProcs->GetToolRecord(lm::ModuleToolId)) {
    lm::CurrentToolParams->toolData = record->toolData;
  }
  return result;
}
