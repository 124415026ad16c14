// The knife's tool events and its options dialog.
#include <cstring>

#include "knife_tool.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::knife {
namespace {

constexpr int16_t kOptionsDialog = 1817;
constexpr int32_t kItemCutAll = 1818;
constexpr int32_t kItemCutSelected = 1819;
constexpr uint32_t kToolGroup = FourCC("utl2");

void ChooseScope(DialogWindow* window, uint8_t scope) {
  Host().SetDialogItemValue(window, kItemCutAll, scope != kScopeSelected ? 1.0 : 0.0);
  Host().SetDialogItemValue(window, kItemCutSelected, scope == kScopeSelected ? 1.0 : 0.0);
}

int32_t KnifeOptionsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* scope = static_cast<uint8_t*>(Host().GetDialogUserData(window));
  if (scope == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    Host().InitRadioButtonItem(window, kItemCutSelected);
    Host().InitRadioButtonItem(window, kItemCutAll);
    ChooseScope(window, *scope);
    return 1;
  }
  if (code == TM_DIALOG_ITEM_HIT && (item == kItemCutAll || item == kItemCutSelected)) {
    *scope = item == kItemCutAll ? kScopeLayer : kScopeSelected;
    ChooseScope(window, *scope);
    return 1;
  }
  return 0;
}

void KnifeOptionsDialog() {
  const PrefBlock block = Host().FindPrefBlock(kKnifeToolCode, kPrefId, 1);
  uint8_t scope = ReadScope();
  DialogRecord record = ModuleDialogRecord(kOptionsDialog, Guarded<&KnifeOptionsProc>, &scope,
                                           ToolString().FromResource(kStrOptionsTitle).Text());
  record.flags[1] = 1;
  record.flags[2] = 1;
  if (Host().RunModalDialog(&record) != 0 && block != 0) {
    if (auto* stored = static_cast<uint8_t*>(Host().GetPrefBlockData(block))) *stored = scope;
  }
}

int32_t KnifeToolName(ToolNameRecord& record) {
  const char* name = ToolString().FromResource(kStrToolName).Text();
  if (record.buffer != nullptr && int32_t(std::strlen(name)) < record.size) {
    std::memcpy(record.buffer, name, std::strlen(name) + 1);
    record.given = 1;
  }
  return 1;
}

const MessageTable kKnifeToolEvents = MessageTable{}
                                          .On<TM_TOOL_OPTIONS>([] {
                                            KnifeOptionsDialog();
                                            return 1;
                                          })
                                          .On<TM_TOOL_SET_CURSOR>([] {
                                            Host().SetStandardCursor(kCursorId);
                                            return 1;
                                          })
                                          .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>([](const ToolMouseEvent& event) {
                                            WindowPoint window{};
                                            Host().DocToWindowPoint(&event.point, &window);
                                            KnifeMouseDown(window);
                                            Host().EndObjectChanges();
                                            return 1;
                                          })
                                          .On<TM_TOOL_SHOW_TIP>([] {
                                            Host().SetStatusText(ToolString().FromResource(kStrTip).Text(), 1, 1);
                                            return 1;
                                          })
                                          .On<TM_TOOL_GET_NAME>(&KnifeToolName);

int32_t KnifeToolEvent(PaletteTool*, uint32_t code, void* data) { return kKnifeToolEvents.Dispatch(code, data); }

}  // namespace

int32_t RegisterKnifeTool() {
  const int16_t tool = Host().FindToolByCode(kKnifeToolCode);
  if (Host().RegisterPaletteTool(0, 1, kIconId, 0, tool, kKnifeToolCode, kToolGroup, 0, Guarded<&KnifeToolEvent>) ==
      nullptr)
    return kResultRefused;
  if (Host().FindPrefBlock(kKnifeToolCode, kPrefId, 1) != 0) return 0;
  const PrefBlock block = Host().NewPrefBlock(kKnifeToolCode, kPrefId);
  if (block == 0 || Host().SetPrefBlockSize(block, 1) == 0) return kResultOutOfMemory;
  const uint8_t all = kScopeLayer;
  Host().MoveBytes(&all, Host().GetPrefBlockData(block), 1);
  return 0;
}

}  // namespace lm::knife
