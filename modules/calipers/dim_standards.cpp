#include "dim_standards.h"

#include <cstring>

#include "calipers_ids.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::calipers {
namespace {

constexpr int32_t kSlotSize = int32_t(sizeof(DimStandard));
constexpr int32_t kHeaderSize = 4;
constexpr int32_t kStrStandardsReset = 1023;

constexpr int32_t BlockSizeFor(uint32_t count) { return kHeaderSize + kSlotSize * int32_t(count + 1); }

PrefBlock FindStandardsBlock() { return Host().FindPrefBlock(kDimensionOwner, kStandardsBlockId, kAnyPrefBlockSize); }

uint8_t* BlockBytes(PrefBlock block) { return static_cast<uint8_t*>(Host().GetPrefBlockData(block)); }

// The count of a block whose size agrees with it; -1 otherwise.
int32_t CheckedCount(PrefBlock block) {
  if (block == 0) return -1;
  const int32_t size = Host().GetPrefBlockSize(block);
  const uint8_t* bytes = BlockBytes(block);
  if (bytes == nullptr || size < BlockSizeFor(0)) return -1;
  uint32_t count = 0;
  std::memcpy(&count, bytes, sizeof count);
  if (count > uint32_t(INT32_MAX / kSlotSize) || BlockSizeFor(count) != size) return -1;
  return int32_t(count);
}

void WriteCount(PrefBlock block, uint32_t count) { std::memcpy(BlockBytes(block), &count, sizeof count); }

DimStandard* Slot(PrefBlock block, uint32_t index) {
  return reinterpret_cast<DimStandard*>(BlockBytes(block) + kHeaderSize + kSlotSize * index);
}

bool MakeFreshBlock(PrefBlock block) {
  if (Host().SetPrefBlockSize(block, BlockSizeFor(0)) == 0) return false;
  WriteCount(block, 0);
  *Slot(block, 0) = MakeDimStandard();
  return true;
}

struct StandardValues {
  double witnessExtension, witnessGap, textGap, leadCharacterLength, outsideLineLength, centerGap, centerExtension,
      centerLength;
  uint16_t units;
};
constexpr StandardValues kAnsi = {0.125, 0.0625, 0.0625, 0.125, 0.25, 0.0625, 0.125, 0.25, 1};
constexpr StandardValues kMetric = {0.3, 0.2, 0.1, 0.3, 0.6, 0.2, 0.3, 0.6, 3};

}  // namespace

void BuiltInStandard(DimStandard& standard, int32_t stringId) {
  const bool metric = stringId > kStrStandardAnsi && stringId <= kStrStandardJis;
  const StandardValues& v = metric ? kMetric : kAnsi;
  standard.toleranceSpaceScale = IntToFixed(100);
  standard.toleranceSizeScale = IntToFixed(100);
  standard.witnessExtension = DoubleToFixed(v.witnessExtension);
  standard.witnessGap = DoubleToFixed(v.witnessGap);
  standard.textGap = DoubleToFixed(v.textGap);
  standard.leadCharacterLength = DoubleToFixed(v.leadCharacterLength);
  standard.outsideLineLength = DoubleToFixed(v.outsideLineLength);
  standard.centerGap = DoubleToFixed(v.centerGap);
  standard.centerExtension = DoubleToFixed(v.centerExtension);
  standard.centerLength = DoubleToFixed(v.centerLength);
  standard.units = v.units;
  std::memset(standard.name, 0, sizeof standard.name);
  const char* name = ToolString().FromResource(metric ? stringId : kStrStandardAnsi).Text();
  std::strncpy(standard.name, name, sizeof standard.name - 1);
}

