#include "neon_messages.h"

#include <algorithm>
#include <cstring>

#include "neon_record.h"
#include "sdk/gradient_records.h"
#include "sdk/sdk.h"
#include "sdk/stroke_effect_messages.h"
#include "sdk/text_tool_messages.h"
#include "shell/module_globals.h"

namespace lm::neon {
namespace {

// The size of a block the host handed over: its block size.
uint32_t BlockBytes(const void* block) { return block != nullptr ? Host().GetBlockSize(const_cast<void*>(block)) : 0; }

}  // namespace

void UpgradeNeonRecord(FillDataConversionRecord& request) {
  if (request.request != kEffectConversionRequest) return;
  request.converted = nullptr;
  const int32_t layout = RecordLayout(request.source, request.sourceSize);
  int32_t status = 0;
  if (layout == kVersion223) request.converted = ConvertToNeon2015(request.source, request.sourceSize, &status);
  if (layout == 0) {
    NeonRecordOld old;
    std::memcpy(&old, request.source, sizeof old);
    request.converted = UpgradeOldestTo223(old, &status);
  }
}

void DowngradeNeonRecord(FillDataConversionRecord& request) {
  if (request.format != kOldDocumentFormat || request.request != kEffectConversionRequest) return;
  request.converted = nullptr;
  if (RecordLayout(request.source, request.sourceSize) != kVersion223) return;
  NeonRecord223 record;
  std::memcpy(&record, request.source, sizeof record);
  int32_t status = 0;
  request.converted = DowngradeTo68(record, &status);
}

int32_t AnswerTransparency(const void* record, uint32_t size) {
  int32_t status = 0;
  MemBlock current = ConvertToNeon2015(record, size, &status);
  if (current == nullptr) return 100;
  const bool transparent = HasTransparentLayer(current);
  Host().FreeMemBlock(current);
  return transparent ? 1 : 100;
}

void DuplicateNeonRecord(EffectRecordDuplicate& request) {
  const uint32_t size = BlockBytes(request.source);
  if (RecordLayout(request.source, size) != kVersion2015) {
    request.status = -1;
    return;
  }
  const uint32_t copySize = BlockSizeFor(std::max(Header(request.source)->layerCount, 2));
  MemBlock copy = nullptr;
  const int16_t error = Host().NewMemBlock(&copy, copySize);
  if (error != 0 || copy == nullptr) {
    request.status = error != 0 ? error : -108;
    return;
  }
  std::memset(copy, 0, copySize);
  std::memcpy(copy, request.source, std::min(size, copySize));
  // A scale of 0 (none given) leaves the pen as it was.
  if (request.scaleH > 0 && request.scaleV > 0) {
    const Fixed s = Host().FixedDiv(request.scaleH + request.scaleV, 2 << 16);
    NeonHeader& h = *Header(copy);
    h.width = Host().FixedMul(h.width, s);
    h.height = Host().FixedMul(h.height, s);
  }
  request.copy = copy;
  request.status = 0;
}

void AnswerEffectQuery(EffectRecordQuery& query) {
  query.widths[0] = query.widths[1] = 0;
  query.reserved[0] = query.reserved[1] = 0;
  int32_t status = 0;
  MemBlock current = ConvertToNeon2015(query.strokeData, BlockBytes(query.strokeData), &status);
  if (current == nullptr) return;
  const NeonHeader& h = *Header(current);
  query.widths[0] = h.width;
  query.widths[1] = h.height;
  query.reserved[0] = uint32_t(h.nibAngle);
  Host().FreeMemBlock(current);
}

int32_t SwapEffectData(ToolParams& params) {
  return SwapNeonRecord(params.messageData, uint32_t(params.messageData2)) ? 0 : -1;
}

}  // namespace lm::neon
