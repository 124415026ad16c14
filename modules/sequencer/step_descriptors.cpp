#include "step_descriptors.h"

#include "sdk/host_services.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"

namespace lm::sequencer {

int32_t GetStepItemKey(Step step, int32_t index, uint32_t* key, uint32_t* type) {
  if (key == nullptr || type == nullptr || Suite() == nullptr) return 0;
  ActionDescriptor* descriptor = Suite()->GetStepDescriptor(step);
  if (descriptor == nullptr) return 0;
  ActionService& actions = *Services().action;
  ActionReader* reader = actions.OpenReader(descriptor, nullptr);
  if (reader == nullptr) return kNotFound;
  *key = 0;
  *type = kTypeNull;
  const int32_t status = actions.GetKeyAt(reader, index, key, type);
  return actions.CloseReader(status, reader);
}

int32_t ReadStopDescriptor(ActionDescriptor* descriptor, StopStepSettings* out) {
  if (out == nullptr) return 0;
  ActionService& actions = *Services().action;
  ActionReader* reader = descriptor != nullptr ? actions.OpenReader(descriptor, nullptr) : nullptr;
  if (reader == nullptr) return kNotFound;
  // Each item in turn; one that is missing ends the reading with success.
  auto next = [&](uint32_t wantKey, uint32_t wantType, int32_t* status) {
    uint32_t key = 0, type = kTypeNull;
    if (actions.GetNextKey(reader, &key, &type) == 0) return false;
    if (key != wantKey || type != wantType) *status = kNotFound;
    return *status == 0;
  };
  int32_t status = 0;
  if (next(kStopMarkerKey, kTypeInteger, &status)) {
    int32_t marker = 0;
    status = actions.ReadInteger(reader, &marker);
    if (status == 0 && marker != kStopMarker) status = kNotFound;
    if (status == 0 && next(kStopMessageKey, kTypeText, &status)) {
      status = actions.ReadText(reader, int32_t(sizeof out->text), out->text);
      uint8_t withContinue = 1;
      if (status == 0 && next(kStopContinueKey, kTypeBoolean, &status)) {
        status = actions.ReadBoolean(reader, &withContinue);
        if (status == 0) out->withContinue = withContinue;
      }
    }
  }
  return actions.CloseReader(status, reader);
}

}  // namespace lm::sequencer
