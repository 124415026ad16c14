// The selection commands of the host's selection menus while a paint
// object's image is edited: Border, Smooth, Expand and Contract (the
// "&Modify" submenu, a radius each), Grow and Similar (by the Wand's
// tolerance). Each is one undo step, recorded and replayed.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"

namespace lm::brushwork {

inline constexpr uint32_t kContractAction = 26804, kBorderAction = 26805, kSmoothAction = 26806, kExpandAction = 26807,
                          kGrowAction = 26808, kSimilarAction = 26809;
// The operations of ModifySelectionMask.
inline constexpr int16_t kModifyContract = 0, kModifyExpand = 1, kModifySmooth = 2, kModifyBorder = 5;
// Grow and Similar.
inline constexpr int16_t kGrowMode = 3, kSimilarMode = 4;
inline constexpr int16_t kMaxReplayedRadius = 64;

// TM_MENU_COMMAND and TM_MENU_ENABLE of the module's selection commands.
void HandleSelectionMenuCommand(MenuHandle item, int32_t command);
void UpdateSelectionMenuItem(MenuHandle item, int32_t command);

// The mask of the edited image's selection changed by radius r (1..64);
// one undo step; 0 or the first failing status, the selection and the
// history then as they were.
int16_t ModifySelectionMask(int16_t r, int16_t mode);
// Grow (kGrowMode) or Similar (kSimilarMode) from the selection's colours.
int16_t GrowOrSimilar(int16_t mode);

// TM_ACTION_PLAY for 26804..26809: the status, or -1 for another id.
int32_t ReplaySelectionCommand(uint32_t actionId, ActionDescriptor* descriptor);

}  // namespace lm::brushwork
