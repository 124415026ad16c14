// The recorded moves and copies: the selected objects to a place in a
// layer, the current layer to a place on a page, the current page to a
// place among the pages. Each performs its own change as one undo step,
// and its dialog is the item chooser of one item.
#pragma once

#include <cstdint>

#include "layout_actions.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr uint32_t kMoveToLayerActionId = 26369;
inline constexpr uint32_t kCopyToLayerActionId = 26370;
inline constexpr uint32_t kMoveLayerActionId = 26380;
inline constexpr uint32_t kCopyLayerActionId = 26381;
inline constexpr uint32_t kMovePageActionId = 26382;
inline constexpr uint32_t kCopyPageActionId = 26383;

// The selected objects moved (or copies of them placed) at `position` of
// its layer on `targetPage`; zero page and layer are the current ones.
class MoveToLayerAction : public LayoutStep {
 public:
  explicit MoveToLayerAction(uint32_t actionId = kMoveToLayerActionId);
  MoveToLayerAction(uint32_t actionId, PageRef page, LayerRef layer, int32_t index);
  PageRef targetPage = 0;
  ObjectPosition position{};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

// The current layer moved (or a copy of it placed) at `targetIndex` of
// `targetPage`; recorded within one page, it replays on the current page.
class MoveLayerAction : public LayoutStep {
 public:
  explicit MoveLayerAction(uint32_t actionId = kMoveLayerActionId);
  MoveLayerAction(uint32_t actionId, PageRef page, int32_t index, PageRef source);
  PageRef targetPage = 0;
  int32_t targetIndex = 0;
  PageRef sourcePage = 0;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;

 private:
  bool Copying() const { return actionId == kCopyLayerActionId; }
};

// The current page moved to `targetIndex` among the palette's items, or a
// copy of it put in front of the page at `targetIndex` of those that follow
// the master.
class MovePageAction : public LayoutStep {
 public:
  explicit MovePageAction(uint32_t actionId = kMovePageActionId);
  MovePageAction(uint32_t actionId, int32_t index);
  int32_t targetIndex = 0;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;

 private:
  bool Copying() const { return actionId == kCopyPageActionId; }
};

// The steps the drops record.
void RecordMoveToLayer(bool copy, PageRef page, LayerRef layer, int32_t index);
void RecordMoveLayer(bool copy, PageRef page, int32_t index, PageRef source);
void RecordMovePage(bool copy, int32_t index);
// TM_ACTION_PERFORM of the moves: the block's words, then the context.
bool PerformMoveCopyAction(uint32_t actionId, const void* data, uint32_t size, int32_t context);
// TM_ACTION_PLAY of these classes: true with `*result` for one of their ids.
bool ReplayMoveCopyAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result);

}  // namespace lm::sheetdeck
