// The module's own TIFF reader: the header, the chain of image file
// directories from a base offset (a TIFF may sit inside a larger file), the
// tags the import uses, the Photoshop alpha-channel names and display
// records, and the Exif sub-directory. Every read is checked against the
// source's size first, so no offset or count of a damaged file reads outside
// it or allocates more than it holds.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coders/exif_record.h"

namespace lm::rasterport {

inline constexpr int32_t kTiffBad = -1;
inline constexpr int32_t kTiffNoRoom = -108;
// A layout, compression or sample size the decoders do not read (the file
// may well be sound).
inline constexpr int32_t kTiffUnsupported = -2;

// Bytes to read from, by position.
class TiffSource {
 public:
  virtual ~TiffSource() = default;
  virtual uint64_t Size() const = 0;
  // 0 when all `count` bytes at `position` were read, else an error; a
  // range outside the source is refused before anything is read.
  int32_t Read(uint64_t position, void* buffer, uint32_t count) {
    const uint64_t size = Size();
    if (position > size || count > size - position) return -1;
    return count == 0 ? 0 : ReadBytes(position, buffer, count);
  }

 protected:
  virtual int32_t ReadBytes(uint64_t position, void* buffer, uint32_t count) = 0;
};

class MemoryTiffSource final : public TiffSource {
 public:
  MemoryTiffSource(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  uint64_t Size() const override { return size_; }

 protected:
  int32_t ReadBytes(uint64_t position, void* buffer, uint32_t count) override;

 private:
  const uint8_t* bytes_;
  size_t size_;
};

// The reader's option bits.
inline constexpr uint32_t kTiffSkipMainChannels = 2;
inline constexpr uint32_t kTiffIntoExistingImage = 4;
inline constexpr uint32_t kTiffOptionEight = 8;

// One display record of the Photoshop resources: colour space, four
// components, opacity 0..100, kind (0 selected areas, 1 masked areas).
struct TiffDisplayInfo {
  uint16_t colorSpace = 0;
  std::array<uint16_t, 4> components{};
  uint16_t opacity = 0;
  uint8_t kind = 0;
};

struct TiffDirectory {
  TiffDirectory() = default;
  TiffDirectory(uint64_t base, uint32_t offset, uint16_t byteOrder)
      : base(base), offset(offset), byteOrder(byteOrder) {}
  ~TiffDirectory();  // destroys the rest of the chain, one directory at a time
  TiffDirectory(const TiffDirectory&) = delete;
  TiffDirectory& operator=(const TiffDirectory&) = delete;

  // Reads the entry count and every entry; the first error ends it.
  int32_t ReadEntries(TiffSource& source);
  uint16_t BitsPerSample() const { return bitsPerSample; }
  uint16_t Compression() const { return compression; }
  uint32_t ImageWidth() const { return imageWidth; }
  uint32_t ImageLength() const { return imageLength; }
  const ExifRecord* Exif() const { return exif.get(); }
  void SetFlags(uint32_t bits) { options |= bits; }
  bool HasFlags(uint32_t bits) const { return (options & bits) == bits; }
  // Nothing to read when only the extra samples are wanted and there are none.
  bool NothingToRead() const;

  uint32_t options = 0;
  std::unique_ptr<TiffDirectory> next;
  uint16_t entryCount = 0;
  uint64_t base = 0;
  uint32_t offset = 0;
  uint16_t byteOrder = 1;
  uint16_t photometric = 0, compression = 0, resolutionUnit = 0;
  uint32_t imageLength = 0, imageWidth = 0, rowsPerStrip = 0;
  uint64_t offsetsPosition = 0, byteCountsPosition = 0;  // in the source
  uint32_t offsetSize = 0, byteCountSize = 0;
  uint32_t offsetCount = 0, byteCountCount = 0;  // values stored at those positions
  uint16_t samplesPerPixel = 1, bitsPerSample = 0;
  uint32_t colorMapOffset = 0, colorMapCount = 0;
  float xResolution = 0, yResolution = 0;
  uint16_t predictor = 1;
  uint32_t tileWidth = 0, tileLength = 0;
  uint16_t inkSet = 1, fillOrder = 1, orientation = 1, planarConfiguration = 1;
  std::array<uint16_t, 2> dotRange{};
  std::array<uint16_t, 8> inkDotRanges{};
  bool hasAlphaNames = false, hasDisplayInfo = false;
  std::vector<uint8_t> alphaNames;
  std::vector<TiffDisplayInfo> displayInfo;
  std::unique_ptr<ExifRecord> exif;

