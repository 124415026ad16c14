// The fixed layout of version 3 documents: the 56-byte file header, its
// byte orders and accepted versions, the conversion templates of the
// Macintosh records, and the 80-bit extended reals of the document record.
#pragma once

#include <cstdint>

#include "sdk/procs/byte_order_types.h"

namespace lm::legacydoc {

inline constexpr uint32_t kFileHeaderSize = 56;
inline constexpr uint32_t kDocumentRecordSize = 2100;
inline constexpr uint32_t kObjectRecordSize = 86;
inline constexpr uint32_t kLayerRecordSize = 42;
inline constexpr uint32_t kSegmentEntrySize = 16;
inline constexpr uint32_t kTagEntrySize = 64;
inline constexpr uint32_t kBlockSizeTableSize = 128;
inline constexpr uint32_t kColorTableSize = 1536;
inline constexpr uint32_t kClusterSizeTableSize = 40;
// The cluster block of the file's fonts: 132-byte entries, two 16-bit
// values, then the length-prefixed name.
inline constexpr int32_t kFontListBlock = 5;
inline constexpr uint32_t kFontEntrySize = 132;
// The Windows object table: 762 records in every 64 KB segment.
inline constexpr uint32_t kRecordsPerSegment = 762;
inline constexpr uint32_t kTableSegmentSize = 65536;

struct FileHeader {
  int32_t objectTableSize = 0;
  int32_t objectDataSize = 0;
  int32_t layerSectionSize = 0;
  int32_t scaleSectionSize = 0;
  int32_t extraBlockSize[9] = {};
  bool windows = false;
  int16_t version = 0;
  int16_t compression = 0;  // Macintosh 0, 1 or 2; Windows 0 or 1
};

enum class HeaderCheck { kAccepted, kTooOld, kNotRecognised };

// Field by field from the stored bytes: big-endian unless byte 52 is 1.
FileHeader ParseFileHeader(const uint8_t* bytes);
HeaderCheck CheckFileHeader(const FileHeader& header);

// Conversion templates of the Macintosh records, rebuilt from their layouts.
const SwapTemplateEntry* DocumentRecordTemplate();
const SwapTemplateEntry* ObjectRecordTemplate();
const SwapTemplateEntry* LayerRecordTemplate();
const SwapTemplateEntry* DashRecordTemplate();
const SwapTemplateEntry* ColorEntryTemplate();
const SwapTemplateEntry* ArrowheadRecordTemplate();
const SwapTemplateEntry* ColorPairTemplate();

// The value of ten little-endian bytes of an 80-bit extended real, from the
// top 16 bits of its mantissa.
double DecodeExtendedReal(const uint8_t* bytes);

}  // namespace lm::legacydoc
