#include "histogram_drag.h"

#include "platform/cursors.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
void SetItemCursor(int32_t cursorId) {
  platform::SetCursor(cursorId != 0 ? platform::LoadCursorA(ModuleInstance, platform::MAKEINTRESOURCEA(cursorId))
                                    : platform::LoadCursorA(nullptr, platform::MAKEINTRESOURCEA(platform::IDC_ARROW)));
}

bool DialCursorEvent(int32_t dial, int32_t pointCursor, int32_t item, uint32_t code) {
  if (item != dial) return false;
  SetItemCursor(code == TM_DIALOG_MOUSE_ENTER ? pointCursor : 0);
  return true;
}

Point16 PointerInItem(DialogWindow* window, int32_t item) {
  Point16 point{};
  Host().GetMousePoint(&point);
  Host().GlobalToItemPoint(window, item, &point);
  return point;
}

int16_t TrackPointerDrag(const PointerDrag& drag) {
  FilterHostExtension& host = *drag.record->hostProc;
  double since = drag.timedFromPress ? Host().GetTimeSeconds() : 0;
  int16_t status = 0;
  while (status == 0 && Host().IsMouseButtonDown()) {
    if (drag.moved(PointerInItem(drag.window, drag.item), drag.context)) since = Host().GetTimeSeconds();
    if (since != 0 && Host().GetTimeSeconds() - since >= drag.restSeconds) {
      status = drag.rerun(drag.context);
      since = 0;
    }
    if (status == 0) status = host.PreviewIdle();
  }
  if (status == 0 && since != 0) status = drag.rerun(drag.context);
  return status;
}

}  // namespace lm::pixelfx
