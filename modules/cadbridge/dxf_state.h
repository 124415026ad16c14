// The module-wide state of one DXF run: the text stream shared by the reader
// and the writer, the import's placement, options, bounds and tables, and
// the export's options. Every run starts with ResetDxfState.
#pragma once

#include <algorithm>
#include <cmath>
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
inline constexpr int16_t kStatusNotTurned = -13579;
// More objects than an import may make (kImportObjectLimit).
inline constexpr int16_t kStatusTooManyObjects = -24681;
// A binary DXF file: its sentinel line, not group pairs of text.
inline constexpr int16_t kStatusBinaryDxf = -24682;
// A drawing that does not fit the 16.16 range of the page at its scale.
inline constexpr int16_t kStatusTooLarge = -24683;
inline constexpr uint32_t kStreamBufferSize = 15360;
// Bits of the import's warningFlags, each shown once after the import.
inline constexpr int16_t kWarn3D = 0x20, kWarnParallelLines = 0x40;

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

struct DxfPoint3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// The smallest box around points of the drawing, in drawing units.
struct DrawingExtents {
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  void Add(double x, double y) {
    if (!(std::isfinite(x) && std::isfinite(y))) return;
    minX = any ? std::min(minX, x) : x, maxX = any ? std::max(maxX, x) : x;
    minY = any ? std::min(minY, y) : y, maxY = any ? std::max(maxY, y) : y;
    any = true;
  }
  void Add(const DrawingExtents& e) {
    if (e.any) Add(e.minX, e.minY), Add(e.maxX, e.maxY);
  }
};

// One DXF layer and the host layer it stands for.
struct DxfLayerRecord {
  char name[32] = {};  // at most 31 characters
  int16_t hostLayer = 0;
  int16_t lineType = -1;
  int16_t colour = 7;
  uint8_t visible = 1;
};

// A text of the header: at most 255 characters.
inline constexpr int16_t kHeaderTextLimit = 255;

// The header variables the import keeps, with their values before a file
// sets them. The limits and extents place the drawing; $TEXTSIZE, $PDMODE
// and $PDSIZE are for the TEXT and POINT entities; the rest are kept only.
struct DxfHeaderValues {
  DxfPoint3 limMin, limMax, extMin, extMax, axisUnit, viewCtr, viewDir;
  double viewSize = 0.0;
  double textSize = 0.02;
  double pdSize = 1.0;  // drawing units as read; points after the HEADER step
  double ltScale = 1.0;
  int16_t axisMode = 0, ceColor = 7, flatland = 0, limCheck = 0, splineSegs = 8, worldView = 0, pdMode = 0;
  int16_t insUnits = 0;  // the unit a drawing unit stands for (0 none, 1 inch, 4 millimetre, ...)
  // These four have no reset value: they keep what the last file gave them.
  int16_t lUnits = 0, splineType = 0;
  std::string ceLType, cLayer;
};

// A line type of the LTYPE table that has dashes.
struct DxfLineTypeRecord {
  int16_t patternIndex = -1;  // into lineTypePatterns; -1 without an element count
  char name[32] = {};         // at most 31 characters
};

// A dash pattern in the host's form: the element count at byte 4, then up
// to 14 lengths in points (gaps as positive lengths).
struct DxfDashPattern {
  int32_t reserved = 0;
  int16_t count = 0;
  int16_t pad = 0;
  Fixed lengths[14] = {};
};
static_assert(sizeof(DxfDashPattern) == 64);

// A text style of the STYLE table.
struct DxfStyleRecord {
  char name[40] = {};     // at most 39 characters
  char font[40] = {};     // the font file's name without path and ".shx"
  char bigFont[40] = {};  // at most 39 characters
  int16_t flags = 0;
  double height = 0, lastHeight = 0, widthFactor = 0, obliqueAngle = 0;
};

// A block of the BLOCKS section: its name and where the reader stood right
// after its "BLOCK" line, so that an expansion can read it again.
struct DxfBlockRecord {
  int32_t number = 0;  // from 1
  std::string name, layer;
  int32_t filePosition = 0;  // the file's position after the buffer fill
  int32_t bufferCount = 0;
  int32_t bufferPos = 0;
  double baseX = 0, baseY = 0;
};

// Objects an import may make, block expansions counted, and how deep blocks
// may insert blocks.
inline constexpr int32_t kImportObjectLimit = 10000000;
inline constexpr size_t kBlockNestingLimit = 64;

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
  // In 1/65536 inch, as 16.16 values count, but wide enough for a drawing
  // far from its origin (survey coordinates lie millions of units out).
  int64_t originH = 0;
  int64_t originV = 0;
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
  std::vector<DxfLineTypeRecord> lineTypes;
  std::vector<DxfDashPattern> lineTypePatterns;
  std::vector<DxfStyleRecord> styles;
  RGBColor16 blockColor{0, 0, 0};
  int16_t importKindHigh = 0;
  int32_t blocksLength = 0;
  std::vector<DxfBlockRecord> blocks;
  std::vector<int32_t> blocksExpanding;  // the block numbers being expanded, outermost first
  std::vector<int16_t> insertColours;    // currentColor saved by each INSERT being converted
  int16_t insertColour = 256;            // group 62 of the INSERT being expanded (256: by layer)
  int32_t objectsMade = 0;
  int32_t objectLimit = kImportObjectLimit;
  uint8_t textRotationFailed = 0;
  // Set by a group 67 of 1 in the entity being read: it belongs to a
  // layout's paper, not to the model.
  bool paperSpace = false;
  bool outOfRange = false;  // a point lay beyond the page's 16.16 range
  // Every point the entities placed, and whether the header had extents of its
  // own (a drawing without them, or with stale ones under a fit, is read
  // again with the extents its entities reach).
  DrawingExtents pointsMet;
  bool headerExtentsUnset = false;
  bool extentsGiven = false;
  DrawingExtents givenExtents;
  bool scaledToFit = false;  // too large for 1:1, the drawing was fitted to the page
  int32_t paperSpaceLeftOut = 0;
  int32_t recursiveInsertsLeftOut = 0;  // inserts of a block inside itself
  // Entity kinds the import does not convert, with how many it passed over.
  std::vector<std::pair<std::string, int32_t>> leftOut;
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

// Keeps `status` as the run's error and answers it.
inline int16_t FailImport(int16_t status) {
  Stream().lastError = status;
  return status;
}

// Clears the stream and the import's header, layer and block state, before
// every import, export and path request.
void ResetDxfState();

// Sets the operating-system choice and the stream's line ending together.
void SetOperatingSystem(int16_t os);

}  // namespace lm::cadbridge
