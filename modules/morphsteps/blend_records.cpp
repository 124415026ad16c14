#include "blend_records.h"

#include "sdk/byte_order.h"
#include "sdk/procs/byte_order_types.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {

std::optional<BlendRecord> ReadBlendRecord(std::span<const std::byte> bytes) {
  if (bytes.size() != kBlendRecordSize) return std::nullopt;
  ByteReader in(bytes.data(), bytes.size());
  BlendRecord record;
  record.keyA = in.I32();
  record.keyB = in.I32();
  record.path = in.I32();
  record.colourMode = in.I16();
  record.wheelDirection = in.U8();
  record.reserved = in.U8();
  record.colourEasing = in.I16();
  record.positionEasing = in.I16();
  record.pathStart = in.I16();
  record.pathEnd = in.I16();
  record.flags = in.U32();
  return record;
}

void WriteBlendRecord(const BlendRecord& record, std::span<std::byte, kBlendRecordSize> out) {
  ByteWriter bytes;
  bytes.I32(record.keyA).I32(record.keyB).I32(record.path);
  bytes.I16(record.colourMode).U8(record.wheelDirection).U8(record.reserved);
  bytes.I16(record.colourEasing).I16(record.positionEasing).I16(record.pathStart).I16(record.pathEnd);
  bytes.U32(record.flags);
  std::memcpy(out.data(), bytes.bytes().data(), kBlendRecordSize);
}

void SwapBlendRecord(void* record, uint32_t size) {
  if (record == nullptr) return;
  // keyA, keyB, path; colourMode; wheelDirection; reserved; the four
  // 16-bit words; flags.
  static constexpr SwapTemplateEntry kTemplate[] = {
      {kSwapLong, 3, 0},  {kSwapShort, 1, 0}, {kSwapByteAlt, 1, 0}, {kSwapByteAlt, 1, 0},
      {kSwapShort, 4, 0}, {kSwapLong, 1, 0},  {kSwapEndAlt, 0, 0},
  };
  Host().SwapRecordByTemplate(record, record, kTemplate, size);
}

void SetBlendDefaults(BlendCommand& command, int16_t toolId) {
  BlendGroupInfo& info = command.groupInfo;
  info.entries = static_cast<BlendGroupEntry*>(Host().AllocMemBlock(4 * sizeof(BlendGroupEntry), 66));
  info.capacity = info.entries != nullptr ? 4 : 0;
  info.entryCount = 0;
  command.canStartBlend = 0;
  command.toolId = toolId;
  BlendSettings& settings = command.settings;
  settings.paletteWords[0] = -1;
  settings.colourMode = kColourNormal;
  settings.wheelDirection = 0;
  settings.colourEasing = 1;
  settings.positionEasing = 1;
  settings.shapeCount = 12;
  settings.startPercent = 0;
  settings.endPercent = 100;
  settings.flags = kBlendFlagDynamic;
}

}  // namespace lm::morphsteps