 private:
  int32_t ParseEntry(TiffSource& source, uint64_t entry);
  bool inExif_ = false;
  int32_t ReadPhotoshop(TiffSource& source, uint32_t at, uint32_t count);
  int32_t ReadExifDirectory(TiffSource& source, uint32_t at);
  int32_t ReadExifValue(TiffSource& source, const struct ExifField& field, uint16_t type, uint32_t count,
                        uint64_t valueField);
};

class TiffReader {
 public:
  // Bits the import sets before reading the extra samples.
  static constexpr uint32_t kImportOptions = 14;

  void SetFlags(uint32_t bits) { options_ |= bits; }
  void ClearFlags(uint32_t bits) { options_ &= ~bits; }
  bool HasFlags(uint32_t bits) const { return (options_ & bits) == bits; }
  uint32_t options() const { return options_; }

  // Walks to directory `index` (from 1) of the TIFF at `base`, reads its
  // entries and appends it to the chain (also when the entries failed, with
  // what was read). An index of 0 or past the last directory reads nothing
  // and answers 0.
  int32_t ReadDirectory(TiffSource& source, uint16_t index, uint64_t base);
  // The same walk for a directory of the caller's own (the pixel read):
  // *found is null when there is no such directory.
  int32_t ReadOwnDirectory(TiffSource& source, uint16_t index, uint64_t base, std::unique_ptr<TiffDirectory>* found);
  // The n-th directory of the chain from 1, or null.
  TiffDirectory* Directory(uint32_t n) const;

  void SetFirstDirectory(std::unique_ptr<TiffDirectory> directory) { first_ = std::move(directory); }
  TiffDirectory* firstDirectory() const { return first_.get(); }

 private:
  // The offset and byte order of directory `index`; *offset 0 when none.
  static int32_t WalkTo(TiffSource& source, uint16_t index, uint64_t base, uint32_t* offset, uint16_t* order);
  std::unique_ptr<TiffDirectory> first_;
  uint32_t options_ = 0;
};

// The pixels of one directory, one byte a sample and pixel after pixel
// (samplesPerPixel a pixel), or for a bitmap 1-bit rows (1 = black, rows of
// ceil(width / 8) bytes).
struct TiffPixels {
  int16_t mode = 0;  // 0 bitmap, 1 grey, 2 indexed, 3 RGB, 4 CMYK
  uint32_t width = 0, height = 0;
  uint16_t samplesPerPixel = 1;
  uint16_t firstExtraSample = 0;  // samples from here on become channels; none for a bitmap
  uint64_t rowBytes = 0;
  std::vector<uint8_t> data;
  std::vector<uint8_t> colorTable;                             // 768 bytes for an indexed image
  int32_t horizontalResolution = 72, verticalResolution = 72;  // whole pixels an inch
};

// Largest sides and sample count the reader decodes.
inline constexpr uint32_t kTiffMostSide = 30000;
inline constexpr uint64_t kTiffMostSamples = uint64_t(1) << 29;

// Decodes the directory's strips or tiles. On failure *reason names what is
// wrong (an unsupported layout or a damaged strip).
int32_t DecodeTiffPixels(TiffSource& source, const TiffDirectory& directory, TiffPixels* pixels, std::string* reason);

// The name of extra sample n (from 1): the Photoshop name that `*walk`
// reaches in `names` (at most 63 characters; the walk moves past the whole
// string), or "Alpha #n" when the names are absent or used up.
std::string TiffAlphaName(const TiffDirectory& directory, uint32_t n, size_t* walk);

// How extra sample n (from 1) shows as a channel: the display record n - 1
// when the file has one (opacity 0..100 made 0..255, truncated), else masked
// areas in black at 127.
struct TiffChannelLook {
  uint8_t showsMaskedAreas = 1;
  uint8_t red = 0, green = 0, blue = 0;
  uint8_t opacity = 127;
};
TiffChannelLook TiffOverlay(const TiffDirectory& directory, uint32_t n);

}  // namespace lm::rasterport
