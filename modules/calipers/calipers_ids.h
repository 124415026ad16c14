// The module's string ids, shared slots and preference blocks.
#pragma once

#include <cstdint>

namespace lm::calipers {

enum StringId : int32_t {
  kStrCentimetreSuffix = 1019,
  kStrUndoSettings = 1020,
  kStrRedoSettings = 1021,
  kStrObjectLocked = 1022,
  kStrStandardAnsi = 2100,
  kStrStandardIso = 2103,
  kStrStandardJis = 2104,
  kStrKindName = 2106,
  kStrClickFirstPoint = 20151,
  kStrAnchor = 20161,
};

// Shared slots of 'DIMN' in each document: 1 the click state, 2 the tool state.
enum SlotNumber : int32_t {
  kSlotToolHooks = 0,
  kSlotClickState = 1,
  kSlotToolState = 2,
  kSlotTracking = 3,
};

// The user standards preference block ('DIMN', 1).
inline constexpr int32_t kStandardsBlockId = 1;

// Memory flags of the module's blocks (zero-filled, kept with the tool).
inline constexpr uint32_t kBlockFlags = 66;

}  // namespace lm::calipers
