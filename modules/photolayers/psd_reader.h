// The document reader: header, colour mode data, image resources, the layer
// section (skipped by its length) and the merged image, raw or PackBits,
// into a new host image document.
#pragma once

#include <cstdint>

#include "psd_paths.h"
#include "sdk/fixed.h"
#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"
#include "sdk/records.h"
#include "sdk/services/status_service.h"

namespace lm::photolayers {

// The most channels a file may have; a document keeps the first
// kMostKeptPsdChannels of them (its colours, then its extra channels) and
// passes over the rest.
inline constexpr int32_t kMaxPsdChannels = 56;
inline constexpr int32_t kMostKeptPsdChannels = 24;
inline constexpr int32_t kMaxPsdSide = 30000;
// The most pixel bytes (width x height x channels) the reader will hold.
inline constexpr int64_t kMostPsdImageBytes = int64_t(1) << 31;
inline constexpr uint32_t kReadBufferSize = 0x20000;

struct PsdReadState {
  int16_t mode = 0;
  int16_t rows = 0;
  int16_t cols = 0;
  int32_t layerIndex = 0;
  int16_t depth = 0;
  int16_t channels = 0;
  Fixed hRes = 0x480000;
  Fixed vRes = 0x480000;
  uint8_t palette[kColorTableSize] = {};
  const uint8_t* rowData = nullptr;
  Rect32 rowRect{};
  int16_t firstChannel = 0;
  int16_t lastChannel = 0;
  int16_t columnStep = 1;
  int32_t rowBytes = 0;
  int32_t planeStep = 1;
  char filePath[256] = {};
  // Image channel of each file channel, -1 for one that is passed over; as
  // long as the header allows.
  int16_t channelMap[kMaxPsdChannels] = {};
  uint8_t mergedHasTransparency = 0;
  // Set when the version resource (1057) says the merged image is the
  // writer's own composite of the layers, not a blank stand-in.
  uint8_t mergedIsComposite = 0;
  // Why the file was refused, in words, where the status alone would not say.
  const char* refusal = nullptr;
  PsdPathList* paths = nullptr;
  int32_t layerChoice = 0;
  int32_t pathChoice = 0;
  // The document the rows go into, made at the first row.
  ImageDoc* image = nullptr;
  // Where row 0, column 0 of the rows being read lies in state.image: a
  // layer is read into a document of its visible part only.
  int32_t rowOriginTop = 0;
  int32_t rowOriginLeft = 0;
  // When set, reads the layer section in place of passing over it; a
  // section that loaded layers leaves the merged image unread.
  int16_t (*layerSection)(InputPipe* pipe, PsdReadState& state, uint8_t* buffer, uint32_t bufferSize,
                          ProgressSuite* progress, void* context) = nullptr;
  void* layerContext = nullptr;
  uint8_t layersLoaded = 0;
};

// One plane of rows as the file holds it: raw, or PackBits with a byte count
// per row.
struct PsdPlane {
  uint8_t* buffer;
  uint32_t bufferSize;
  uint16_t compression;
  const uint16_t* rowCounts;
  int32_t rows;
  int32_t rowBytes;
};
// Reads the plane's rows through the buffer in batches and writes them to
// state.image's channel state.channelMap[channel], state.cols pixels a row
// from the row origin; parts outside the document are dropped.
int16_t PsdReadPlaneRows(InputPipe* pipe, PsdReadState& state, const PsdPlane& plane, int16_t channel,
                         ProgressSuite* progress, double done, double total);
// Rows `row` to `row + count` of a plane, decoded as the file holds them
// (samples of state.depth bits, `rowBytes` a row, in place narrowed to 8
// bits), into state.image as PsdReadPlaneRows writes them.
int16_t PsdWriteDecodedRows(PsdReadState& state, uint8_t* rows, int32_t row, int32_t count, int32_t rowBytes,
                            int16_t channel);

void InitPsdReadState(PsdReadState& state);

// Reads the file into state.image (made even when no row was read). The
// caller owns state.image on success and failure alike.
int16_t PsdOpenAndRead(PsdReadState& state, ProgressSuite* progress, FileSpec file);

int16_t PsdReadHeader(InputPipe* pipe, PsdReadState& state);
int16_t PsdReadColorModeData(InputPipe* pipe, PsdReadState& state);
int16_t PsdReadImageResources(InputPipe* pipe, PsdReadState& state);
int16_t PsdSkipLayerSection(InputPipe* pipe, PsdReadState& state);
// Passes over `count` bytes; reads them, so a short file is an error.
int16_t PsdSkipBytes(InputPipe* pipe, uint32_t count);
// -30998 when `length` runs past what the pipe has left.
int16_t PsdCheckLength(InputPipe* pipe, uint32_t length);
int16_t PsdReadMergedImage(InputPipe* pipe, PsdReadState& state, uint8_t* buffer, uint32_t bufferSize,
                           ProgressSuite* progress);
// One resource block's data, by its id.
int16_t PsdApplyResource(PsdReadState& state, uint16_t id, const uint8_t* name, const uint8_t* data, uint32_t size);

// Decodes one PackBits row of `sourceLength` bytes into `decodedLength`
// bytes; false when a run would read past the source or write past the row,
// or the row comes out short.
bool DecodePackBitsRow(const uint8_t* source, int32_t sourceLength, uint8_t* destination, int32_t decodedLength);

// 16-bit samples, big-endian, to 8 bits rounded to the nearest, in place:
// the count bytes of `row` become its first count / 2 bytes.
void NarrowSixteenBitRow(uint8_t* row, int32_t count);
// 32-bit floating-point samples, big-endian, 0 black to 1 white (what lies
// outside clamped), to 8 bits rounded to the nearest, in place.
void NarrowFloatRow(uint8_t* row, int32_t count);

// -30000 (with state.refusal) for a kind or size the host cannot hold, else 0.
int16_t JudgePsdKind(PsdReadState& state);
// Makes state.image for the header's kind: -30000 for a kind the host cannot hold.
int16_t NewImageDocForPsd(PsdReadState& state);
// Hands the current row window to state.image, making it first.
int16_t PsdWriteRowsToImageDoc(PsdReadState& state);

// The host's acquire module call: the flat image of `file` with its palette,
// depth, resolutions and name; null on failure.
int16_t AcquirePhotoshopImage(ImageDoc** out, FileSpec file);

}  // namespace lm::photolayers
