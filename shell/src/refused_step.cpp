#include "shell/refused_step.h"

#include "sdk/action_replay.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm {

int32_t RefuseReplayedStep() {
  constexpr int32_t kCannotRunText = 8386;
  const int16_t button = Host().ShowAlert(ToolString().FromResource(kCannotRunText),
                                          ToolString().FromResource(int32_t(kActionContinueText)),
                                          ToolString().FromResource(int32_t(kActionStopText)), "");
  return button == 2 ? kActionStoppedByUser : 0;
}

}  // namespace lm
