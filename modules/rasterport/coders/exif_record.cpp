#include "coders/exif_record.h"

#include <algorithm>
#include <cstring>

#include "sdk/byte_order.h"

namespace lm::rasterport {
namespace {

using K = ExifValueKind;
using namespace exif_field;

constexpr ExifField kFields[] = {
    {33434, K::kRational, kExposureTime, 8, 156},
    {33437, K::kRational, kFNumber, 8, 168},
    {34850, K::kShorts, kExposureProgram, 2, 172},
    {34852, K::kPart, kExifSpectralSensitivity, 0, kNoPresenceByte},
    {34855, K::kShortsPart, kExifIsoSpeedRatings, 0, kNoPresenceByte},
    {34856, K::kPart, kExifOecf, 0, kNoPresenceByte},
    {36864, K::kBytes, kExifVersion, 4, 4},
    {36867, K::kBytes, kDateTimeOriginal, kDateTimeSize, kNoPresenceByte},
    {36868, K::kBytes, kDateTimeDigitized, kDateTimeSize, kNoPresenceByte},
    {37121, K::kBytes, kComponents, 4, 17},
    {37122, K::kRational, kCompressedBitsPerPixel, 8, 28},
    {37377, K::kSignedRational, kShutterSpeed, 8, 208},
    {37378, K::kRational, kAperture, 8, 220},
    {37379, K::kSignedRational, kBrightness, 8, 232},
    {37380, K::kSignedRational, kExposureBias, 8, 244},
    {37381, K::kRational, kMaxAperture, 8, 256},
    {37382, K::kRational, kSubjectDistance, 8, 268},
    {37383, K::kShorts, kMeteringMode, 2, 272},
    {37384, K::kShorts, kLightSource, 2, 276},
    {37385, K::kShorts, kFlash, 2, 280},
    {37386, K::kRational, kFocalLength, 8, 292},
    {37500, K::kPart, kExifMakerNote, 0, kNoPresenceByte},
    {37510, K::kPart, kExifUserComment, 0, kNoPresenceByte},
    {37520, K::kPart, kExifSubSecTime, 0, kNoPresenceByte},
    {37521, K::kPart, kExifSubSecTimeOriginal, 0, kNoPresenceByte},
    {37522, K::kPart, kExifSubSecTimeDigitized, 0, kNoPresenceByte},
    {40960, K::kBytes, kFlashpixVersion, 4, 9},
    {40961, K::kShorts, kColorSpace, 2, 12},
    {40962, K::kShortOrLong, kValidWidth, 4, 36},
    {40963, K::kShortOrLong, kValidHeight, 4, 44},
    {40964, K::kBytes, kRelatedSoundFile, kSoundFileSize, kNoPresenceByte},
    {41483, K::kRational, kFlashEnergy, 8, 304},
    {41484, K::kPart, kExifSpatialFrequencyResponse, 0, kNoPresenceByte},
    {41486, K::kRational, kFocalPlaneX, 8, 324},
    {41487, K::kRational, kFocalPlaneY, 8, 336},
    {41488, K::kShorts, kFocalPlaneUnit, 2, 340},
    {41492, K::kShorts, kSubjectLocation, 4, 346},
    {41493, K::kRational, kExposureIndex, 8, 356},
    {41495, K::kShorts, kSensingMethod, 2, 360},
    {41728, K::kBytes, kFileSource, 1, 362},
    {41729, K::kBytes, kSceneType, 1, 364},
    {41730, K::kPart, kExifCfaPattern, 0, kNoPresenceByte},
};

}  // namespace

void ExifRecord::SetPart(ExifPart part, std::vector<uint8_t> bytes) {
  PutU32(kExifPartFields[part], 0);
  PutU32(uint16_t(kExifPartFields[part] + 4), uint32_t(bytes.size()));
  parts[part] = std::move(bytes);
}

uint16_t ExifRecord::U16(uint16_t offset) const { return LoadLE16(fixed.data() + offset); }
uint32_t ExifRecord::U32(uint16_t offset) const { return LoadLE32(fixed.data() + offset); }
void ExifRecord::PutU16(uint16_t offset, uint16_t value) { StoreLE16(fixed.data() + offset, value); }
void ExifRecord::PutU32(uint16_t offset, uint32_t value) { StoreLE32(fixed.data() + offset, value); }

uint32_t PackedExifSize(const ExifRecord& record) {
  uint64_t size = kExifRecordSize;
  for (const std::vector<uint8_t>& part : record.parts) size += part.size();
  return uint32_t(size);
}

std::vector<uint8_t> PackExifRecord(const ExifRecord& record) {
  std::vector<uint8_t> packed(record.fixed.begin(), record.fixed.end());
  packed.reserve(PackedExifSize(record));
  for (uint8_t p = 0; p < kExifPartCount; ++p) {
    const std::vector<uint8_t>& part = record.parts[p];
    const uint32_t at = part.empty() ? 0 : uint32_t(packed.size());
    StoreLE32(packed.data() + kExifPartFields[p], at);
    StoreLE32(packed.data() + kExifPartFields[p] + 4, uint32_t(part.size()));
    packed.insert(packed.end(), part.begin(), part.end());
  }
  return packed;
}

bool UnpackExifRecord(const uint8_t* block, size_t size, ExifRecord* record) {
  *record = ExifRecord{};
  if (block == nullptr || size < kExifRecordSize) return false;
  ExifRecord made;
  std::memcpy(made.fixed.data(), block, kExifRecordSize);
  for (uint8_t p = 0; p < kExifPartCount; ++p) {
    const uint32_t at = made.U32(kExifPartFields[p]), length = made.U32(uint16_t(kExifPartFields[p] + 4));
    made.PutU32(kExifPartFields[p], 0);
    if (length == 0) continue;
    if (at < kExifRecordSize || at > size || length > size - at) return false;
    made.parts[p].assign(block + at, block + at + length);
  }
  *record = std::move(made);
  return true;
}

void ExifBlock::SetFromBlock(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size == 0) return;
  packed_.assign(bytes, bytes + size);
}

const ExifField* FindExifField(uint16_t tag) {
  const auto* found = std::lower_bound(std::begin(kFields), std::end(kFields), tag,
                                       [](const ExifField& f, uint16_t t) { return f.tag < t; });
  return found != std::end(kFields) && found->tag == tag ? found : nullptr;
}

}  // namespace lm::rasterport
