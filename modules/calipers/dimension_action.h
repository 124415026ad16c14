// A finished linear dimension as a recorded action step of the module, and
// its replay: the descriptor holds the object's frame and its whole
// DimensionRecord, field by field under numeric keys.
#pragma once

#include <cstdint>

#include "sdk/dimension_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/action_service.h"

namespace lm::calipers {

inline constexpr uint32_t kActionRecordedDimension = 26311;
inline constexpr uint32_t kActionQuietDimension = 26312;
// The replay context in which a descriptor that cannot be read whole still
// makes a dimension from what was read.
inline constexpr int32_t kReplayContextLenient = 3;

int32_t BuildDimensionDescriptor(const FixedRect& frame, const DimensionRecord& record, ActionDescriptor** out);
// No reader gives 0 and reads nothing; -1 for a descriptor whose first item
// is not the stamp, that holds a key outside the record's or lacks one.
int32_t ReadDimensionDescriptor(ActionDescriptor* descriptor, FixedRect& frame, DimensionRecord& record);

// Records the step and names the object as its object; nothing without a
// descriptor.
void RecordDimensionAction(ObjectRef object, const FixedRect& frame, const DimensionRecord& record);
// Records the finished object, or each dimension member of its group.
void RecordFinishedDimension(ObjectRef object);

// Makes the recorded dimension again, selected and named as the action's
// object; 0 when made.
int32_t PlayDimensionAction(ActionDescriptor* descriptor, int32_t context);

}  // namespace lm::calipers
