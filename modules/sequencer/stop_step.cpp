#include "stop_step.h"

#include <string>

#include "sdk/host_services.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "step_descriptors.h"

namespace lm::sequencer {

int32_t PlayStopStep(int16_t, ActionPlayRecord& record) {
  StopStepSettings settings;
  ActionDescriptor* descriptor = record.descriptor != nullptr ? *record.descriptor : nullptr;
  int32_t status = ReadStopDescriptor(descriptor, &settings);
  if (status == 0) {
    bool stop = true;
    if (record.context == kReplayDialogsAllowed) {
      // The texts are copied: the string ring may be reused by the alert.
      const std::string stopText = ToolString().FromResource(kStrStop).Text();
      const std::string continueText = settings.withContinue != 0 ? ToolString().FromResource(kStrContinue).Text() : "";
      stop = Host().ShowAlert(settings.text, stopText.c_str(), continueText.c_str(), "") == 1;
    }
    if (stop) {
      SetStopRequested(true);
      // The host's own replay of a recording or set file ends here too.
      Services().action->RequestPlaybackEnd();
    }
  }
  record.result = status;
  return status;
}

}  // namespace lm::sequencer
