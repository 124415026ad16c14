// The recorded New Grid Layer and New Guide Layer steps: the layer's name
// and its two states, replayed on the current page.
#pragma once

#include <cstdint>

#include "grid_guide_layers.h"
#include "layout_actions.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr uint32_t kAddGridLayerActionId = 26359;
inline constexpr uint32_t kAddGuideLayerActionId = 26360;

class GridLayerAction : public LayoutStep {
 public:
  explicit GridLayerAction(uint32_t actionId);
  GridLayerAction(uint32_t actionId, const GridLayerRecord& record);
  GridLayerRecord options{};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;

 private:
  bool Guide() const { return actionId == kAddGuideLayerActionId; }
};

void RecordGridLayer(bool guide, const GridLayerRecord& record);
// TM_ACTION_PLAY of the two classes: true with `*result` for one of their ids.
bool ReplayGridLayerAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result);

}  // namespace lm::sheetdeck
