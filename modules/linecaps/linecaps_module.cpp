// The Arrow Manager's dispatcher: the state block and the panel tool at
// start-up, the panel's dialog for the host's stroke window; nothing else.
#include <cstdint>

#include "arrow_panel.h"
#include "arrow_state.h"
#include "linecaps_ids.h"
#include "sdk/gradient_records.h"
#include "sdk/messages.h"
#include "sdk/procs/memory_types.h"
#include "sdk/sdk.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::linecaps {
namespace {

int32_t Start() {
  ArrowPaletteState* state = StartArrowState();
  if (state == nullptr) return kMemErrorOutOfMemory;
  CurrentToolParams->toolData = reinterpret_cast<uintptr_t>(state);
  Host().RegisterPanelTool(kStrokeWindowKind, CurrentToolParams->toolId);
  return 0;
}

const MessageTable kMessages =
    MessageTable{}.On<TM_INIT>(&Start).On<TM_GET_PANEL_DIALOG>([](PanelDialogRecord& record) {
      DescribeArrowPanel(record);
      return 0;
    });

}  // namespace
}  // namespace lm::linecaps

int32_t ToolDispatch() {
  lm::linecaps::AttachArrowState(lm::CurrentToolParams->toolData);
  return lm::linecaps::kMessages.Dispatch(*lm::CurrentToolParams);
}
