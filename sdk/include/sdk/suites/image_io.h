// The raster module's JPEG and GIF writer as other modules reach it through
// the suite broker: "QZX LM Image IO Suite", version 1, owner 'gear'.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"

namespace lm {

inline constexpr const char* kImageInOutSuiteName = "QZX LM Image IO Suite";
inline constexpr int32_t kImageInOutSuiteVersion = 1;

// Kinds of web image settings and the tag every options record carries.
inline constexpr uint32_t kWebImageJpeg = 1;
inline constexpr uint32_t kWebImageGif = 2;
inline constexpr uint32_t kWebImageOptionsTag = 0x05191999;

// The options of one export: 31 words filled by the caller and written back
// with the settings the export used. Words by index:
struct WebImageOptions {
  uint32_t words[31];
};
static_assert(sizeof(WebImageOptions) == 124);

// Words of a JPEG record.
inline constexpr uint32_t kWebWordKind = 0;
inline constexpr uint32_t kWebWordTag = 1;
inline constexpr uint32_t kWebWordQuality = 4;  // percent
inline constexpr uint32_t kWebWordSmoothing = 5;
inline constexpr uint32_t kWebWordProgressive = 6;
inline constexpr uint32_t kWebWordDownsampling = 7;
inline constexpr uint32_t kWebWordJpegOptimized = 8;
inline constexpr uint32_t kWebWordIncludeExif = 9;  // read, never written back
inline constexpr uint32_t kWebWordName = 10;        // 16 words: NUL-terminated, read only
inline constexpr uint32_t kWebWordExtra1 = 26;      // extra words 1 to 5: 26 ... 30
// Words of a GIF record.
inline constexpr uint32_t kWebWordGifOptimized = 4;
inline constexpr uint32_t kWebWordMaxColours = 5;
inline constexpr uint32_t kWebWordPalette = 6;
inline constexpr uint32_t kWebWordDither = 7;
inline constexpr uint32_t kWebWordDitherAmount = 8;  // percent
inline constexpr uint32_t kWebWordInterlaced = 9;
inline constexpr uint32_t kWebWordTransparency = 26;  // written back, not read
// GIF extra words 2 to 5: 27 ... 30.
inline constexpr size_t kWebNameBytes = 64;

// Flags of ExportImage.
enum ImageIoFlags : uint32_t {
  kImageIoWriteFile = 1,
  kImageIoWriteMemory = 2,
  kImageIoPreviewDialog = 4,
  kImageIoSourceIsPixelMap = 8,
  kImageIoPlaneOrder = 16,  // with 8: handed inverted to the image making
  kImageIoShowProgress = 32,
  kImageIoEncoder64 = 64,
};
// ExportImage's answer when the user cancelled the preview (or a file dialog).
inline constexpr int32_t kImageIoCancelled = -128;

// The source of ExportImage with kImageIoSourceIsPixelMap: an image of
// `channels` colour planes (3: red, green, blue) whose pixel (r, c) of plane
// p lies at pixels + r x rowStep + c x columnStep + p x planeStep, rows from
// the top. The suite copies the pixels; the block stays the caller's.
struct PlanarImageRecord {
  int32_t reserved[3];
  int32_t height;
  int32_t width;
  int32_t channels;
  int32_t rowStep;
  int32_t columnStep;
  int32_t planeStep;
  uint8_t* pixels;
  int32_t reservedEnd[4];
};
static_assert(sizeof(PlanarImageRecord) == (sizeof(void*) == 4 ? 56 : 64));

// The record of interleaved RGB pixels, `width` by `height`, three bytes a
// pixel and rows without padding.
inline PlanarImageRecord InterleavedRgbImage(uint8_t* pixels, int32_t width, int32_t height) {
  PlanarImageRecord image{};
  image.height = height;
  image.width = width;
  image.channels = 3;
  image.rowStep = width * 3;
  image.columnStep = 3;
  image.planeStep = 1;
  image.pixels = pixels;
  return image;
}

// The settings object of the raster module; opaque to callers.
struct WebImageSettings;

// The encoded image of one set of settings, made by RenderObjects.
class WebImageEncoder {
 public:
  // Writes the encoded file; `exif` is a host block of camera data or null.
  virtual int32_t Write(OutputPipe* pipe, MemBlock exif) = 0;
  virtual ~WebImageEncoder() = default;
};

// The suite's table, in slot order.
struct ImageInOutSuite {
  // Writes the image that `source` names (a pointer to an ImageDoc* or, with
  // flag 8, a PlanarImageRecord) as a JPEG or GIF file (flag 1, `file`) or into
  // a new memory block (flag 2, *memory). An options record without the tag
  // answers 0 and is left as it is; a kind other than JPEG or GIF answers -1
  // with *recognized 0. *length: the size estimate, with flag 2 the bytes
  // written. 0 or the first error.
  int32_t (*ExportImage)(void* source, WebImageOptions* options, FileSpec file, MemBlock* memory, uint32_t flags,
                         int32_t* recognized, uint32_t* length);
  // Makes the encoder of `image` for the settings into *encoder (the caller
  // deletes it); -1 for a settings kind other than JPEG or GIF.
  int32_t (*RenderObjects)(ImageDoc* image, uint32_t* word, void* colourList, uint32_t* sizeEstimate,
                           WebImageSettings* settings, WebImageEncoder** encoder, uint32_t reserved1,
                           uint32_t reserved2, uint32_t flags);
  // Writes the images (a block of ImageDoc* words) as an animated GIF to
  // `output`; `values` is a block of as many 32-bit words whose low 16 bits
  // are each frame's delay in hundredths of a second. -1 before anything is
  // written when a block or the output is missing, a block is empty or the
  // lengths differ.
  int32_t (*ExportObjectList)(MemBlock images, MemBlock values, const void* options, OutputPipe* output);
};
static_assert(sizeof(ImageInOutSuite) == 3 * sizeof(void*));

}  // namespace lm
