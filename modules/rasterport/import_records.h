// The records that carry one import from the commands through the reading
// driver to the format handlers and the imaging library's callbacks.
#pragma once

#include <cstdint>

#include "handler_selectors.h"
#include "sdk/fixed.h"
#include "sdk/image_records.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/status_service.h"

namespace lm::rasterport {

// What an import is for.
enum ImportMode : uint32_t {
  kImportOpen = 0,
  kImportPlace = 1,
  kImportAcquire = 2,
  kImportForTool = 3,  // read for another tool: no range question
};

struct ImportImageRecord;
struct ImportRequest;

// Stores the record's current rows into the request's document.
using ImportRowSink = int16_t (*)(ImportImageRecord* record, ImportRequest* request);

struct ImportRequest {
  uint32_t mode = 0;
  uint32_t formatIndex = 0;  // row of the acquire format table
  FileRef fileRef = 0;
  intptr_t fileHandle = -1;
  FileSpec file = 0;
  uint32_t imageCount = 0;
  uint32_t firstImage = 0;
  uint32_t lastImage = 0;
  uint32_t currentImage = 0;
  ImageDocService* imageDocService = nullptr;
  ChannelService* channelService = nullptr;
  ProgressSuite* progressSuite = nullptr;
  uint32_t pieceHeight = 0;
  uint32_t pieceWidth = 0;
  ImageDoc* document = nullptr;
  Channel* transparencyChannel = nullptr;
  // A GIF frame read on its own (a frame of the GIF suite): kept at its own
  // size and place, not laid on the file's screen.
  uint8_t frameAlone = 0;
  Fixed horizontalOffset = 0;
  Fixed verticalOffset = 0;
  ImportRowSink rowSink = nullptr;
  uint32_t reserved = 0;
  uint32_t fileOffset = 0;
  uint32_t tiled = 0;
  uint32_t tileCount = 0;
  uint32_t fullWidth = 0;
  uint32_t fullHeight = 0;
  uint32_t tileLeft = 0;
  uint32_t tileTop = 0;
};

struct ImportImageRecord {
  uint32_t availableMemory = 0;
  int16_t imageMode = 0;
  int16_t height = 0;
  int16_t width = 0;
  int16_t depth = 0;
  int16_t planes = 0;
  Fixed horizontalResolution = IntToFixed(72);
  Fixed verticalResolution = IntToFixed(72);
  uint8_t redTable[256] = {};
  uint8_t greenTable[256] = {};
  uint8_t blueTable[256] = {};
  const uint8_t* data = nullptr;
  int16_t rect[4] = {};  // top, left, bottom, right
  int16_t loPlane = 0;
  int16_t hiPlane = 0;
  int16_t colBytes = 0;
  int32_t rowBytes = 0;
  int32_t planeBytes = 0;
  char fileName[256] = {};
  uint32_t fileInfoWord = 0;
  uint8_t dirty = 1;
  int16_t planeMap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
};

inline constexpr int16_t kUnknownImportSelector = -30000;
// The largest side of an image the import makes, in pixels.
inline constexpr int32_t kMostImageSide = 30000;

using ImportHandler = int16_t (*)(int16_t selector, ImportImageRecord* record, ImportRequest* request);

}  // namespace lm::rasterport