uint32_t CreateStandardsBlock() {
  PrefBlock block = FindStandardsBlock();
  if (block == 0) {
    block = Host().NewPrefBlock(kDimensionOwner, kStandardsBlockId);
    if (block == 0 || !MakeFreshBlock(block)) return 0;
    return 0;
  }
  const int32_t count = CheckedCount(block);
  if (count >= 0) return uint32_t(count);
  // A block whose count and size disagree cannot be trusted slot by slot.
  MakeFreshBlock(block);
  Host().ShowAlert(ToolString().FromResource(kStrStandardsReset), ToolString().FromResource(10004), ToolString(""),
                   ToolString(""));
  return 0;
}

DimStandard* GetUserStandards() {
  const PrefBlock block = FindStandardsBlock();
  return CheckedCount(block) >= 0 ? Slot(block, 0) : nullptr;
}

int32_t UserStandardCount() { return CheckedCount(FindStandardsBlock()); }

bool ReadUserStandardCount(DimToolData& data) {
  const int32_t count = UserStandardCount();
  if (count < 0) return false;
  data.userStandardCount = uint32_t(count);
  return true;
}

bool ReplaceUserStandard(int32_t position, const DimStandard& standard) {
  const PrefBlock block = FindStandardsBlock();
  const int32_t count = CheckedCount(block);
  if (count < 0 || position < 6 || position > count + 5) return false;
  *Slot(block, uint32_t(position - 6)) = standard;
  return true;
}

bool AppendUserStandard(uint32_t newCount, const DimStandard& standard) {
  const PrefBlock block = FindStandardsBlock();
  const int32_t count = CheckedCount(block);
  if (count < 0 || newCount != uint32_t(count) + 1) return false;
  if (Host().SetPrefBlockSize(block, BlockSizeFor(newCount)) == 0) return false;
  WriteCount(block, newCount);
  *Slot(block, newCount - 1) = standard;
  return true;
}

bool RemoveUserStandard(uint32_t newCount, uint32_t k) {
  const PrefBlock block = FindStandardsBlock();
  const int32_t count = CheckedCount(block);
  if (count < 1 || newCount != uint32_t(count) - 1 || k < 1 || k > newCount + 1) return false;
  // Shrinking keeps slots 0 .. newCount, all the move reads.
  if (Host().SetPrefBlockSize(block, BlockSizeFor(newCount)) == 0) return false;
  if (k <= newCount) Host().MoveBytes(Slot(block, k), Slot(block, k - 1), uint32_t(kSlotSize) * (newCount + 1 - k));
  WriteCount(block, newCount);
  return true;
}

std::vector<DimStandard> ReadUserStandards() {
  const PrefBlock block = FindStandardsBlock();
  const int32_t count = CheckedCount(block);
  std::vector<DimStandard> standards;
  for (int32_t i = 0; i < count; ++i) {
    standards.push_back(*Slot(block, uint32_t(i)));
    // A stored name that runs to the end of its field ends at its last byte.
    char(&name)[20] = standards.back().name;
    if (std::memchr(name, 0, sizeof name) == nullptr) name[sizeof name - 1] = '\0';
  }
  return standards;
}

bool WriteUserStandards(const std::vector<DimStandard>& standards) {
  const PrefBlock block = FindStandardsBlock();
  const int32_t count = CheckedCount(block);
  if (count < 0) return false;
  const DimStandard spare = *Slot(block, uint32_t(count));
  const auto newCount = uint32_t(standards.size());
  if (Host().SetPrefBlockSize(block, BlockSizeFor(newCount)) == 0) return false;
  WriteCount(block, newCount);
  for (uint32_t i = 0; i < newCount; ++i) *Slot(block, i) = standards[i];
  *Slot(block, newCount) = spare;
  return true;
}

void SelectStandardByPosition(DimStandard& standard, int16_t position) {
  if (position >= 1 && position <= 5) {
    BuiltInStandard(standard, 2099 + position);
    return;
  }
  const PrefBlock block = FindStandardsBlock();
  const int32_t count = CheckedCount(block);
  if (position >= 7 && position - 6 <= count) standard = *Slot(block, uint32_t(position - 7));
}

}  // namespace lm::calipers
