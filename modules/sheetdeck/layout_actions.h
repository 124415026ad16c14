// The palette's recordable steps: each change the host's recording can keep
// and play back is one action class under the owner 'LayD' and an id from
// 26349. One table of classes drives recording, replay and perform.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "shell/module_action.h"

namespace lm::sheetdeck {

inline constexpr uint32_t kFirstLayoutActionId = 26349;
inline constexpr uint32_t kLayoutActionCount = 35;
inline constexpr uint32_t kSetLayerLockActionId = 26350;
inline constexpr uint32_t kSetPageLockActionId = 26351;
inline constexpr uint32_t kSetLayerPrintabilityActionId = 26352;
inline constexpr uint32_t kSetPagePrintabilityActionId = 26353;
inline constexpr uint32_t kSetLayerColorOverrideActionId = 26354;
inline constexpr uint32_t kGoToNextItemActionId = 26374;
inline constexpr uint32_t kGoToPreviousItemActionId = 26375;

// Every descriptor of the module opens with this key and value.
inline constexpr uint32_t kKeyStandard = 25116;
inline constexpr int32_t kStandardValue = 8000010;

// One boolean of the current layer or page: its lock, its printability or
// whether the layer's colour overrides its objects'.
// The value is read into a copy and kept only when the whole descriptor
// was read, so a refused step leaves the action as it was.
class FlagAction : public ModuleAction {
 public:
  explicit FlagAction(uint32_t actionId);
  FlagAction(uint32_t actionId, int32_t value);

  int32_t value = 0;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
};

// A step without fields that replays as the command itself, its own alert
// included, and answers 0 whatever the command did.
class CommandAction : public ModuleAction {
 public:
  explicit CommandAction(uint32_t actionId);

 protected:
  int32_t OnRun() override;
};

// The record calls of the row clicks: a change to the current layer or page
// becomes a step; changes elsewhere are not recorded.
void RecordLayerLock(LayerRef layer, int32_t locked);
void RecordPageLock(PageRef page, int32_t locked);
void RecordLayerPrintability(PageRef page, LayerRef layer, int32_t printable);
void RecordPagePrintability(PageRef page, int32_t printable);
void RecordLayerColorOverride(LayerRef layer, int32_t on);
// The Next and Previous commands after they went to their item.
void RecordCommandStep(uint32_t actionId);

// TM_ACTION_PLAY: the replay's result; -1 for an id outside the module's
// and the "not available" status for a class that is not built yet.
int32_t ReplayLayoutAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode);
// TM_ACTION_PERFORM: runs only the ids that can be performed from data and
// only when the block is exactly the class's size; anything else does
// nothing.
void PerformLayoutAction(uint32_t actionId, const void* data, uint32_t size, int32_t context);

}  // namespace lm::sheetdeck
