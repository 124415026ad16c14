#include "tool_events.h"

#include <cstring>

#include "chain_cut.h"
#include "flowwrap_ids.h"
#include "later_parts.h"
#include "platform/cursors.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "text_geometry.h"

namespace lm::flowwrap {
namespace {

constexpr int32_t kUnlinkCursor = 2005;

void ShowStatus(uint32_t textId) {
  Host().SetStatusText(ToolString().FromResource(textId).Text(), 1, 1);
  Host().SetStatusText("", 2, 1);
}

// A click of the Text Unlink tool cuts the chain after the frame under the
// pointer; a click beside any frame that can be cut beeps.
void UnlinkClick(const ToolMouseEvent& event) {
  if (Host().HasActiveDocument() == 0) return;
  const ObjectRef object = Host().ObjectAtWindowPoint(event.window);
  if (object == kNoObject || Host().IsObjectProtected(object) != 0 || !CanUnlink(object) || UnlinkAfter(object) != 0)
    Host().MessageBeep(0);
}

}  // namespace

int32_t AnswerToolName(ToolNameRecord* record, uint32_t nameId) {
  if (record == nullptr || record->buffer == nullptr || record->size <= 0) return 1;
  ToolString name;
  name.FromResource(int32_t(nameId));
  const size_t length = std::strlen(name.Text());
  if (int32_t(length) < record->size) {
    std::memcpy(record->buffer, name.Text(), length + 1);
    record->given = 1;
  } else {
    record->buffer[0] = '\0';
  }
  return 1;
}

void SetModuleCursor(int32_t id) {
  platform::SetCursor(platform::LoadCursorA(ModuleInstance, reinterpret_cast<platform::LPCSTR>(intptr_t(id))));
}

int32_t TextUnlinkToolProc(PaletteTool*, uint32_t code, void* data) {
  switch (code) {
    case TM_TOOL_SET_CURSOR:
    case 0x0300000E: SetModuleCursor(kUnlinkCursor); return 1;
    case TM_TOOL_MOUSE_DOWN:
      if (data != nullptr) UnlinkClick(*static_cast<const ToolMouseEvent*>(data));
      return 1;
    case TM_TOOL_SHOW_TIP: Host().SetStatusText(ToolString().FromResource(kStrTextUnlinkTool).Text(), 3, 1); return 1;
    case TM_TOOL_STATUS: ShowStatus(kStrTextUnlinkTool); return 1;
    case TM_TOOL_GET_NAME: return AnswerToolName(static_cast<ToolNameRecord*>(data), kStrTextUnlinkToolName);
    default: return 0;
  }
}

}  // namespace lm::flowwrap
