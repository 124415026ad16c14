// The recordable slice creation: a drawn slice becomes a step of the host's
// action recording, and playing the step back makes the same slice.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "shell/module_action.h"

namespace lm::webcutter {

inline constexpr uint32_t kSliceRectKey = 36453;

class SliceCreationAction : public ModuleAction {
 public:
  SliceCreationAction();
  // Copies the rectangle (top, left, bottom, right); false when it is empty.
  bool SetParameters(const void* data, uint32_t size);
  bool IsValid() const { return rect.right > rect.left && rect.bottom > rect.top; }

  FixedRect rect{};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override { rect = FixedRect{}; }
  int32_t OnRun() override;
  // The step has no dialog: playing it makes the slice.
  int32_t OnWantsDialog() override { return 0; }
};

// Hands a made slice to the recording while the host records.
void RecordSlicerAction(uint32_t actionId, const void* data, uint32_t size);
inline void RecordSliceCreation(const FixedRect& rect) { RecordSlicerAction(36901, &rect, sizeof rect); }
// TM_ACTION_PLAY: 1 when the step of `actionId` played.
int32_t ReplaySlicerAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode);

}  // namespace lm::webcutter
