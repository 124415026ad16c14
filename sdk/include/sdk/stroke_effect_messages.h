// Messages the host sends to the owner of a stroke effect (a stroke whose
// type is the owner's tool code) about the effect's record, beside the
// drawing (TM_STROKE_EFFECT_DRAW), the byte swap (TM_SWAP_EFFECT_DATA) and
// the width query (TM_EFFECT_RECORD_QUERY).
#pragma once

#include <cstdint>

#include "sdk/fixed.h"
#include "sdk/gradient_records.h"
#include "sdk/host_types.h"
#include "sdk/message_record.h"
#include "sdk/messages.h"

namespace lm {

// A record of an older layout brought up (or, for kOldDocumentFormat, down)
// one step: the same record as the fill conversions, with request 2 for a
// stroke effect. `converted` is a new block the caller owns, or null.
inline constexpr uint32_t TM_EFFECT_RECORD_UPGRADE = TM_CONVERT_FILL_DATA;
inline constexpr uint32_t TM_EFFECT_RECORD_DOWNGRADE = TM_EXPORT_OLD_FILL_DATA;
inline constexpr uint32_t kEffectConversionRequest = 2;

// Whether the effect paints anything transparent: messageData the record,
// messageData2 its size. The answer is 1 when it does, 100 when it is opaque.
inline constexpr uint32_t TM_EFFECT_TRANSPARENCY_QUERY = 265;

// A copy of the record scaled by the mean of the two scales.
inline constexpr uint32_t TM_EFFECT_RECORD_DUPLICATE = 0x2D000002;
struct EffectRecordDuplicate {
  const void* source;  // a host block
  MemBlock copy;       // out: a new block, left as it was on failure
  Fixed scaleH;
  Fixed scaleV;
  int16_t status;  // out: 0, or the memory error
  int16_t pad;
};

// TM_ACTION_WRITE_PARAMS: the host keeps a stroke effect in a descriptor item
// of its own (ActionService::PutStroke) and asks the effect's owner to write
// its record through `writer`; TM_ACTION_READ_PARAMS: the owner reads it back
// from the reader the host gives (ActionService::ReadStroke).
struct ActionWriter;
struct ActionReader;
struct ActionWriteParamsRecord {
  ActionWriter* writer;
  int32_t unused;
  const void* record;  // the effect's record
  int32_t unused2;
  int32_t status;  // out
};
struct ActionReadParamsRecord {
  ActionReader* reader;
  uint32_t* ownerCode;  // out: the effect's owner code
  MemBlock* block;      // out: a new record block, the caller's to free
  uint32_t* size;       // out
  int32_t status;       // out
};
template <>
struct MessageRecord<TM_ACTION_WRITE_PARAMS> {
  using type = ActionWriteParamsRecord;
};
template <>
struct MessageRecord<TM_ACTION_READ_PARAMS> {
  using type = ActionReadParamsRecord;
};

}  // namespace lm
