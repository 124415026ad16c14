// The extrude module's dispatcher: every host message it answers, handed to
// the module's parts.
#include <cstdint>
#include <cstring>

#include "apply_extrusion.h"
#include "extrude_actions.h"
#include "extrude_ids.h"
#include "module_state.h"
#include "object_messages.h"
#include "record_access.h"
#include "sdk/messages.h"
#include "sdk/object_handle_drag.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/tool_string.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

void MenuEnable(const MenuCommandRecord& record) {
  if (Host().HasActiveDocument() != 0) {
    Host().SetMenuItemEnabled(record.item, 1);
  } else {
    Host().DisableMenuItem(record.item);
  }
}

void KindName(ObjectKindNameRecord& record) {
  CopyFixedText(record.name, sizeof record.name, ToolString().FromResource(kStrKindName).Text());
  record.given = 1;
}

void SwapObjectData(ObjectRef object) {
  if (!IsExtrudedObject(object)) return;
  auto* block = static_cast<uint8_t*>(Host().GetObjectRecord(object));
  const int32_t size = Host().GetObjectField(object, kFieldDataSize);
  if (block != nullptr && size > 0) SwapExtrusionBlock(block, uint32_t(size));
}

void SwapBlock(const ObjectSwapBlockRecord& record) {
  if (record.block != nullptr) SwapExtrusionBlock(static_cast<uint8_t*>(record.block), record.size);
}

void FrameWillChange(const ObjectRefRecord& record) {
  if (!Module().settingOwnFrame) RememberObjectBounds(record.object);
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_OBJECT_DRAW_CONTENT>([](const ObjectDrawRecord& record) { RefreshExtrudedObject(record.object, false); })
        .On<TM_OBJECT_SET_FRAME>([](ObjectNewFrameRecord& record) { EndObjectResize(record); })
        .On<TM_INIT>([] { return DoInitTool(CurrentToolParams->toolId); })
        .On<TM_QUIT>(&QuitExtrudeTool)
        .On<TM_SWAP_OBJECT_DATA>([](ObjectRef object) { SwapObjectData(object); })
        .On<TM_MENU_COMMAND>(&ExtrudeSelection)
        .On<TM_MENU_ENABLE>([](MenuCommandRecord& record) { MenuEnable(record); })
        .On<TM_MENU_HELP>([] { Host().SetStatusText(ToolString().FromResource(kStrToolHelp).Text(), 1, 1); })
        .On<TM_ACTION_PLAY>([](ActionPlayRecord& record) {
          PlayExtrudeAction(record);
          return 1;
        })
        .On<TM_ACTION_PERFORM>([](const ActionPerformRecord& record) { return PerformExtrudeRecord(record); })
        .On<TM_OBJECT_HIT_TEST>([](ObjectHitTestRecord& record) { HitTestExtrusion(record); })
        .On<TM_OBJECT_DRAW_HANDLES>(&DrawExtrusionHandles)
        .On<TM_OBJECT_WRITE>(&WriteExtrusionObject)
        .On<TM_OBJECT_READ>(&ReadExtrusionObject)
        .On<TM_OBJECT_KIND_NAME>([](ObjectKindNameRecord& record) { KindName(record); })
        .On<TM_OBJECT_SWAP_BLOCK>(&SwapBlock)
        .On<TM_OBJECT_FRAME_WILL_CHANGE>(&FrameWillChange)
        .On<TM_CREATE_PALETTE>([](CreatePaletteRecord& record) { CreatePaletteForHost(record); });

}  // namespace
}  // namespace lm::extrude

int32_t ToolDispatch() { return lm::extrude::kMessages.Dispatch(*lm::CurrentToolParams); }
