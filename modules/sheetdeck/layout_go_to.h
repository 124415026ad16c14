// The Layout menu's Go To: a page-level item, the master page included,
// made current from its number in a small dialog; recorded and replayed
// with or without the dialog.
#pragma once

#include <cstdint>

#include "layout_actions.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr int16_t kGoToDialogId = 5050;
inline constexpr uint32_t kGoToItemActionId = 26373;

// `target` counts the page-level items from 1 with the master page first.
// Beyond the items, or the current page: nothing, 0. One undo step.
int32_t GoToItem(int32_t target);
// Nonzero on OK, with `*target` the chosen item.
uint8_t RunGoToDialog(int32_t* target);
void GoToCommand();

class GoToItemAction : public LayoutStep {
 public:
  GoToItemAction();
  explicit GoToItemAction(int32_t target);
  int32_t targetIndex = 1;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

bool ReplayGoToAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result);

}  // namespace lm::sheetdeck
