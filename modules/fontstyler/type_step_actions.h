// The type steps as the host's actions: the palette makes one after each
// change it applied, so that a recording holds the step, and a recorded step
// is played back from its parameters.
#pragma once

#include <cstdint>

#include "sdk/services/action_service.h"
#include "shell/module_action.h"

namespace lm::fontstyler {

// Parameters of the steps: the stamp first, then the step's own value.
inline constexpr uint32_t kKeyStamp = 25116;
inline constexpr int32_t kStampValue = 8000010;
inline constexpr uint32_t kKeyFirstFace = 29901;  // bold; up to 29910 for subscript
inline constexpr uint32_t kKeyLeading = 29915;
inline constexpr uint32_t kKeyKerning = 29916;

// One step of owner 'type': plain, the faces and cases, the shifts, raise,
// leading, kerning, tighten and loosen. A face or case carries 0 or 1,
// leading and kerning their points.
class TypeStepAction : public ModuleAction {
 public:
  explicit TypeStepAction(uint32_t actionId, double value = 0);
  double value() const { return value_; }

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  int32_t OnRun() override;

 private:
  double value_;
};

// True for the steps this class plays back.
bool IsTypeStep(uint32_t actionId);
// The change already made: the host records the step (context 0) or, with
// another context, carries it out.
int32_t DoTypeStep(uint32_t actionId, double value, int32_t context);
// A recorded step played back from its parameters.
int32_t ReplayTypeStep(uint32_t actionId, ActionDescriptor** holder, int32_t mode);

}  // namespace lm::fontstyler
