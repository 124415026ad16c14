// The Wand: a click selects the pixels whose colour is close to the clicked
// one, the 4-connected area around the click or every such pixel of the
// image, combined with the selection in the four modes; one undo step,
// recorded and replayed.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/image_records.h"
#include "sdk/paint_records.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "selection_building.h"

namespace lm::brushwork {

inline constexpr int32_t kWandPipl = 16180;
inline constexpr uint32_t kWandAction = 26802;
inline constexpr uint32_t kWandSettingsVersion = 0x100;

// The Wand's stored settings (key 16180, version 0x100, 6 bytes).
struct WandSettings {
  uint16_t tolerance;  // 0..255
  uint8_t antiAlias;   // 0 or 1
  uint8_t unused;
  uint16_t selectThroughout;  // 0 or 1
};
static_assert(sizeof(WandSettings) == 6);
inline constexpr WandSettings kDefaultWandSettings{32, 1, 0, 0};

WandSettings WandSettingsOf(const std::vector<uint8_t>& settings);
void StoreWandSettings(std::vector<uint8_t>& settings, const WandSettings& wand);

// One click or replay.
struct WandRequest {
  SelectionTarget target;
  int32_t row, column;
  bool antiAlias;
  int16_t tolerance;
  int16_t mode;
  bool selectThroughout;
};

// Builds the click's mask and installs it; on success *item is its undo item.
int32_t WandSelect(const WandRequest& request, PaintUndoItem** item);

struct PaintToolInstance;
int32_t WandToolCallback(PaletteTool* tool, PaintToolInstance& instance, uint32_t code, void* data);
// The options dialog 5390; 1.
int32_t RunWandOptions(PaintToolInstance& instance);
// TM_ACTION_PLAY with kWandAction.
int32_t ReplayWandAction(ActionDescriptor* descriptor);

}  // namespace lm::brushwork
