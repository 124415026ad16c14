// The neon settings as action descriptors: the recorded step (action 26314,
// keys 27801-27814) and the parameter messages (keys 27815-27828).
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/stroke_effect_messages.h"

namespace lm {
struct ActionDescriptor;
struct ActionReader;
struct ActionWriter;
struct ActionPlayRecord;
}  // namespace lm

namespace lm::neon {

inline constexpr uint32_t kNeonActionId = 26314;
inline constexpr uint32_t kStandardKey = 25116;
inline constexpr int32_t kStandardValue = 8000010;
inline constexpr uint32_t kFirstRecordKey = 27801;
inline constexpr uint32_t kFirstParamKey = 27815;

// Items 1-11, then colour, name and position of each layer.
int32_t WriteNeonItems(ActionWriter* writer, uint32_t firstKey, const void* record);
// Reads the items in that order into a new block (*out), each with the next
// key; -1 for another key. The block is freed on any error.
int32_t ReadNeonItems(ActionReader* reader, uint32_t firstKey, MemBlock* out);

void RecordNeonAction(const void* record);
// The recorded step applied to the selection (or made the default stroke).
int32_t ApplyNeonToSelection(ActionDescriptor* descriptor);
int32_t PlayNeonAction(ActionPlayRecord& record);

// TM_ACTION_WRITE_PARAMS and TM_ACTION_READ_PARAMS.
using NeonWriteParams = ActionWriteParamsRecord;
using NeonReadParams = ActionReadParamsRecord;
void WriteNeonParams(NeonWriteParams& params);
void ReadNeonParams(NeonReadParams& params);

}  // namespace lm::neon
