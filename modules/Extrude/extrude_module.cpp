// The extrude module's dispatcher: every host message it answers, handed to
// the module's parts.
#include <cstdint>
#include <cstring>

#include "extrude_ids.h"
#include "module_state.h"
#include "object_messages.h"
#include "record_access.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/tool_string.h"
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

void ActionPlay(ActionPlayRecord& record) {
  switch (record.actionId) {
    case kExtrudeActionId:
    case kSetExtrudeLightActionId:
    case kRotate3DActionId:
      // Replayed by the actions themselves, which are not part of the module yet.
      return;
    default: record.result = -1;
  }
}

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case TM_OBJECT_DRAW_CONTENT: RefreshExtrudedObject(static_cast<ObjectDrawRecord*>(data)->object, false); return 0;
    case TM_OBJECT_SET_FRAME: EndObjectResize(*static_cast<ObjectNewFrameRecord*>(data)); return 0;
    case TM_INIT: return DoInitTool(params.toolId);
    case TM_QUIT: QuitExtrudeTool(); return 0;
    case TM_SWAP_OBJECT_DATA: SwapObjectData(ObjectRef(reinterpret_cast<intptr_t>(data))); return 0;
    case TM_MENU_ENABLE: MenuEnable(*static_cast<MenuCommandRecord*>(data)); return 0;
    case TM_MENU_HELP: Host().SetStatusText(ToolString().FromResource(kStrToolHelp).Text(), 1, 1); return 0;
    case TM_ACTION_PLAY: ActionPlay(*static_cast<ActionPlayRecord*>(data)); return 1;
    case TM_ACTION_PERFORM: return 1;
    case TM_OBJECT_HIT_TEST: HitTestExtrusion(*static_cast<ObjectHitTestRecord*>(data)); return 0;
    case TM_OBJECT_WRITE: return WriteExtrusionObject(*static_cast<ObjectWriteRecord*>(data));
    case TM_OBJECT_READ: return ReadExtrusionObject(*static_cast<ObjectReadRecord*>(data));
    case TM_OBJECT_KIND_NAME: KindName(*static_cast<ObjectKindNameRecord*>(data)); return 0;
    case TM_OBJECT_SWAP_BLOCK: {
      const auto& record = *static_cast<ObjectSwapBlockRecord*>(data);
      if (record.block != nullptr) SwapExtrusionBlock(static_cast<uint8_t*>(record.block), record.size);
      return 0;
    }
    case TM_OBJECT_FRAME_WILL_CHANGE:
      if (!Module().settingOwnFrame) RememberObjectBounds(static_cast<ObjectRefRecord*>(data)->object);
      return 0;
    case TM_CREATE_PALETTE: CreatePaletteForHost(*static_cast<CreatePaletteRecord*>(data)); return 0;
    default: return 0;
  }
}

}  // namespace
}  // namespace lm::extrude

int32_t ToolDispatch() { return lm::extrude::Dispatch(); }
