// Gradient fills as action descriptors: the module's own recorded step of a
// gradient applied from the palette, and the fills the host keeps inside
// steps of its own. Both write the same items in one fixed order under two
// key tables; a reader takes nothing it has not read whole and in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/gradient_records.h"
#include "sdk/services/action_service.h"

namespace lm::gradient {

// Stored in recordings.
inline constexpr uint32_t kGradientFillStep = 26315;
// The Vector Gradient tool's drag over the selection, with the items of a
// fill step; replayed, the gradient is laid over the union of the selected
// objects' boxes as the drag laid it.
inline constexpr uint32_t kVectorGradientStep = 26316;
// A transparency as a whole, with the items of a fill step (the target is
// the fill): replayed, it becomes the selected object's transparency, made
// where the object had none.
inline constexpr uint32_t kTransparencyStep = 26317;
inline constexpr uint32_t kDescriptorVersionKey = 25116;
inline constexpr int32_t kDescriptorVersion = 8000010;
inline constexpr uint32_t kTargetPenValue = 25055;
inline constexpr uint32_t kTargetFillValue = 25054;
inline constexpr uint32_t kKindOtherValue = 27917;  // radial .. spiral are 27918 .. 27923

struct DescriptorKeys {
  uint32_t target, name, version, revision, kind, flags, points, stopCount, startLevel, endLevel, reserved, editStart,
      editEnd, colorTable, colorElement, stopPosition, stopColor, stopName;
};
inline constexpr DescriptorKeys kStepKeys{25052, 25053, 27901, 27902, 27903, 27904, 27905, 27906, 27907,
                                          27908, 27909, 27910, 27911, 27912, 27913, 27914, 27915, 27916};
inline constexpr DescriptorKeys kFillParamKeys{25219, 25220, 27924, 27925, 27926, 27927, 27928, 27929, 27930,
                                               27931, 27932, 27933, 27934, 27935, 27936, 27937, 27938, 27939};

// The longest names a descriptor gives back: the gradient's, and a stop's.
inline constexpr int32_t kRecordedNameLength = 29;
inline constexpr int32_t kStopNameLength = 30;

uint32_t StoredKindValue(int32_t kind);
int32_t KindOfStoredValue(uint32_t value);

// Writes the items from the target on (the version item is the caller's);
// the first status other than 0.
int32_t WriteGradientDescriptor(ActionWriter* writer, const DescriptorKeys& keys, int32_t target, const char* name,
                                const GradientInk& ink);

struct ReadGradient {
  int32_t target = 0;  // 1 pen, 0 fill
  std::string name;
  GradientInk ink;
};

// Reads the items from the target on: nothing (and `status` -1 or the
// host's status) when an item is missing, out of order, under another key,
// of another type or out of bounds.
std::optional<ReadGradient> ReadGradientDescriptor(ActionReader* reader, const DescriptorKeys& keys,
                                                   int32_t maxNameLength, int32_t& status);

// TM_ACTION_RECORD_FILL.
void RecordGradientAction(const RecordFillMessage& message);
// While the host records: the step `actionId` of `ink` named `name` for
// `target` (1 the pen, else the fill); a step that cannot be made is
// reported to the action service.
void RecordGradientStep(uint32_t actionId, const GradientInk& ink, const char* name, int32_t target);

// TM_ACTION_PLAY: result 0 when the step's gradient was applied (laid over
// the selection for a Vector Gradient step, made the one selected object's
// transparency for a transparency step), -1 for another step or one
// that cannot be read (nothing applied).
void PlayGradientAction(ActionPlayRecord& record);

// TM_ACTION_WRITE_FILL_PARAMS and TM_ACTION_READ_FILL_PARAMS.
using lm::ReadFillParamsMessage;
using lm::WriteFillParamsMessage;
void WriteFillParams(WriteFillParamsMessage& message);
void ReadFillParams(ReadFillParamsMessage& message);

}  // namespace lm::gradient
