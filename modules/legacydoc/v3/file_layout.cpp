// The file header, the templates and the extended reals.
#include "v3/file_layout.h"

#include <cmath>

#include "sdk/byte_order.h"

namespace lm::legacydoc {
namespace {

using E = SwapTemplateEntry;
constexpr int16_t L = kSwapLong, F = kSwapFixed, S = kSwapShort, B = kSwapByteAlt, R = kSwapBytes;
constexpr E kEnd = {kSwapEnd, 0, 0};

// One page setup: a rectangle, four 16.16 values, 20 bytes.
#define PAGE_SETUP \
  {S, 4, 0}, {F, 4, 0}, { R, 20, 0 }
// One drawing-scale group of the record.
#define SCALE_GROUP \
  {S, 4, 0}, {F, 1, 0}, {S, 1, 0}, {F, 2, 0}, {S, 1, 0}, {R, 2, 0}, { L, 1, 0 }

constexpr E kDocumentRecord[] = {
    {L, 1, 0},   {F, 1, 0},   {R, 10, 0},  {S, 2, 0},   {B, 4, 0},   {R, 1, 0},   {B, 2, 0},  {R, 1, 0},  {S, 1, 0},
    {S, 10, 0},  {S, 1, 0},   {L, 4, 0},   {S, 8, 0},   {R, 10, 0},  {S, 11, 0},  {R, 10, 0}, {R, 2, 0},  {S, 6, 0},
    {S, 36, 0},  {S, 2, 0},   {R, 64, 0},  {R, 640, 0}, {S, 2, 0},   {F, 5, 0},   {S, 3, 0},  {R, 2, 0},  {S, 2, 0},
    {R, 2, 0},   {S, 2, 0},   {S, 6, 0},   {L, 1, 0},   {S, 1, 0},   {R, 4, 0},   {S, 3, 0},  {S, 3, 0},  {R, 20, 0},
    {S, 1, 0},   {R, 2, 0},   {S, 7, 0},   {L, 1, 0},   {S, 2, 0},   {L, 3, 0},   {S, 1, 0},  {R, 2, 0},  {S, 7, 0},
    {L, 1, 0},   {S, 2, 0},   {L, 3, 0},   {S, 4, 0},   {S, 4, 0},   {S, 4, 0},   {S, 4, 0},  PAGE_SETUP, {S, 4, 0},
    SCALE_GROUP, SCALE_GROUP, SCALE_GROUP, SCALE_GROUP, SCALE_GROUP, SCALE_GROUP, {S, 2, 0},  PAGE_SETUP, PAGE_SETUP,
    PAGE_SETUP,  PAGE_SETUP,  PAGE_SETUP,  PAGE_SETUP,  {R, 20, 0},  {R, 40, 0},  {L, 20, 0}, {L, 32, 0}, {L, 32, 0},
    {S, 4, 0},   {L, 2, 0},   {S, 5, 0},   {F, 4, 0},   {S, 8, 0},   {L, 1, 0},   {S, 3, 0},  {S, 5, 0},  kEnd};
constexpr E kObjectRecord[] = {{S, 4, 0}, {R, 8, 0}, {S, 1, 0}, {L, 2, 0}, {S, 10, 0},
                               {S, 6, 0}, {S, 2, 0}, {S, 4, 0}, {L, 4, 0}, kEnd};
constexpr E kLayerRecord[] = {{L, 1, 0}, {S, 1, 0}, {R, 4, 0}, {S, 3, 0}, {S, 3, 0}, {R, 20, 0}, kEnd};
constexpr E kDashRecord[] = {{S, 1, 0}, {F, 14, 0}, {R, 2, 0}, kEnd};
constexpr E kColorEntry[] = {{S, 1, 0}, {S, 3, 0}, {S, 4, 0}, {R, 30, 0}, kEnd};
constexpr E kArrowheadRecord[] = {{S, 4, 0}, {F, 1, 0}, {S, 1, 0}, {F, 2, 0}, {S, 1, 0},
                                  {R, 2, 0}, {L, 1, 0}, {S, 1, 0}, {S, 1, 0}, kEnd};
constexpr E kColorPair[] = {{L, 2, 0}, kEnd};

#undef PAGE_SETUP
#undef SCALE_GROUP

constexpr int32_t kMaxMacTable = 2803600;
constexpr int32_t kMaxWinTable = 2817962;

}  // namespace

FileHeader ParseFileHeader(const uint8_t* bytes) {
  FileHeader header;
  header.windows = bytes[52] == 1;
  const ByteOrder order = header.windows ? ByteOrder::Little : ByteOrder::Big;
  auto word = [&](size_t at) { return int32_t(LoadUnsigned<uint32_t>(bytes + at, order)); };
  header.objectTableSize = word(0);
  header.objectDataSize = word(4);
  header.layerSectionSize = word(8);
  header.scaleSectionSize = word(12);
  for (int i = 0; i < 9; ++i) header.extraBlockSize[i] = word(16 + 4 * i);
  if (header.windows) {
    header.version = bytes[53];
    header.compression = bytes[54];
  } else {
    header.version = int16_t(LoadBE16(bytes + 52));
    header.compression = int16_t(LoadBE16(bytes + 54));
  }
  return header;
}

HeaderCheck CheckFileHeader(const FileHeader& h) {
  const int32_t maxTable = h.windows ? kMaxWinTable : kMaxMacTable;
  const int32_t maxScales = h.windows ? 26000 : 13000;
  bool sizes = h.objectTableSize >= 86 && h.objectTableSize <= maxTable && h.objectDataSize >= 0 &&
               h.layerSectionSize >= 0 && h.layerSectionSize <= 1344000 && h.scaleSectionSize >= 0 &&
               h.scaleSectionSize <= maxScales;
  for (int32_t size : h.extraBlockSize) sizes = sizes && size >= 0;
  const int16_t maxCompression = h.windows ? 1 : 2;
  if (!sizes || h.compression < 0 || h.compression > maxCompression) return HeaderCheck::kNotRecognised;
  const int16_t first = h.windows ? 105 : 103;
  const int16_t last = h.windows ? 107 : 105;
  if (h.version >= first && h.version <= last) return HeaderCheck::kAccepted;
  const int16_t lastOld = h.windows ? 104 : 102;
  if (h.version >= 100 && h.version <= lastOld) return HeaderCheck::kTooOld;
  return HeaderCheck::kNotRecognised;
}

const SwapTemplateEntry* DocumentRecordTemplate() { return kDocumentRecord; }
const SwapTemplateEntry* ObjectRecordTemplate() { return kObjectRecord; }
const SwapTemplateEntry* LayerRecordTemplate() { return kLayerRecord; }
const SwapTemplateEntry* DashRecordTemplate() { return kDashRecord; }
const SwapTemplateEntry* ColorEntryTemplate() { return kColorEntry; }
const SwapTemplateEntry* ArrowheadRecordTemplate() { return kArrowheadRecord; }
const SwapTemplateEntry* ColorPairTemplate() { return kColorPair; }

double DecodeExtendedReal(const uint8_t* b) {
  const bool negative = (b[9] & 0x80) != 0;
  const int exponent = (b[9] & 0x7F) << 8 | b[8];
  const int integer = b[7] >> 7;
  const double fraction = double((b[7] & 0x7F) << 8 | b[6]) / 32768.0;
  const double value = std::ldexp(integer + fraction, exponent - 16383);
  return negative ? -value : value;
}

}  // namespace lm::legacydoc
