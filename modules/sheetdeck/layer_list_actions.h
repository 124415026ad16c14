// The recorded Duplicate Layer and Share Layer steps: the current layer
// copied, or itself placed, on top of every target page the step keeps.
#pragma once

#include <cstdint>

#include "layout_actions.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr uint32_t kDuplicateLayerActionId = 26361;
inline constexpr uint32_t kShareLayerActionId = 26362;
// A descriptor keeps at most this many targets under its first reference
// key, the rest under its second.
inline constexpr int32_t kTargetsUnderFirstKey = 11;

// Owns its block of target LayoutItems (only their page words are kept).
class LayerListAction : public LayoutStep {
 public:
  explicit LayerListAction(uint32_t actionId);
  // A copy of `targets` (a block of LayoutItems), or none.
  LayerListAction(uint32_t actionId, MemBlock targets);
  ~LayerListAction() override;
  LayerListAction(const LayerListAction&) = delete;
  LayerListAction& operator=(const LayerListAction&) = delete;

  MemBlock targets = nullptr;
  int32_t targetCount = 0;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;

 private:
  bool Sharing() const { return actionId == kShareLayerActionId; }
  void FreeTargets();
};

// Records Share Layer (`share`) or Duplicate Layer with its targets.
void RecordLayerList(bool share, MemBlock targets);
// TM_ACTION_PLAY of the two classes: true with `*result` for one of their ids.
bool ReplayLayerListAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result);

}  // namespace lm::sheetdeck
