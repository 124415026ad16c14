// The palette's recordable steps: each change the host's recording can keep
// and play back is one action class under the owner 'LayD' and an id from
// 26349. One table of classes drives recording, replay and perform.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "layout_ids.h"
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
inline constexpr uint32_t kDeleteLayerActionId = 26364;
inline constexpr uint32_t kDeletePageActionId = 26365;
inline constexpr uint32_t kLinkMasterActionId = 26367;
inline constexpr uint32_t kUnlinkMasterActionId = 26368;
inline constexpr uint32_t kGoToNextItemActionId = 26374;
inline constexpr uint32_t kGoToPreviousItemActionId = 26375;
inline constexpr uint32_t kHideOtherLayersActionId = 26376;
inline constexpr uint32_t kShowOtherLayersActionId = 26377;
inline constexpr uint32_t kActivateNextLayerActionId = 26378;
inline constexpr uint32_t kActivatePreviousLayerActionId = 26379;

// The host's action service, through which every step of the module is
// written and read.
ActionService& StepActions();

// The host strings every step names.
inline constexpr uint32_t kLayoutActionUndoText = 8419;
inline constexpr uint32_t kLayoutActionRedoText = 8420;

// A step of the module, named by the host's undo and redo words.
class LayoutStep : public ModuleAction {
 public:
  LayoutStep(uint32_t actionId, int32_t flag) : ModuleAction(kLayoutOwner, actionId, flag, 0) {
    firstStringId = kLayoutActionUndoText;
    secondStringId = kLayoutActionRedoText;
  }
};

// A recorded page or layer the document no longer has.
inline constexpr int32_t kStatusUnresolved = -71;

// Every descriptor of the module opens with this key and value.
inline constexpr uint32_t kKeyStandard = 25116;
inline constexpr int32_t kStandardValue = 8000010;

// Reads a descriptor of the module: the standard key first, then each item
// through `readItem` (0, or -1 for a key it does not take), then the check
// that every required key came. 0 also when the host made no reader: then
// nothing was read. Callers read into a copy and keep it on 0 only.
inline constexpr size_t kMaxRequiredKeys = 4;
int32_t ReadLayoutDescriptor(ActionDescriptor* descriptor, std::initializer_list<uint32_t> required,
                             const std::function<int32_t(ActionReader*, uint32_t)>& readItem);
// The standard key, then the items `writeItems` puts.
int32_t WriteLayoutDescriptor(ActionDescriptor** holder, const std::function<int32_t(ActionWriter*)>& writeItems);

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

// A step without fields. The menu commands' steps replay as the command
// itself, its own alert included, and answer 0 whatever it did; deleting
// the current layer or page is one undo step that answers its status.
class CommandAction : public ModuleAction {
 public:
  explicit CommandAction(uint32_t actionId);

 protected:
  int32_t OnCanRun() override;
  int32_t OnRun() override;
};

// The record calls of the row clicks: a change to the current layer or page
// becomes a step; changes elsewhere are not recorded.
void RecordLayerLock(LayerRef layer, int32_t locked);
void RecordPageLock(PageRef page, int32_t locked);
void RecordLayerPrintability(PageRef page, LayerRef layer, int32_t printable);
void RecordPagePrintability(PageRef page, int32_t printable);
void RecordLayerColorOverride(LayerRef layer, int32_t on);
// The Layout menu's page and layer commands after they succeeded.
void RecordCommandStep(uint32_t actionId);
void RecordDeleteItems(int32_t first, int32_t last);
void RecordUnshareLayer(int32_t allInstances);
void RecordAddItem(bool useDefaultName, const char* name);
void RecordMergeLayers(PageRef targetPage, LayerRef targetLayer);
// New Layer and Layer Options: whether a layer has a password is recorded,
// never the password.
struct LayerAttributes;
struct LayerOptionsRecord;
void RecordAddLayer(const LayerAttributes& record, bool useDefaultName);
void RecordLayerOptions(const LayerOptionsRecord& record);

// TM_ACTION_PLAY: the replay's result; -1 for an id outside the module's
// and the "not available" status for a class that is not built yet.
int32_t ReplayLayoutAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode);
// TM_ACTION_PERFORM: runs only the ids that can be performed from data and
// only when the block is exactly the class's size; anything else does
// nothing.
void PerformLayoutAction(uint32_t actionId, const void* data, uint32_t size, int32_t context);

}  // namespace lm::sheetdeck
