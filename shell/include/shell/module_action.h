// ModuleAction: the base of a module's actions. Each slot the host calls
// runs the hook of the same name behind the module's guard, so that no
// exception reaches the host; subclasses override the hooks.
#pragma once

#include <cstdint>

#include "sdk/action.h"

namespace lm {

class ModuleAction : public Action {
 public:
  using Action::Action;

  int32_t Perform(int32_t context) final;
  int32_t Replay(ActionDescriptor** holder, int32_t mode) final;
  int32_t WriteParameters(ActionDescriptor** holder) final;
  int32_t ReadParameters(ActionDescriptor* descriptor) final;
  int32_t ReservedQuery() final { return 1; }
  void ResetParameters() final;
  int32_t CanRun() final;
  int32_t Run() final;
  int32_t WantsDialog() final;
  int32_t RunDialog() final;

 protected:
  // The host's ActionService::PerformAction of this object.
  virtual int32_t OnPerform(int32_t context);
  // The host's ActionService::ReplayAction of this object.
  virtual int32_t OnReplay(ActionDescriptor** holder, int32_t mode);
  // The host's ActionService::ForwardActionCall; the object is not passed.
  virtual int32_t OnWriteParameters(ActionDescriptor** holder);
  virtual int32_t OnReadParameters(ActionDescriptor* /*descriptor*/) { return 0; }
  virtual void OnResetParameters() {}
  virtual int32_t OnCanRun() { return 1; }
  virtual int32_t OnRun() { return 0; }
  virtual int32_t OnWantsDialog() { return 1; }
  virtual int32_t OnRunDialog() { return 0; }

  // Replay carried out in the module instead of the host, for subclasses that
  // override OnReplay: alerts when the command cannot run or its parameters
  // are unreadable, the dialog in mode 1, and -72 reported as 0.
  int32_t ReplayInModule(ActionDescriptor** holder, int32_t mode);
};

}  // namespace lm
