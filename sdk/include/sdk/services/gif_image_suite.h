// The GifImage suite's table as every module sees it: reading GIF files
// frame by frame and holding the frames of an animated GIF. The raster
// module publishes it through the suite broker.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lm {

inline constexpr const char* kGifImageSuiteName = "QZX GifImage Suite";
inline constexpr int32_t kGifImageSuiteVersion = 1;
inline constexpr uint32_t kRasterPortOwner = 0x67656172;  // 'gear'

inline constexpr int32_t kGifOk = 0;
inline constexpr int32_t kGifBadArgument = -1;
inline constexpr int32_t kGifNoMemory = -108;
inline constexpr int32_t kGifBadStructure = -32268;
inline constexpr int32_t kGifEndOfFile = -39;
inline constexpr int32_t kGifCannotOpen = -43;

// Frame data kinds, and how disposal releases them.
enum GifFrameDataKind : uint32_t {
  kGifFrameNoData = 0,
  kGifFrameImageDoc = 1,         // disposed as an image document
  kGifFrameCapturedDrawing = 2,  // handed back to the host's captured drawing
  kGifFrameDrawingObject = 3,    // disposed only when the caller asks for it
};

// Image flags and control flags of a frame.
inline constexpr uint8_t kGifFrameLocalTable = 1, kGifFrameInterlaced = 2, kGifFrameSorted = 4;
inline constexpr uint8_t kGifControlTransparent = 0x10, kGifControlUserInput = 0x08;
inline constexpr uint8_t kGifDisposeKeep = 0x01, kGifDisposeBackground = 0x02, kGifDisposePrevious = 0x04;

// One frame, copied by value between modules. The fields before the data
// handle keep the exchanged 32-byte layout; the handle is a native pointer.
struct GifFrameInfo {
  uint16_t top = 0;
  uint16_t left = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t delay = 0;  // hundredths of a second
  uint8_t imageFlags = 0;
  uint8_t controlFlags = 0;
  uint8_t reserved12[8] = {};
  uint8_t transparentIndex = 0;
  uint8_t reserved21 = 0;
  uint16_t transparentRed = 0;  // 0 ... 65535
  uint16_t transparentGreen = 0;
  uint16_t transparentBlue = 0;
  uint32_t frameDataKind = 0;
  void* frameData = nullptr;
};
static_assert(offsetof(GifFrameInfo, delay) == 8 && offsetof(GifFrameInfo, transparentIndex) == 20 &&
              offsetof(GifFrameInfo, transparentRed) == 22 && offsetof(GifFrameInfo, frameDataKind) == 28 &&
              offsetof(GifFrameInfo, frameData) == 32);

// Opaque to callers: they use the suite's functions on it.
struct GifImage;

// Options of GetFrameImage: frames first ... last (1-based, first 0 = all).
struct GifFrameOptions {
  uint32_t frameDataKind = 0;
  uint32_t firstFrame = 0;
  uint32_t lastFrame = 0;
  uint32_t extra = 0;
};

// A file reference: a path in the host's file system (UTF-8).
using GifFileRef = const char*;

// The suite's table, in slot order.
struct GifImageSuite {
  int32_t (*IsGifFile)(GifFileRef file);
  int32_t (*ReadGif)(GifFileRef file, uint32_t* count);  // the number of frames
  int32_t (*GetFrameImage)(GifFileRef file, const GifFrameOptions* options, GifImage** out);
  int32_t (*NotImplemented)();
  int32_t (*NewGifImage)(GifImage** out, uint16_t width, uint16_t height, uint32_t frameDataKind);
  int32_t (*InsertFrame)(GifImage* image, uint32_t index, const GifFrameInfo* frame);
  uint32_t (*CountFrames)(GifImage* image);
  int32_t (*GetFrameInfo)(GifImage* image, uint32_t index, GifFrameInfo* out);
  void (*DetachFrameData)(GifImage* image, uint32_t index);
  int32_t (*DisposeGifImage)(GifImage* image, uint32_t disposeObjects);
  uint16_t (*GetWidth)(GifImage* image);
  uint16_t (*GetHeight)(GifImage* image);
  uint32_t (*GetFrameDataKind)(GifImage* image);
};
inline constexpr uint32_t kGifImageSuiteSlots = 13;
static_assert(sizeof(GifImageSuite) == kGifImageSuiteSlots * sizeof(void*));

}  // namespace lm
