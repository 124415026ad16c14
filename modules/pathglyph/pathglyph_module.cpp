// The text module's dispatcher: start-up and shutdown, the Bind Text
// command, binding requests of other modules and the object messages of
// curve-text objects. Messages of the parts that are not here yet are
// answered 0.
#include <cstdint>

#include "bind_text.h"
#include "curve_text_dump.h"
#include "curve_text_object.h"
#include "module_state.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/text_tool_messages.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

constexpr uint32_t kObjectFlagOn = 254;
constexpr uint32_t kObjectFlagOff = 255;
constexpr int32_t kStrToolHelp = 18001;

ObjectRef ObjectOf(void* data) { return ObjectRef(reinterpret_cast<intptr_t>(data)); }

int32_t Dispatch() {
  ToolParams& params = *CurrentToolParams;
  void* data = params.messageData;
  switch (params.messageCode) {
    case TM_INIT: return StartCurveText(params.toolId);
    case TM_QUIT: QuitCurveText(); return 0;
    case TM_OBJECT_DRAW: DrawCurveTextObject(*static_cast<ObjectDrawRecord*>(data), false); return 0;
    case TM_OBJECT_DRAW_CONTENT: DrawCurveTextObject(*static_cast<ObjectDrawRecord*>(data), true); return 0;
    case TM_OBJECT_GET_BOUNDS: return CurveTextBounds(*static_cast<ObjectBoundsRecord*>(data));
    case TM_OBJECT_HIT_TEST: HitTestCurveText(*static_cast<ObjectHitTestRecord*>(data)); return 0;
    case TM_OBJECT_KIND_NAME: return NameCurveTextKind(*static_cast<ObjectKindNameRecord*>(data));
    case TM_OBJECT_WRITE: return WriteCurveTextObject(*static_cast<ObjectWriteRecord*>(data));
    case TM_OBJECT_READ: return ReadCurveTextObject(*static_cast<ObjectReadRecord*>(data));
    case TM_OBJECT_SWAP_BLOCK: return SwapCurveTextStored(*static_cast<ObjectSwapBlockRecord*>(data));
    case TM_SWAP_OBJECT_DATA: SwapCurveTextObject(ObjectOf(data)); return 0;
    case TM_DEBUG_DUMP_OBJECT: DumpCurveTextRecord(*static_cast<ObjectDumpPrinter*>(data)); return 0;
    case TM_OBJECT_DATA_DUPLICATED: TakeCopiedReferences(*static_cast<ObjectRef*>(data)); return 0;
    case kObjectFlagOn:
    case kObjectFlagOff: SetPathFlag(*static_cast<ObjectRef*>(data), params.messageCode == kObjectFlagOn); return 0;
    case TM_MENU_ENABLE: {
      const auto& record = *static_cast<MenuCommandRecord*>(data);
      if (record.command == kBindTextCommand) EnableBindText(record);
      return 0;
    }
    case TM_MENU_COMMAND:
      if (static_cast<MenuCommandRecord*>(data)->command == kBindTextCommand) RunBindText();
      return 0;
    case TM_MENU_HELP: Host().SetStatusText(ToolString().FromResource(kStrToolHelp).Text(), 1, 1); return 0;
    case TM_BIND_TEXT_TO_PATH: BindTextToPath(*static_cast<BindTextToPathRequest*>(data)); return 0;
    default: return 0;
  }
}

}  // namespace
}  // namespace lm::pathglyph

int32_t ToolDispatch() {
  const int32_t result = lm::pathglyph::Dispatch();
  return int32_t(int16_t(result));
}
