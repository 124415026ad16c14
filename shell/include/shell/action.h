// Action: the base of the commands a module hands to the host's action
// recording and playback. The host reads the base fields by name.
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
  virtual int32_t Perform(int32_t context);
  // Slot 2: ActionService::ReplayAction of this object.
  virtual int32_t Replay(ActionDescriptor** holder, int32_t mode);
  // Slot 3: ActionService::ForwardActionCall; the object is not passed.
  virtual int32_t WriteParameters(ActionDescriptor** holder);
  // Slot 4.
  virtual int32_t ReadParameters(ActionDescriptor* /*descriptor*/) { return 0; }
  // Slot 5: no subclass overrides it and no module calls it.
  virtual int32_t ReservedQuery() { return 1; }
  // Slot 6.
  virtual void ResetParameters() {}
  // Slot 7.
  virtual int32_t CanRun() { return 1; }
  // Slot 8.
  virtual int32_t Run() { return 0; }
  // Slot 9.
  virtual int32_t WantsDialog() { return 1; }
  // Slot 10.
  virtual int32_t RunDialog() { return 0; }

  uint32_t FirstStringId() const { return firstStringId; }
  uint32_t SecondStringId() const { return secondStringId; }

  uint32_t ownerCode;
  uint32_t actionId;
  uint32_t flagA;
  uint32_t flagB;
  uint32_t reserved = 0;
  uint32_t firstStringId = kActionCannotRunText;
  uint32_t secondStringId = kActionUnreadableText;

 protected:
  // Replay carried out in the module instead of the host, for subclasses that
  // override Replay: alerts when the command cannot run or its parameters are
  // unreadable, the dialog in mode 1, and -72 reported as 0.
  int32_t ReplayInModule(ActionDescriptor** holder, int32_t mode);
};

}  // namespace lm
