// The module-wide state of one DXF run: the text stream shared by the reader
// and the writer, the import's placement, options, bounds and tables, and
// the export's options. Every run starts with ResetDxfState.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/files_types.h"
#include "sdk/records.h"

namespace lm::cadbridge {

inline constexpr int16_t kStatusOk = 0;
inline constexpr int16_t kStatusNotDxf = 1;
inline constexpr int16_t kStatusOutOfMemory = -108;
inline constexpr int16_t kStatusEndOfFile = -39;
inline constexpr int16_t kStatusBadData = -24680;
inline constexpr int16_t kStatusStoppedByCheck = -128;
inline constexpr uint32_t kStreamBufferSize = 15360;

// The one open DXF file and its buffer.
struct DxfStream {
  FileRef file = 0;
  MemBlock buffer = nullptr;
  int32_t bufferCount = 0;  // reading: valid bytes; writing: capacity
  int32_t bufferPos = 0;    // reading: next byte; writing: bytes waiting
  int16_t lineEnding = 2;   // writing: 0 CR, 1 LF, 2 CR LF
  int32_t bytesRead = 0;
  int16_t lastError = 0;
};

// Operating system (and line ending) and how lines and circles are written.
struct DxfExportOptions {
  int16_t os = 2;  // 0 Macintosh (CR), 1 Unix (LF), 2 DOS (CR LF)
  int16_t linesAsLines = 1;
  int16_t circlesAsCircles = 1;
  int16_t reserved = 1;
};
static_assert(sizeof(DxfExportOptions) == 8);

struct DxfPoint2 {
  double x = 0.0;
  double y = 0.0;
};

// One DXF layer and the host layer it stands for.
struct DxfLayerRecord {
  char name[32] = {};  // at most 31 characters
  int16_t hostLayer = 0;
  int16_t lineType = -1;
  int16_t colour = 7;
  uint8_t visible = 1;
};

// The header values the import keeps (zero unless the file set them).
struct DxfHeaderValues {
  DxfPoint2 limMin, limMax, extMin, extMax;
};

struct DxfImportState {
  Fixed pointsPerUnit = 72 << 16;
  double importScale = 1.0;
  int16_t fitToPage = 0;
  int16_t customScale = 0;
  int16_t fitChoice = 1;
  int16_t scaleUnit = 50;
  int16_t centreOrigin = 0;
  int16_t arcsToBeziers = 1;
  uint8_t placementDone = 0;
  Fixed originH = 0;
  Fixed originV = 0;
  Fixed pageWidth = 0;
  Fixed pageHeight = 0;
  double drawingWidth = 0, drawingHeight = 0, documentWidth = 0, documentHeight = 0;
  uint8_t trackBounds = 0;
  FixedRect drawingBounds{};
  int32_t objectCount = 0;
  int32_t entitiesMet = 0;  // entities of the ENTITIES sections, made or skipped
  int16_t warningFlags = 0;
  int32_t fileLength = 0;
  int16_t progressDone = 0;
  uint8_t haveExtMin = 0;
  int16_t currentColor = 7;
  int16_t currentLineType = -1;
  std::string currentLayerName;
  DxfHeaderValues header;
  std::vector<DxfLayerRecord> layers;
  RGBColor16 blockColor{0, 0, 0};
  int16_t importKindHigh = 0;
  int32_t blocksLength = 0;
};

struct DxfModuleState {
  DxfStream stream;
  DxfImportState import;
  DxfExportOptions options;
  uint8_t stopped = 0;
  FileRecord* currentExportRecord = nullptr;
  uint8_t exportStarted = 0;
  int16_t paintObjectsSkipped = 0;
  Fixed exportPageHeight = 0;
  Fixed exportPageWidth = 0;
};

DxfModuleState& State();
inline DxfStream& Stream() { return State().stream; }
inline DxfImportState& Import() { return State().import; }

// Clears the stream and the import's header, layer and block state, before
// every import, export and path request.
void ResetDxfState();

// Sets the operating-system choice and the stream's line ending together.
void SetOperatingSystem(int16_t os);

}  // namespace lm::cadbridge
