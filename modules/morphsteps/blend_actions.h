// The recorded Blend and Bind To Path steps: a whole Blend command, Bind To
// Path asking for its settings, and Bind To Path with settings of its own.
#pragma once

#include <cstdint>

#include "bind_to_path.h"
#include "blend_records.h"
#include "sdk/services/action_service.h"
#include "shell/module_action.h"

namespace lm::morphsteps {

inline constexpr uint32_t kBlendActionId = 26329;
inline constexpr uint32_t kBindActionId = 26432;
inline constexpr uint32_t kBindSettingsActionId = 26433;

inline constexpr uint32_t kKeyVersion = 25116;
inline constexpr int32_t kDescriptorVersion = 8000010;
inline constexpr uint32_t kKeyShapes = 29101, kKeyColours = 29102, kKeyBind = 29103, kKeyPoints = 29104,
                          kKeyDynamic = 29105, kColoursNormal = 29106, kColoursCounterClockwise = 29107,
                          kColoursClockwise = 29108;
inline constexpr uint32_t kKeyCopies = 29109, kKeyAlignment = 29110, kKeyRotate = 29111, kAlignCodeTops = 29112,
                          kAlignCodeCenters = 29113, kAlignCodeBottom = 29114;

class BlendAction : public ModuleAction {
 public:
  BlendAction();
  explicit BlendAction(const BlendCommand& command);
  ~BlendAction() override;
  BlendAction(const BlendAction&) = delete;
  BlendAction& operator=(const BlendAction&) = delete;

  BlendCommand command{};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
};

class BindToPathAction : public ModuleAction {
 public:
  BindToPathAction();

 protected:
  int32_t OnCanRun() override;
  int32_t OnRun() override;
};

class BindToPathSettingsAction : public ModuleAction {
 public:
  BindToPathSettingsAction();
  explicit BindToPathSettingsAction(const BindToPathSettings& settings);

  BindToPathSettings settings{};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

int32_t RecordBlendAction(const BlendCommand& command, int32_t context);
int32_t PerformBindToPathAction(int32_t context);
int32_t PerformBindToPathSettingsAction(const BindToPathSettings& settings, int32_t context);

// TM_ACTION_PLAY: the result goes to the record (-1 for an id of another
// module's); TM_ACTION_PERFORM: an old step's data block.
void ReplayBlendActionMessage(ActionPlayRecord& record);
void PerformBlendActionMessage(const ActionPerformRecord& record);

}  // namespace lm::morphsteps
