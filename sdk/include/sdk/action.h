// Action: a command a module hands to the host's action recording and
// playback. The host reads the base fields by name and calls the slots, in
// their fixed order; a module's actions derive from the plug-in shell's
// ModuleAction, which runs every slot behind the module's guard.
#pragma once

#include <cstdint>

#include "sdk/services/action_service.h"

namespace lm {

inline constexpr int32_t kActionCannotRunText = 8419;
inline constexpr int32_t kActionUnreadableText = 8420;

class Action {
 public:
  Action(uint32_t ownerCode, uint32_t actionId, uint32_t flagA, uint32_t flagB)
      : ownerCode(ownerCode), actionId(actionId), flagA(flagA), flagB(flagB) {}
  Action(const Action&) = default;
  Action& operator=(const Action&) = default;

  // Slot 0.
  virtual ~Action() = default;
  // Slot 1: ActionService::PerformAction of this object.
  virtual int32_t Perform(int32_t context) = 0;
  // Slot 2: ActionService::ReplayAction of this object.
  virtual int32_t Replay(ActionDescriptor** holder, int32_t mode) = 0;
  // Slot 3: ActionService::ForwardActionCall; the object is not passed.
  virtual int32_t WriteParameters(ActionDescriptor** holder) = 0;
  // Slot 4.
  virtual int32_t ReadParameters(ActionDescriptor* descriptor) = 0;
  // Slot 5: no subclass overrides it and no module calls it.
  virtual int32_t ReservedQuery() = 0;
  // Slot 6.
  virtual void ResetParameters() = 0;
  // Slot 7.
  virtual int32_t CanRun() = 0;
  // Slot 8.
  virtual int32_t Run() = 0;
  // Slot 9.
  virtual int32_t WantsDialog() = 0;
  // Slot 10.
  virtual int32_t RunDialog() = 0;

  uint32_t FirstStringId() const { return firstStringId; }
  uint32_t SecondStringId() const { return secondStringId; }

  uint32_t ownerCode;
  uint32_t actionId;
  uint32_t flagA;
  uint32_t flagB;
  uint32_t reserved = 0;
  uint32_t firstStringId = kActionCannotRunText;
  uint32_t secondStringId = kActionUnreadableText;
};

}  // namespace lm
