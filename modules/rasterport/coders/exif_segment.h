// The Exif APP1 segment the JPEG export writes in place of JFIF when it keeps
// the source image's camera information: a little-endian TIFF structure with
// one IFD pointing to the Exif IFD, whose entries are the tags present.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lm::rasterport::jpeg {

struct ExifRational {
  uint32_t numerator = 0;
  uint32_t denominator = 1;
};
struct ExifSignedRational {
  int32_t numerator = 0;
  int32_t denominator = 1;
};

// Camera information as the export hands it to the coder. Absent values are
// not written; variable-length values are written when not empty.
struct ExifTags {
  std::optional<ExifRational> exposureTime, fNumber, compressedBitsPerPixel, apertureValue, maxApertureValue,
      subjectDistance, focalLength, flashEnergy, focalPlaneXResolution, focalPlaneYResolution, exposureIndex;
  std::optional<ExifSignedRational> shutterSpeedValue, brightnessValue, exposureBiasValue;
  std::optional<uint16_t> exposureProgram, meteringMode, lightSource, flash, colorSpace, focalPlaneResolutionUnit,
      sensingMethod;
  std::optional<std::array<uint8_t, 4>> exifVersion, componentsConfiguration, flashpixVersion;
  std::optional<std::array<uint16_t, 2>> subjectLocation;
  std::optional<uint8_t> fileSource, sceneType;
  // Present when the first character is not 0; written with all their bytes.
  std::array<char, 20> dateTimeOriginal{};
  std::array<char, 20> dateTimeDigitized{};
  std::array<char, 13> relatedSoundFile{};
  std::vector<uint16_t> isoSpeedRatings;
  std::vector<uint8_t> spectralSensitivity, oecf, makerNote, userComment, subsecTime, subsecTimeOriginal,
      subsecTimeDigitized, spatialFrequencyResponse, cfaPattern;
};

struct ExifEntry {
  uint16_t tag = 0;
  uint16_t type = 0;  // 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 7 UNDEFINED, 10 SRATIONAL
  uint32_t count = 0;
  std::vector<uint8_t> value;  // little-endian bytes; at most 4 go inline
};

// A segment's length field counts itself, so the segment has at most 65535
// bytes after its marker.
inline constexpr uint32_t kMaxSegmentLength = 65535;

struct ExifSegment {
  std::vector<uint8_t> bytes;         // marker included
  std::vector<uint16_t> droppedTags;  // left out so that the segment fits
};

// The entries in ascending tag order. PixelXDimension and PixelYDimension are
// always the exported image's size.
std::vector<ExifEntry> ExifEntries(const ExifTags& tags, uint16_t width, uint16_t height);

// Builds the whole segment. When it would be longer than a segment can be,
// the maker note is dropped first, then further variable-length values,
// largest first, until it fits.
ExifSegment BuildExifSegment(const ExifTags& tags, uint16_t width, uint16_t height);

}  // namespace lm::rasterport::jpeg
