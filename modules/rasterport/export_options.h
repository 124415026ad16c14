// What one export runs with: the module-wide raster export settings, the
// option blocks that recorded export steps carry, and the export options
// object that is current while one export, replay or perform runs.
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"

namespace lm::rasterport {

// The settings the host's conversion of objects into an image reads and
// fills back; the host reads the bytes, so the layout is fixed.
struct RasterExportSettings {
  int16_t imageMode;
  uint16_t reserved;
  uint32_t hostWord;  // copied whole
  double resolution;  // pixels per inch
  int32_t optionA;    // 0 ... 4
  int32_t optionB;    // 0 ... 2
  int32_t recording;  // the recording state before the conversion; 0 in an action's run
  int32_t keep;
};
static_assert(sizeof(RasterExportSettings) == 32);

// The option blocks of the recorded export steps; they travel in the data of
// TM_ACTION_PERFORM behind the file record.
struct ExportOptions {
  int16_t resolution;
  uint16_t pad;
  int32_t imageMode;
  int32_t optionA;
  int32_t optionB;
};
static_assert(sizeof(ExportOptions) == 16);

struct TiffExportOptions {
  int16_t resolution;
  uint16_t pad;
  int32_t optionA;
  int32_t imageMode;
  int32_t compression;  // 1 ... 10, 0 for none chosen
  int32_t stripLayout;  // 0 ... 3
};
static_assert(sizeof(TiffExportOptions) == 20);

struct GifExportOptions {
  int16_t resolution;
  uint16_t pad;
  int32_t optionA;
  int16_t maxColors;
  uint16_t pad2;
  int32_t palette;  // 1 ... 4
  double ditherAmount;
  uint8_t optimized;
  uint8_t dither;
  uint8_t interlaced;
  uint8_t pad3;
  uint32_t pad4;
};
static_assert(sizeof(GifExportOptions) == 32);

struct JpegExportOptions {
  int32_t imageMode;
  int16_t resolution;
  uint16_t pad;
  int32_t optionA;
  int16_t quality;  // percent
  int16_t smoothing;
  uint8_t progressive;
  uint8_t downsampling;
  uint8_t optimized;
  uint8_t pad2;
};
static_assert(sizeof(JpegExportOptions) == 20);

// The items of the animated GIF options dialog, in its order.
struct GifAnimationOptions {
  uint8_t flags[8];
  int16_t loopCount;  // 0 for an infinite loop
};
static_assert(sizeof(GifAnimationOptions) == 10);

inline constexpr ExportOptions kDefaultExportOptions{72, 0, 3, 0, 0};
inline constexpr TiffExportOptions kDefaultTiffOptions{72, 0, 0, 3, 0, 0};
inline constexpr GifExportOptions kDefaultGifOptions{72, 0, 3, 256, 0, 1, 100.0, 0, 0, 1, 0, 0};
inline constexpr JpegExportOptions kDefaultJpegOptions{3, 72, 0, 3, 80, 0, 0, 1, 0, 0};

// Format codes that have option blocks.
inline constexpr int32_t kCodeGif = 14;
inline constexpr int32_t kCodeJpeg = 21;
inline constexpr int32_t kCodeTiff = 40;
inline constexpr int32_t kCodeGifAnimation = 61;
inline constexpr int32_t kCodeWebImage = 62;
inline constexpr int32_t kCodeHiddenJpeg = 63;

// Whether the host records the commands run (as steps to replay).
bool HostRecording();
void ResetExportSettings();
// The module's record; copied into `copy` when it is given.
RasterExportSettings* GetExportSettings(RasterExportSettings* copy = nullptr);
void RememberExportSettings(ExportOptions options);
ExportOptions ExportSettingsToOptions();

// The BMP compression a recorded export step keeps: the one the last BMP
// options dialog chose, and while a recorded step replays the one it holds
// (-1 when no step replays, so other unasked writes take none).
uint32_t ChosenBmpCompression();
void SetChosenBmpCompression(uint32_t compression);
int32_t ReplayedBmpCompression();
void SetReplayedBmpCompression(int32_t compression);

// The options of the export in progress. Constructing one makes it the
// current one; destroying any clears the current pointer.
class ExportFormatOptions {
 public:
  explicit ExportFormatOptions(int32_t formatCode);
  ~ExportFormatOptions();
  ExportFormatOptions(const ExportFormatOptions&) = delete;
  ExportFormatOptions& operator=(const ExportFormatOptions&) = delete;

  // Takes the code and a zero-filled block of its size when the code differs
  // or no block is held.
  void SetFormat(int32_t formatCode);
  // The block of `formatCode` (made when the code differs); null for a code
  // without options.
  void* Options(int32_t formatCode);
  // Copies the block's size from `source`; state -1 when from an action.
  // False for a code without options.
  bool SetOptions(const void* source, bool fromAction);

  int32_t formatCode() const { return formatCode_; }
  // 1: recording was on at construction; 0 not; -1: an action put its options in.
  int16_t state() const { return state_; }
  void* block() const { return block_; }
  // The file an interactive export wrote while recording; owned.
  FileSpec file = 0;

 private:
  int32_t formatCode_ = -1;
  int16_t state_ = 0;
  void* block_ = nullptr;
};

void SetCurrentExportOptions(ExportFormatOptions* options);
ExportFormatOptions* GetCurrentExportOptions();

// Bytes of the option block of a format code (0 for none).
uint32_t OptionBlockSize(int32_t formatCode);

}  // namespace lm::rasterport
