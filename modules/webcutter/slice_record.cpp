#include "slice_record.h"

#include <cstring>
#include <map>
#include <vector>

#include "sdk/sdk.h"
#include "sdk/services/object_service.h"
#include "shell/module_globals.h"
#include "slicer_prefs.h"

namespace lm::webcutter {
namespace {

constexpr int16_t kEnd = kSwapEnd;

// Copies of records whose stored data has another size, by object, with the
// stored bytes they were made from.
struct RepairedRecord {
  std::vector<uint8_t> stored;
  SliceRecord record;
};
std::map<ObjectRef, RepairedRecord> gRepaired;

SliceRecord Repaired(const std::vector<uint8_t>& stored) {
  SliceRecord record{};
  if (!stored.empty()) std::memcpy(record.bytes, stored.data(), std::min<size_t>(stored.size(), kSliceRecordSize));
  record.bytes[kFieldReserved0] = 0;
  record.bytes[kFieldRecordSize] = kSliceRecordSize;
  record.bytes[kFieldCheckByte] = kNoCheckByte;
  return record;
}

SliceRecord* RepairedRecordOf(ObjectRef object, uint32_t size) {
  std::vector<uint8_t> stored(size);
  if (size > 0 && Services().object->ReadObjectData(object, stored.data(), size) != 0) return nullptr;
  RepairedRecord& kept = gRepaired[object];
  if (kept.stored != stored || kept.record.bytes[kFieldRecordSize] != kSliceRecordSize) {
    kept.stored = stored;
    kept.record = Repaired(stored);
  }
  return &kept.record;
}

}  // namespace

// Four bytes, three longs (mark, number, reserved), three bytes (mode,
// format, quality), the options word, two bytes (anti-aliasing, selected),
// the piece count, the three texts and the check byte.
const SwapTemplateEntry kSliceRecordTemplate[] = {
    {kSwapByte, 1, 0},   {kSwapByte, 1, 0},   {kSwapByte, 1, 0}, {kSwapByte, 1, 0}, {kSwapLong, 1, 0},
    {kSwapLong, 1, 0},   {kSwapLong, 1, 0},   {kSwapByte, 1, 0}, {kSwapByte, 1, 0}, {kSwapByte, 1, 0},
    {kSwapLong, 1, 0},   {kSwapByte, 1, 0},   {kSwapByte, 1, 0}, {kSwapLong, 1, 0}, {kSwapBytes, 32, 0},
    {kSwapBytes, 64, 0}, {kSwapBytes, 64, 0}, {kSwapByte, 1, 0}, {kEnd, 1, 0},
};

void SliceRecord::SetSliceName(const char* name) {
  CopyFixedText(reinterpret_cast<char*>(bytes + kFieldSliceName), kSliceNameSize, name);
}

int32_t SliceTemplateSize(const SwapTemplateEntry* entries) {
  int32_t sum = 0;
  for (const SwapTemplateEntry* e = entries; e->type != kSwapEnd; ++e) {
    switch (e->type) {
      case 0:
      case 12: sum += e->count; break;
      case 1:
      case 9: sum += 2 * e->count; break;
      case 2:
      case 3:
      case 10:
      case 11: sum += 4 * e->count; break;
      case 4: sum += 8 * e->count; break;
      default: return -1;
    }
  }
  return sum;
}

uint8_t SliceCheckSum(const uint8_t* bytes) {
  uint8_t s = 0;
  for (size_t i = 5; i < kFieldCheckByte; ++i) {
    if (bytes[i] != 0) s = uint8_t(s << 1);
    s ^= bytes[i];
  }
  return s;
}

RecordOrder CheckSliceRecord(const uint8_t* bytes) {
  if (bytes[kFieldReserved0] != 0 || bytes[kFieldRecordSize] != kSliceRecordSize) return RecordOrder::kInvalid;
  const uint8_t check = bytes[kFieldCheckByte];
  if (check != kNoCheckByte && check != SliceCheckSum(bytes)) return RecordOrder::kInvalid;
  const uint32_t mark = LoadUnsigned<uint32_t>(bytes + kFieldByteOrderMark, kNativeOrder);
  if (mark == kByteOrderMark || mark == 0) return RecordOrder::kNative;
  if (mark == kForeignByteOrderMark) return RecordOrder::kForeign;
  return RecordOrder::kInvalid;
}

void SwapSliceRecord(SliceRecord& record) {
  Host().SwapRecordByTemplate(record.bytes, record.bytes, kSliceRecordTemplate, kSliceRecordSize);
  if (record.bytes[kFieldCheckByte] != kNoCheckByte) record.bytes[kFieldCheckByte] = SliceCheckSum(record.bytes);
}

SliceRecord DefaultSliceRecord() {
  SliceRecord record{};
  record.bytes[kFieldRecordSize] = kSliceRecordSize;
  record.bytes[kFieldVersion] = kSliceRecordVersion;
  record.bytes[kFieldRecordKind] = kSliceRecordKind;
  record.SetU32(kFieldByteOrderMark, kByteOrderMark);
  record.bytes[kFieldSettingMode] = 1;
  const SlicerPrefs prefs = LoadSlicerPrefs();
  record.bytes[kFieldImageFormat] = prefs.imageFormat;
  record.bytes[kFieldJpegQuality] = prefs.jpegQuality;
  record.bytes[kFieldAntiAliasing] = prefs.antiAliasing;
  record.bytes[kFieldCheckByte] = kNoCheckByte;
  return record;
}

SliceRecord* GetSliceRecord(ObjectRef object, bool validate) {
  ObjectService& objects = *Services().object;
  const uint32_t size = objects.GetObjectDataSize(object);
  SliceRecord* record = nullptr;
  if (size == kSliceRecordSize) {
    gRepaired.erase(object);
    record = static_cast<SliceRecord*>(objects.GetObjectDataPtr(object));
  } else if (objects.GetObjectDataPtr(object) != nullptr || size == 0) {
    record = RepairedRecordOf(object, size);
  }
  if (record == nullptr || !validate) return record;
  if (record->bytes[kFieldRecordKind] != kSliceRecordKind) return nullptr;
  const RecordOrder order = CheckSliceRecord(record->bytes);
  if (order == RecordOrder::kInvalid || record->bytes[kFieldVersion] != kSliceRecordVersion) return nullptr;
  if (order == RecordOrder::kForeign) {
    const bool stored = size == kSliceRecordSize;
    if (stored) Host().LockObject(object);
    SwapSliceRecord(*record);
    if (stored) Host().UnlockObject(object);
  }
  return record;
}

int32_t SwapSliceBlock(void* block, uint32_t size) {
  if (block == nullptr || size != kSliceRecordSize) return 0;
  auto& record = *static_cast<SliceRecord*>(block);
  if (record.bytes[kFieldRecordKind] != kSliceRecordKind || record.bytes[kFieldVersion] != kSliceRecordVersion)
    return 0;
  if (CheckSliceRecord(record.bytes) != RecordOrder::kForeign) return 0;
  SwapSliceRecord(record);
  return 1;
}

int32_t StoreSliceRecord(ObjectRef object, const SliceRecord& record) {
  ObjectService& objects = *Services().object;
  if (objects.GetObjectDataSize(object) == kSliceRecordSize) {
    if (void* data = objects.GetObjectDataPtr(object)) {
      std::memcpy(data, record.bytes, kSliceRecordSize);
      return 0;
    }
  }
  gRepaired.erase(object);
  return objects.ReplaceObjectData(object, record.bytes, kSliceRecordSize);
}

}  // namespace lm::webcutter
