// The slice record: the 190 bytes of private data of every slice object, in
// the byte order of the machine that wrote them (the mark at offset 4 says
// which), with its check, its byte-order conversion and its defaults.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "sdk/byte_order.h"
#include "sdk/procs/byte_order_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::webcutter {

inline constexpr uint32_t kSliceRecordSize = 190;
inline constexpr uint8_t kSliceRecordKind = 3;
inline constexpr uint8_t kSliceRecordVersion = 1;
inline constexpr uint8_t kNoCheckByte = 0xAA;
inline constexpr uint32_t kByteOrderMark = 0x4F4B4159;  // 'OKAY'
inline constexpr uint32_t kForeignByteOrderMark = 0x59414B4F;

// Field offsets.
enum SliceField : size_t {
  kFieldReserved0 = 0,
  kFieldRecordSize = 1,
  kFieldVersion = 2,
  kFieldRecordKind = 3,
  kFieldByteOrderMark = 4,
  kFieldSliceNumber = 8,
  kFieldReserved12 = 12,
  kFieldSettingMode = 16,
  kFieldImageFormat = 17,
  kFieldJpegQuality = 18,
  kFieldOptimizedOptions = 19,
  kFieldAntiAliasing = 23,
  kFieldSelected = 24,
  kFieldVisiblePieces = 25,
  kFieldSliceName = 29,
  kFieldAltText = 61,
  kFieldImageTitle = 125,
  kFieldCheckByte = 189,
};
inline constexpr size_t kSliceNameSize = 32;
inline constexpr size_t kAltTextSize = 64;
inline constexpr size_t kImageTitleSize = 64;

inline constexpr ByteOrder kNativeOrder =
    std::endian::native == std::endian::little ? ByteOrder::Little : ByteOrder::Big;

// The stored bytes; the 32-bit fields are read and written in native order
// (a foreign record is converted first).
struct SliceRecord {
  uint8_t bytes[kSliceRecordSize];

  uint32_t U32(size_t at) const { return LoadUnsigned<uint32_t>(bytes + at, kNativeOrder); }
  void SetU32(size_t at, uint32_t value) { StoreUnsigned<uint32_t>(bytes + at, value, kNativeOrder); }
  uint32_t sliceNumber() const { return U32(kFieldSliceNumber); }
  void setSliceNumber(uint32_t n) { SetU32(kFieldSliceNumber, n); }
  int32_t visiblePieces() const { return int32_t(U32(kFieldVisiblePieces)); }
  void setVisiblePieces(int32_t n) { SetU32(kFieldVisiblePieces, uint32_t(n)); }
  const char* sliceName() const { return reinterpret_cast<const char*>(bytes + kFieldSliceName); }
  void SetSliceName(const char* name);
};
static_assert(sizeof(SliceRecord) == kSliceRecordSize);

// The conversion template handed to SwapRecordByTemplate.
extern const SwapTemplateEntry kSliceRecordTemplate[];

// The bytes the template covers: 190 when sound, -1 when it holds an entry
// of an unknown type.
int32_t SliceTemplateSize(const SwapTemplateEntry* entries);

// The 8-bit check sum of bytes 5 to 188.
uint8_t SliceCheckSum(const uint8_t* bytes);

enum class RecordOrder { kInvalid, kNative, kForeign };
// The byte order of a sound record (size, check byte and mark), else
// kInvalid. The kind and version are the callers' concern.
RecordOrder CheckSliceRecord(const uint8_t* bytes);

// Converts a foreign record in place; a real check byte is set anew over the
// converted bytes so that the record still passes its check.
void SwapSliceRecord(SliceRecord& record);

// A new record with the preferences' image options; its number is 0.
SliceRecord DefaultSliceRecord();

// The object's record, or null. Without validation any 190 bytes are
// answered; with it only a sound record of kind 3 and version 1, converted
// to native order when it was foreign. An object whose data is not 190 bytes
// is answered a repaired copy the module keeps: its stored data stays as it
// was read, and changes through the pointer live in memory only.
SliceRecord* GetSliceRecord(ObjectRef object, bool validate);

// TM_OBJECT_SWAP_BLOCK: converts a sound, foreign record of kind 3 and
// version 1 in place; 1 when it did.
int32_t SwapSliceBlock(void* block, uint32_t size);

// The object's data is exactly one record; `record` replaces it (used for
// changes, inside the caller's undo bracket). 0 when done.
int32_t StoreSliceRecord(ObjectRef object, const SliceRecord& record);

}  // namespace lm::webcutter
