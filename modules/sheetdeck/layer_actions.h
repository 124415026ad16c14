// The recorded steps of New Layer and Layer Options. A step carries the
// layer's options and whether it has a password, never the password: a
// replayed step keeps the password the current layer has, and a replayed
// new layer gets none.
#pragma once

#include <cstdint>

#include "layer_attributes.h"
#include "layout_actions.h"
#include "sdk/sdk.h"
#include "shell/module_action.h"

namespace lm::sheetdeck {

inline constexpr uint32_t kSetLayerOptionsActionId = 26356;
inline constexpr uint32_t kAddLayerActionId = 26358;
inline constexpr uint32_t kKeyAddLayerDefaultName = 29827;

// Adds a layer on top of the current page, named as recorded or, recorded
// with the default name, with the default name where it is replayed.
class AddLayerAction : public LayoutStep {
 public:
  AddLayerAction();
  AddLayerAction(const NewLayerRecord& record, bool useDefaultName);
  ~AddLayerAction() override;
  NewLayerRecord options{};
  int32_t useDefaultName = 1;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

// Sets the current layer's options on the current page.
class SetLayerOptionsAction : public LayoutStep {
 public:
  SetLayerOptionsAction();
  explicit SetLayerOptionsAction(const LayerOptionsRecord& record);
  ~SetLayerOptionsAction() override;
  LayerOptionsRecord options{};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

// TM_ACTION_PLAY of these classes: true with `*result` for one of their ids.
bool ReplayLayerAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result);

}  // namespace lm::sheetdeck
