#include "remote_mover.h"

#include <cstring>

#include "brush_options.h"
#include "paint_helpers.h"
#include "paint_tool_events.h"
#include "popup_menus.h"
#include "sdk/paint_records.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kMoverCursor = 5300;
constexpr uint16_t kMoverKeyCode = 2337;
constexpr const char* kMoverTip = "Remote Move tool[V]";
constexpr const char* kMoverName = "Painting: Remote Mover tool";

const PaintToolEvents kMoverEvents =
    PaintToolEvents{}  // The press is the host's: it moves the selection.
        .On<TM_PAINT_MOUSE_DOWN>([] { return 0; })
        .On<TM_PAINT_SET_CURSOR>([] {
          SetCursorFromResource(kMoverCursor);
          Host().SetStatusText("Move selection.", 1, 1);
          return 1;
        })
        // The Brushes palette shows nothing for this tool.
        .On<TM_TOOL_SELECTED>([] {
          SetBrushOptionLong(nullptr);
          SetBrushOption(0);
          SelectBrushByIndex(0);
          SetBrushSelection(nullptr);
          SetBrushAmount(0);
          return 1;
        })
        .On<TM_TOOL_CONTEXT_MENU, PaintToolContextEvent>(
            [](PaletteTool* tool, PaintToolInstance& instance, const PaintToolContextEvent& event) {
              return PaintToolContextMenu(instance.toolMenuId, event.window, tool);
            })
        .On<TM_TOOL_SHOW_TIP>([] {
          Host().SetStatusText(kMoverTip, 3, 1);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>(
            [](PaletteTool*, PaintToolInstance&, ToolNameRecord& record) { return GiveToolName(kMoverName, record); })
        .On<TM_PAINT_KEY_EVENT_1>([](PaletteTool*, PaintToolInstance&, const PaintKeyEvent& event) {
          return event.keyCode == kMoverKeyCode ? 1 : 0;
        })
        .On<TM_PAINT_KEY_EVENT_2>([](PaletteTool*, PaintToolInstance&, const PaintKeyEvent& event) {
          return event.keyCode == kMoverKeyCode ? 1 : 0;
        });

}  // namespace

int32_t RemoteMoverCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data) {
  return kMoverEvents.Dispatch(code, data, 0, tool, instance);
}

}  // namespace lm::brushwork
