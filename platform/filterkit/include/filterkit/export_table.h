// The export side of the graphics filter kit. The driver (ISGDI32.DLL)
// opens a drawing with C_OpenCGI and hands out its table of entries with
// C_GetGDSFAddr; an export filter (EMDRW2.FLT ...) exports CreateSetup,
// DestroySetup and dd_entry32. Every table entry takes the drawing handle
// first and answers a 16-bit status, 0 for success; errors are also kept for
// CInquireError. The entries follow the Computer Graphics Metafile model:
// descriptors, picture delimiters, attributes and primitives.
//
// The stand-in records every call as one line of a readable trace and writes
// the trace into the output file at CCloseOutput; it writes no real drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "filterkit/import_records.h"
#include "platform/system_types.h"
#include "sdk/byte_order.h"

namespace filterkit {

using platform::HMODULE;
using DrawingHandle = intptr_t;  // 0 is none

// A coordinate cell, 8 bytes: a signed 16-bit value in its first two bytes,
// the rest zero. A point is an x cell, then a y cell.
struct KitCell {
  uint8_t bytes[8];
};
struct KitPoint {
  KitCell x;
  KitCell y;
};
static_assert(sizeof(KitCell) == 8 && sizeof(KitPoint) == 16);

inline KitCell MakeCell(int16_t value) {
  KitCell cell{};
  lm::StoreLE16(cell.bytes, uint16_t(value));
  return cell;
}
inline int16_t CellValue(const KitCell& cell) { return int16_t(lm::LoadLE16(cell.bytes)); }
inline KitPoint MakePoint(int16_t x, int16_t y) { return {MakeCell(x), MakeCell(y)}; }

// A colour value, 36 bytes, in the form of the colour selection mode:
//   mode 0 (indexed): +0 i16 index;
//   mode 1 (direct): red, green, blue in 32-bit cells at +0, +4, +8;
//   mode 3 (by model): +0 u32 model (1 RGB, 2 CMYK), +4 u16 100, +6 u32 0,
//     +10 u16 0, +12 u32 0, then the components in 32-bit cells from +16.
struct KitColour {
  uint8_t bytes[36];
};
static_assert(sizeof(KitColour) == 36);
inline constexpr int16_t kColourModeIndexed = 0;
inline constexpr int16_t kColourModeDirect = 1;
inline constexpr int16_t kColourModeByModel = 3;
inline constexpr uint32_t kModelRgb = 1;
inline constexpr uint32_t kModelCmyk = 2;

inline KitColour IndexColour(int16_t index) {
  KitColour colour{};
  lm::StoreLE16(colour.bytes, uint16_t(index));
  return colour;
}
inline KitColour DirectColour(uint8_t red, uint8_t green, uint8_t blue) {
  KitColour colour{};
  lm::StoreLE32(colour.bytes, red);
  lm::StoreLE32(colour.bytes + 4, green);
  lm::StoreLE32(colour.bytes + 8, blue);
  return colour;
}
inline KitColour ModelColour(uint32_t model, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3 = 0) {
  KitColour colour{};
  lm::StoreLE32(colour.bytes, model);
  lm::StoreLE16(colour.bytes + 4, 100);
  const uint8_t components[4] = {c0, c1, c2, c3};
  for (int i = 0; i < 4; ++i) lm::StoreLE32(colour.bytes + 16 + 4 * i, components[i]);
  return colour;
}

// The record a writer hands to COpenOutput, 60 bytes, zero-filled but for
// these fields.
using FilterEntryProc = int32_t (*)(int32_t message, SetupHandle setup, const char* text);
struct FilterInfo {
  uint16_t version;  // 0: kFilterInfoVersion
  uint16_t reserved2;
  uint8_t reserved4[52];
  FilterEntryProc entry;  // 56: the filter's dd_entry32
};
inline constexpr uint16_t kFilterInfoVersion = 2;
// dd_entry32 messages: the driver opens and closes the filter's output; 0
// when `setup` is the filter's own.
inline constexpr int32_t kFilterOpen = 1;   // text: the output path
inline constexpr int32_t kFilterClose = 2;  // text: null
inline constexpr const char* kFilterEntry = "dd_entry32";

struct ExportTable;
// What a writer keeps of an open drawing, 12 bytes.
struct KitInterface {
  HMODULE module;  // freed at release when set (the writer leaves it 0)
  DrawingHandle handle;
  const ExportTable* table;
};
static_assert(sizeof(void*) != 4 ||
              (sizeof(FilterInfo) == 60 && offsetof(FilterInfo, entry) == 56 && sizeof(KitInterface) == 12));

using OpenCgiProc = DrawingHandle (*)(HMODULE driver);  // 0 unless `driver` is the kit's driver
using GetGdsfAddrProc = const ExportTable* (*)(DrawingHandle handle);
inline constexpr const char* kOpenCgiEntry = "C_OpenCGI";
inline constexpr const char* kGetGdsfAddrEntry = "C_GetGDSFAddr";

// Statuses.
inline constexpr int16_t kKitOk = 0;
inline constexpr int16_t kKitNoFilter = 0x301;     // COpenOutput without a filter entry or setup of it
inline constexpr int16_t kKitCannotWrite = 0x302;  // the output file cannot be written
inline constexpr int16_t kKitNotOpen = 0x303;      // an element before COpenOutput or after CCloseOutput
inline constexpr int16_t kKitOutOfOrder = 0x304;   // a delimiter or element outside its place
inline constexpr int16_t kKitBadArgument = 0x305;  // a null pointer or a count out of range
inline constexpr int16_t kKitBadHandle = 0x306;    // no open drawing has the handle
inline constexpr int16_t kKitOutOfMemory = 0x309;
inline constexpr int16_t kKitNotSupported = 0x30A;  // COpenOutput: the filter writes no file of its format
// The output file could not be made or written for a reason of the file
// system: kKitFileError plus the errno, so that the writer can word it.
inline constexpr int16_t kKitFileError = 0x400;
inline constexpr int16_t KitFileStatus(int error) {
  return int16_t(kKitFileError + (error > 0 && error < 0x100 ? error : 5 /* EIO */));
}
// The errno of a kKitFileError status; 0 for any other status.
inline constexpr int KitStatusErrno(int32_t status) {
  return status > kKitFileError && status < kKitFileError + 0x100 ? int(status - kKitFileError) : 0;
}

// Cell arrays: cells of 3 bytes in the image's channel order, each row
// padded with zeros to a multiple of 4 bytes; counts are {columns, rows}.
inline size_t KitCellRowBytes(int32_t columns) { return (size_t(columns) * 3 + 3) / 4 * 4; }

// The entries, in table order (the entry number is the position, from 1).
struct ExportTable {
  // The output.
  int16_t (*CInitOutput)(DrawingHandle, const char* a, const char* b, const char* c);
  int16_t (*COpenOutput)(DrawingHandle, const char* path, const char* options, int16_t mode, SetupHandle setup,
                         const FilterInfo* filter);
  int16_t (*CCloseOutput)(DrawingHandle);
  int16_t (*CCloseCGI)(DrawingHandle);
  // `which` from 1; *count = the errors kept, *code = error `which` (0 when none).
  int16_t (*CInquireError)(DrawingHandle, int16_t which, int16_t* count, int16_t* code);
  // `request` two values; *mode = the colour selection mode the format takes.
  int16_t (*CInquireColourMode)(DrawingHandle, const int16_t* request, int16_t reserved, uint16_t* mode);
  // The metafile and its descriptor.
  int16_t (*CBeginMetafile)(DrawingHandle, const char* name);
  int16_t (*CEndMetafile)(DrawingHandle);
  int16_t (*CMetafileDescription)(DrawingHandle, const char* text);
  int16_t (*CElementList)(DrawingHandle, int16_t count, const int16_t* pairs);  // count (class, id) pairs
  int16_t (*CDeviceCoordinateType)(DrawingHandle, int16_t type);
  int16_t (*CIntegerPrecision)(DrawingHandle, int16_t bits);
  int16_t (*CIndexPrecision)(DrawingHandle, int16_t bits);
  int16_t (*CRealPrecision)(DrawingHandle, int16_t form, int16_t exponent, int16_t fraction);
  int16_t (*CDeviceRealPrecision)(DrawingHandle, int16_t form, int16_t exponent, int16_t fraction);
  int16_t (*CColourPrecision)(DrawingHandle, int16_t bits);
  int16_t (*CColourIndexPrecision)(DrawingHandle, int16_t bits);
  int16_t (*CColourValueExtent)(DrawingHandle, const KitColour* white, const KitColour* black);  // direct form
  int16_t (*CHeaderItem)(DrawingHandle, int16_t item, int16_t length, const char* text);  // length counts the NUL
  int16_t (*CEntry65)(DrawingHandle, int16_t value);
  // The picture and its descriptor.
  int16_t (*CBeginPicture)(DrawingHandle, const char* name);
  int16_t (*CBeginPictureBody)(DrawingHandle);
  int16_t (*CEndPicture)(DrawingHandle);
  int16_t (*CScalingMode)(DrawingHandle, int16_t mode, double factor);
  int16_t (*CColourSelectionMode)(DrawingHandle, int16_t mode);
  int16_t (*CDeviceExtent)(DrawingHandle, const KitPoint* corners);  // two points
  int16_t (*CEntry309)(DrawingHandle, const KitPoint* corners);      // two points
  int16_t (*CBackgroundColour)(DrawingHandle, const KitColour* colour);
  // `count` entries of three 32-bit cells (red, green, blue) from index `start`.
  int16_t (*CColourTable)(DrawingHandle, int16_t start, int16_t count, const uint8_t* entries);
  // Structure.
  int16_t (*CBeginLayer)(DrawingHandle, uint16_t id, const char* name);
  int16_t (*CEndLayer)(DrawingHandle);                                          // also when no layer is open
  int16_t (*CBeginSegment)(DrawingHandle, int32_t id, const KitPoint* bounds);  // two points
  int16_t (*CEndSegment)(DrawingHandle);
  int16_t (*CBeginFigure)(DrawingHandle);
  int16_t (*CNextFigurePart)(DrawingHandle);
  int16_t (*CEndFigure)(DrawingHandle);
  int16_t (*CBeginRegion)(DrawingHandle, int16_t depth);
  int16_t (*CEndRegion)(DrawingHandle);
  int16_t (*CRegionIndicator)(DrawingHandle, int16_t depth, int16_t value);
  // Primitives.
  int16_t (*CLine)(DrawingHandle, int16_t count, const KitPoint* points);
  int16_t (*CPolygon)(DrawingHandle, int16_t count, const KitPoint* points);
  int16_t (*C_PolyBezier)(DrawingHandle, int16_t count, const KitPoint* points,
                          int16_t kind);                                                     // start, then 3 a segment
  int16_t (*CRectangle)(DrawingHandle, const KitPoint* corners);                             // two points
  int16_t (*CRoundRectangle)(DrawingHandle, const KitPoint* corners, const KitCell* radii);  // two points, two cells
  int16_t (*CCircle)(DrawingHandle, const KitPoint* centre, KitCell radius);
  int16_t (*CEllipse)(DrawingHandle, const KitPoint* points);  // the centre, then two conjugate diameter ends
  int16_t (*CText)(DrawingHandle, const KitPoint* at, int16_t final, const char* text);
  // `corners` P, Q, R; `counts` {columns, rows} in 32-bit cells.
  int16_t (*CBeginCellArray)(DrawingHandle, const KitPoint* corners, const int32_t* counts, int16_t code, int16_t k,
                             int16_t a, int16_t b, int16_t c);
  int16_t (*CCellArrayRows)(DrawingHandle, const KitPoint* corners, const int32_t* counts, int16_t code, int16_t mode,
                            const uint8_t* cells);
  int16_t (*CEndCellArray)(DrawingHandle);
  // Line and edge attributes.
  int16_t (*CLineType)(DrawingHandle, int16_t type);
  int16_t (*CLineWidth)(DrawingHandle, KitCell width);
  int16_t (*CLineColour)(DrawingHandle, const KitColour* colour);
  int16_t (*CLineCap)(DrawingHandle, int16_t cap);
  int16_t (*CLineJoin)(DrawingHandle, int16_t join);
  int16_t (*CEdgeVisibility)(DrawingHandle, int16_t on);
  int16_t (*CEdgeType)(DrawingHandle, int16_t type);
  int16_t (*CEdgeWidth)(DrawingHandle, KitCell width);
  int16_t (*CEdgeColour)(DrawingHandle, const KitColour* colour);
  int16_t (*CEdgeJoin)(DrawingHandle, int16_t join);
  // Fills.
  int16_t (*CInteriorStyle)(DrawingHandle, int32_t style);
  int16_t (*CFillColour)(DrawingHandle, const KitColour* colour);
  int16_t (*CAuxiliaryColour)(DrawingHandle, const KitColour* colour);
  int16_t (*CTransparency)(DrawingHandle, int16_t on);
  int16_t (*CFillReferencePoint)(DrawingHandle, const KitPoint* point);
  int16_t (*CHatchIndex)(DrawingHandle, int16_t index);
  // Ten entries behind each pointer; `layers` holds 48-byte layer records:
  // spacing, thickness, line type (32-bit cells), a colour value.
  int16_t (*CHatchStyleDefinition)(DrawingHandle, int32_t index, int32_t count, const KitPoint* directions,
                                   const KitCell* periods, const int32_t* offsets, int32_t count2, const int32_t* flags,
                                   const uint8_t* layers);
  // width x height cells of 3 bytes, rows packed.
  int16_t (*CPatternRepresentation)(DrawingHandle, int16_t index, int32_t width, int32_t height, int16_t precision,
                                    const uint8_t* pixels);
  int16_t (*CPatternSize)(DrawingHandle, const KitCell* cells);  // four cells
  int16_t (*CPatternIndex)(DrawingHandle, int16_t index);
  int16_t (*CInterpolatedInterior)(DrawingHandle, const KitPoint* direction, int16_t colourCount,
                                   const KitColour* colours, int16_t gradientClass);
  int16_t (*CGradientType)(DrawingHandle, int32_t type, double ratio);
  // `count` stages and count + 1 colours.
  int16_t (*CGradientStages)(DrawingHandle, int16_t flags, int32_t count, const double* stages,
                             const KitColour* colours);
  int16_t (*CGradientAngle)(DrawingHandle, int32_t angle);
  int16_t (*CGradientCentre)(DrawingHandle, int32_t x, int32_t y, int32_t flag);
  int16_t (*CEntry210)(DrawingHandle, int16_t value);
  // Text.
  int16_t (*CFontName)(DrawingHandle, const uint8_t* record);  // u16 length, then the name's bytes
  int16_t (*CCharacterHeight)(DrawingHandle, double height);
  int16_t (*CCharacterExpansion)(DrawingHandle, double factor);
  int16_t (*CCharacterSpacing)(DrawingHandle, double spacing);
  int16_t (*CCharacterOrientation)(DrawingHandle, const KitPoint* vectors);  // up, then base
  int16_t (*CTextPath)(DrawingHandle, int16_t path);
  int16_t (*CTextAlignment)(DrawingHandle, uint16_t horizontal, uint16_t vertical, double continuousHorizontal,
                            double continuousVertical);
  int16_t (*CTextColour)(DrawingHandle, const KitColour* colour);
  int16_t (*CTextStyleBit2)(DrawingHandle, int16_t on, const KitColour* colour);
  int16_t (*CTextStyleBit3)(DrawingHandle, int16_t on, int16_t value, const KitColour* colour);
  int16_t (*CTextStyleBit4)(DrawingHandle, int16_t on, const KitColour* colour, const KitPoint* offset);
};
inline constexpr size_t kExportEntryCount = sizeof(ExportTable) / sizeof(void*);

}  // namespace filterkit
