// The camera information kept with an image: a fixed 376-byte record of
// selected Exif values (host byte order, least significant byte first) and
// ten variable-length parts, and its packed form (the record followed by the
// parts), which is what images carry as their camera data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lm::rasterport {

inline constexpr uint32_t kExifRecordSize = 376;

// The variable-length parts in packing order.
enum ExifPart : uint8_t {
  kExifMakerNote,
  kExifUserComment,
  kExifSubSecTime,
  kExifSubSecTimeOriginal,
  kExifSubSecTimeDigitized,
  kExifSpectralSensitivity,
  kExifIsoSpeedRatings,
  kExifOecf,
  kExifSpatialFrequencyResponse,
  kExifCfaPattern,
  kExifPartCount
};
// Where each part's word pair (offset in the packed form, length) lies.
inline constexpr uint16_t kExifPartFields[kExifPartCount] = {48, 56, 120, 128, 136, 176, 184, 192, 308, 368};

// Offsets of the fixed fields the dialog and the reader name.
namespace exif_field {
inline constexpr uint16_t kExifVersion = 0, kFlashpixVersion = 5, kColorSpace = 10, kComponents = 13,
                          kCompressedBitsPerPixel = 20, kValidWidth = 32, kValidHeight = 40, kRelatedSoundFile = 64,
                          kDateTimeOriginal = 77, kDateTimeDigitized = 97, kExposureTime = 148, kFNumber = 160,
                          kExposureProgram = 170, kShutterSpeed = 200, kAperture = 212, kBrightness = 224,
                          kExposureBias = 236, kMaxAperture = 248, kSubjectDistance = 260, kMeteringMode = 270,
                          kLightSource = 274, kFlash = 278, kFocalLength = 284, kFlashEnergy = 296, kFocalPlaneX = 316,
                          kFocalPlaneY = 328, kFocalPlaneUnit = 338, kSubjectLocation = 342, kExposureIndex = 348,
                          kSensingMethod = 358, kFileSource = 361, kSceneType = 363;
inline constexpr uint16_t kSoundFileSize = 13, kDateTimeSize = 20;
}  // namespace exif_field

struct ExifRecord {
  // The fixed part; a part's offset word is 0 here and its length word
  // follows its data.
  std::array<uint8_t, kExifRecordSize> fixed{};
  std::array<std::vector<uint8_t>, kExifPartCount> parts;

  void SetPart(ExifPart part, std::vector<uint8_t> bytes);
  const std::vector<uint8_t>& Part(ExifPart part) const { return parts[part]; }
  uint16_t U16(uint16_t offset) const;
  uint32_t U32(uint16_t offset) const;
  int32_t S32(uint16_t offset) const { return int32_t(U32(offset)); }
  void PutU16(uint16_t offset, uint16_t value);
  void PutU32(uint16_t offset, uint32_t value);
  bool operator==(const ExifRecord&) const = default;
};

// 376 plus the lengths of the present parts.
uint32_t PackedExifSize(const ExifRecord& record);
std::vector<uint8_t> PackExifRecord(const ExifRecord& record);
// False, with the record left empty, when the block is shorter than the
// record or a part lies outside it.
bool UnpackExifRecord(const uint8_t* block, size_t size, ExifRecord* record);

// The holder of one packed block.
class ExifBlock {
 public:
  void Pack(const ExifRecord& record) { packed_ = PackExifRecord(record); }
  bool Unpack(ExifRecord* record) const { return UnpackExifRecord(packed_.data(), packed_.size(), record); }
  // A copy of `bytes` (nothing changes for an empty one).
  void SetFromBlock(const uint8_t* bytes, size_t size);
  uint32_t PackedSize(const ExifRecord* record) const {
    return record != nullptr ? PackedExifSize(*record) : uint32_t(packed_.size());
  }
  const std::vector<uint8_t>& bytes() const { return packed_; }
  void Free() { packed_.clear(); }

 private:
  std::vector<uint8_t> packed_;
};

// How the reader stores one Exif tag.
enum class ExifValueKind : uint8_t {
  kBytes,        // count bytes into a fixed field of `width` bytes
  kShorts,       // count 16-bit values into a fixed field of `width` bytes
  kShortOrLong,  // SHORT or LONG into 32 bits; any other type fails
  kRational,     // the first RATIONAL
  kSignedRational,
  kPart,        // count bytes into a part
  kShortsPart,  // count 16-bit values into a part
};
inline constexpr uint16_t kNoPresenceByte = 0xFFFF;
struct ExifField {
  uint16_t tag;
  ExifValueKind kind;
  uint16_t offset;    // of the field, or the part's index
  uint16_t width;     // of a fixed field in bytes
  uint16_t presence;  // offset of the presence byte; kNoPresenceByte: the field itself tells
};
// The field of an Exif tag, or null for a tag the record does not keep.
const ExifField* FindExifField(uint16_t tag);

}  // namespace lm::rasterport
