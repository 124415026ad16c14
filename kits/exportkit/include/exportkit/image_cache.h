// The framework's raster image: a pixel map handed over by the host's image
// drawing, converted to RGB when needed, written as a JPEG or GIF file through
// the raster module's Image IO suite, and matched against the images already
// written in the export so that every distinct picture becomes one file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exportkit/errors.h"
#include "sdk/draw_port.h"
#include "sdk/procs/files_types.h"
#include "sdk/suites/image_io.h"

namespace lm::exportkit {

// The raster module's image suite (sdk/suites/image_io.h) is acquired as
// suite index 2. An image is handed to it as an image document made from
// its pixels, the source the suite writes.
inline constexpr int32_t kImageFormatJpeg = static_cast<int32_t>(kWebImageJpeg);
inline constexpr int32_t kImageFormatGif = static_cast<int32_t>(kWebImageGif);
inline constexpr int32_t kImageOptionsTag = static_cast<int32_t>(kWebImageOptionsTag);
inline constexpr int32_t kImageSettingWords = 29;

// The CRC-32 of ISO/IEC 3309 over `data` and then `second` (when given),
// without the final inversion; 0xFFFFFFFF for null data.
uint32_t Crc32Update(const void* data, size_t length, const void* second, size_t secondLength);
void MakeCrc32Table();

// Channel count of a host image mode; 1 for unknown modes.
int32_t ImageModeChannels(int32_t mode);

// What the image cache keeps of an image it has written: enough to recognise
// its twin and hand over the file the writer made for it.
struct CachedImage {
  uint32_t checksum;
  int32_t encoded;
  int32_t width;
  int32_t height;
  int32_t identity[4];  // mode, row bytes, pixel step, plane step as handed over
  int32_t source;
  int32_t mode;
  uint32_t byteSize;
  uint32_t ownerTag;
  uint32_t ownerData;
};
static_assert(sizeof(CachedImage) == 52);

class LmImage {
 public:
  LmImage() = default;
  virtual ~LmImage();
  LmImage(const LmImage&) = delete;
  LmImage& operator=(const LmImage&) = delete;

  virtual int32_t IsEncodedData() const { return 0; }
  virtual const uint8_t* LockPixels();
  virtual void UnlockPixels();
  virtual void FreePixels() { own_.Free(); }
  // The own pixel block (a copy of the external pixels when there is none),
  // owned by the caller from then on (HandleFree).
  virtual void* DetachPixels();
  virtual const uint8_t* PixelPointer() const { return descriptor_.baseAddr; }

  // 1 when the image has pixels (it is then matched against the cache).
  int32_t InitFromRecord(const PixelMapRecord& descriptor, int32_t x, int32_t y, int16_t drawMode,
                         const uint8_t* colorTable, const PixelMapRecord* second);
  // Only 3 (RGB) and 4 (CMYK) are targets.
  int32_t ConvertMode(int32_t target);
  int32_t FitsIn256Colors();
  int32_t ExportFormat1(FileSpec file, const int32_t* settings);
  int32_t ExportFormat2(FileSpec file, const int32_t* settings);
  int32_t ExportToFile(FileSpec file, int32_t* options);
  int32_t EncodeToMemory(const int32_t* settings);
  // The image as the bytes of a file of `format` (kImageFormatJpeg or
  // kImageFormatGif), for a writer that stores the file itself. 1 ok.
  int32_t EncodeFile(int32_t format, const int32_t* settings, std::vector<uint8_t>* bytes);
  int32_t WriteRawData(FileSpec file);

  // 1 when a twin was found; its byte size and owner words are taken over.
  int32_t AddToCache();
  // Called after the image's file was written.
  void CacheImage();
  static int32_t SameImage(const CachedImage& a, const CachedImage& b);
  CachedImage Identity() const;
  void SetOwner(uint32_t tag);
  void SetOwnerData(uint32_t data);
  // The place as 16.16 values top, left, bottom, right.
  void BoundsFixed(int32_t out[4]) const;

  const PixelMapRecord& descriptor() const { return descriptor_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint32_t byteSize() const { return byteSize_; }
  uint32_t checksum() const { return checksum_; }
  uint32_t ownerTag() const { return ownerTag_; }
  uint32_t ownerData() const { return ownerData_; }
  int32_t cacheIndex() const { return cacheIndex_; }
  int32_t encoded() const { return encoded_; }
  int32_t interleaved() const { return interleaved_; }
  int32_t x() const { return x_; }
  int32_t y() const { return y_; }

 protected:
  // Leaves the cache when the image is to become something its twin is not.
  bool KeepsCachedFile(int32_t mode);
  // The suite's status: the image written to `file`, or into *memory when given.
  int32_t ExportWithSuite(FileSpec file, lm::MemBlock* memory, WebImageOptions& options, uint32_t* length);
  int32_t ExpandToRgb();

  PixelMapRecord descriptor_{};
  PixelMapRecord second_{};
  const uint8_t* colorTable_ = nullptr;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int16_t drawMode_ = 1;
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint32_t byteSize_ = 0;
  uint32_t ownerTag_ = 0;
  uint32_t ownerData_ = 0;
  uint32_t checksum_ = 0;
  int32_t interleaved_ = 0;
  int32_t encoded_ = 0;
  MemBlock own_;
  int32_t cacheIndex_ = -1;
  int32_t identity_[4] = {};
};

// A drawing object that stores an encoded image file (an animated GIF
// object): its bytes are written as they are.
class ObjectImage : public LmImage {
 public:
  static constexpr int kRecordWords = 26;
  int32_t IsEncodedData() const override { return 1; }
  const uint8_t* LockPixels() override { return data_; }
  void UnlockPixels() override {}
  void FreePixels() override { data_ = nullptr; }
  const uint8_t* PixelPointer() const override { return data_; }
  // `bounds` top, left, bottom, right in whole units.
  int32_t InitFromHost(const int32_t* record, const uint8_t* data, const int32_t bounds[4]);

 private:
  const uint8_t* data_ = nullptr;
  int32_t record_[kRecordWords] = {};
};

// The record of the image's twin, or null.
const CachedImage* GetCachedImage(const LmImage& image);
int32_t IsCachedImage(const LmImage& image);
uint32_t CachedImageCount();
void FreeImageCache();

// Colour kinds of a colour model code: 1 RGB, 2 CMYK, 3 written as RGB, 4 grey.
int16_t ColorSpaceToMode(uint32_t modelCode);

}  // namespace lm::exportkit
