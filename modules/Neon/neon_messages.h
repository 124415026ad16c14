// The host's questions about a neon record: conversions, transparency,
// duplication and the pen sizes.
#pragma once

#include <cstdint>

namespace lm {
struct FillDataConversionRecord;
struct EffectRecordDuplicate;
struct EffectRecordQuery;
struct ToolParams;
}  // namespace lm

namespace lm::neon {

void UpgradeNeonRecord(FillDataConversionRecord& request);
void DowngradeNeonRecord(FillDataConversionRecord& request);
// 1 when a layer is transparent, else 100.
int32_t AnswerTransparency(const void* record, uint32_t size);
void DuplicateNeonRecord(EffectRecordDuplicate& request);
void AnswerEffectQuery(EffectRecordQuery& query);
// TM_SWAP_EFFECT_DATA: the record and its size; -1 when it is not whole.
int32_t SwapEffectData(ToolParams& params);

}  // namespace lm::neon
