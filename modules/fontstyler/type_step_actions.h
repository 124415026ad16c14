// The type steps as the host's actions: the palette, the dialog and the
// fine-kerning commands make one after each change they applied, so that a
// recording holds the step, and a recorded step is played back from its
// parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "sdk/services/action_service.h"
#include "shell/module_action.h"

namespace lm::fontstyler {

// Parameters of the steps: the stamp first, then the step's own items.
inline constexpr uint32_t kKeyStamp = 25116;
inline constexpr int32_t kStampValue = 8000010;
inline constexpr uint32_t kKeyFirstFace = 29901;  // bold; up to 29910 for subscript
inline constexpr uint32_t kKeyLeading = 29915;
inline constexpr uint32_t kKeyKerning = 29916;
inline constexpr uint32_t kKeyFineKerning = 29981;

// Writes a descriptor that begins with the stamp; `items` adds the step's
// own items and answers the first failing status. -1 without a writer.
using ItemWriter = std::function<int32_t(ActionService&, ActionWriter*)>;
int32_t WriteStamped(ActionDescriptor** holder, const ItemWriter& items);
// Reads a descriptor whose first item must be the stamp; `item` reads each
// later item (the reader stands on it) and answers -1 for a key that is not
// the step's. Every key of `required` must be met. Without a descriptor
// to read the answer is 0 and the step keeps the values it has.
using ItemReader = std::function<int32_t(ActionService&, ActionReader*, uint32_t key, uint32_t type)>;
int32_t ReadStamped(ActionDescriptor* descriptor, std::span<const uint32_t> required, const ItemReader& item);

// The host's action service.
ActionService& TypeActions();
// The host's answer to whether a step may be performed now.
int32_t CanPerformTypeStep();

// One step of owner 'type' that carries at most one number: plain, the faces
// and cases, the shifts, raise, leading, kerning, tighten, loosen and the
// fine-kerning step. A face or case carries 0, 1 or 2 (leave as it is),
// leading and kerning their points, the fine-kerning step its 16.16 value.
class TypeStepAction : public ModuleAction {
 public:
  explicit TypeStepAction(uint32_t actionId, double value = 0);
  double value() const { return value_; }

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnWantsDialog() override;
  int32_t OnRunDialog() override;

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
