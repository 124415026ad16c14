// Byte swapping of gradient ink data. The whole record is checked against
// its size before the first byte moves, so a crafted stop count cannot make
// the swap write past the block.
#include "ink_swap.h"

#include "sdk/gradient_records.h"
#include "sdk/procs/byte_order_types.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::gradient {
namespace {

constexpr SwapTemplateEntry kHeader[] = {{kSwapLong, 9, 0}, {kSwapLong, 11, 0}, {kSwapEndAlt, 0, 0}};
constexpr SwapTemplateEntry kStop[] = {
    {kSwapLong, 1, 0}, {kSwapNested, 1, kHostTemplateColor}, {kSwapBytes, 30, 0}, {kSwapEndAlt, 0, 0}};
constexpr SwapTemplateEntry kOldHeader[] = {{kSwapLong, 13, 0}, {kSwapShort, 1, 0}, {kSwapEndAlt, 0, 0}};
constexpr SwapTemplateEntry kOldStop[] = {{kSwapLong, 1, 0}, {kSwapNested, 1, kHostTemplateColor}, {kSwapEndAlt, 0, 0}};
constexpr SwapTemplateEntry kOldPoints[] = {{kSwapLong, 4, 0}, {kSwapEndAlt, 0, 0}};

// The word at `offset` as it reads once swapped.
int64_t SwappedWord(const uint8_t* data, size_t offset) {
  uint32_t word = LoadLE32(data + offset);
  Host().SwapLong(&word);
  return int32_t(word);
}

int32_t Swap(uint8_t* data, const SwapTemplateEntry* entries, uint32_t size) {
  return Host().SwapRecordByTemplate(data, data, entries, size) == kSwapOk ? 0 : kResultRefused;
}

int32_t SwapCurrent(uint8_t* data, size_t size) {
  if (size < kGradientHeaderSize) return kResultRefused;
  const int64_t n = SwappedWord(data, 32);
  if (n < 0 || GradientInkSize(uint64_t(n)) > size) return kResultRefused;
  int32_t status = Swap(data, kHeader, kGradientSwappedHeaderBytes);
  for (int64_t i = 0; i < n && status == 0; ++i) {
    status = Swap(data + GradientInkSize(uint64_t(i)), kStop, kGradientStopSize);
  }
  return status;
}

int32_t SwapOld(uint8_t* data, size_t size) {
  if (size < kOldGradientHeaderSize) return kResultRefused;
  const int64_t n = SwappedWord(data, 0);
  if (n < 0 || OldGradientInkSize(uint64_t(n)) > size) return kResultRefused;
  int32_t status = Swap(data, kOldHeader, kOldGradientHeaderSize);
  for (int64_t i = 0; i < n && status == 0; ++i) {
    status = Swap(data + OldGradientInkSize(uint64_t(i)), kOldStop, kOldGradientStopSize);
  }
  if (status == 0 && size == OldGradientInkFullSize(uint64_t(n))) {
    status = Swap(data + OldGradientInkSize(uint64_t(n)), kOldPoints, 16);
  }
  return status;
}

}  // namespace

int32_t SwapGradientInkData(void* data, size_t size) {
  // An ink's data is raw bytes of its stored layout, whose size comes with it.
  auto* bytes = static_cast<uint8_t*>(data);
  if (bytes == nullptr || size < 4) return kResultRefused;
  return SwappedWord(bytes, 0) == kGradientInkVersion ? SwapCurrent(bytes, size) : SwapOld(bytes, size);
}

}  // namespace lm::gradient
