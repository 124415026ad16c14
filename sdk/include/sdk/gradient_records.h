// Gradient inks (ink type 'ObFl'): the stored ink data of the current
// layout (version 223) and of the older one, the 1396-byte working record
// that the gradient suite hands to other modules, and the messages the host
// sends to the owner of gradient fills.
//
// Ink data is little-endian. It is read and written field by field through
// the byte-order helpers (ReadGradientInk, WriteGradientHeader, ...); the
// structs below are the decoded forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/byte_order.h"
#include "sdk/color_records.h"
#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/message_record.h"
#include "sdk/module_resources.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/messages_types.h"
#include "sdk/records.h"

namespace lm {

inline constexpr uint32_t kGradientToolCode = FourCC("ObFl");

// --- ink data, current layout

inline constexpr int32_t kGradientInkVersion = 223;
inline constexpr int32_t kGradientInkRevision = 1536;
inline constexpr uint32_t kGradientHeaderSize = 848;
inline constexpr uint32_t kGradientStopSize = 60;
inline constexpr uint32_t kGradientColorTableSize = 768;
inline constexpr uint32_t kGradientGreyTableSize = 256;
// Offsets the byte swapper and the editor-field clearing work with.
inline constexpr uint32_t kGradientSwappedHeaderBytes = 80;
inline constexpr uint32_t kGradientEditorFieldsOffset = 36;
inline constexpr uint32_t kGradientEditorFieldsSize = 28;

constexpr uint64_t GradientInkSize(uint64_t stopCount) { return kGradientHeaderSize + kGradientStopSize * stopCount; }

enum GradientKind : int32_t {
  kGradientNone = 0,
  kGradientRadial = 1,
  kGradientDirectional = 2,
  kGradientShape = 3,
  kGradientRectangular = 4,
  kGradientElliptical = 5,
  kGradientSpiral = 6,
};

enum GradientFlag : uint32_t {
  kGradientRainbow = 0x1,           // colours blend in hue, lightness, saturation
  kGradientGreyTable = 0x2,         // colorTable is one grey plane
  kGradientFullTurn = 0x4,          // radial and spiral sweep a full turn
  kGradientCounterClockwise = 0x8,  // the full turn runs counter-clockwise
  kGradientBands = 0x10,            // draw as bands by default
  kGradientEditorPoints = 0x20,     // levels and percent points are valid
  kGradientHueClockwise = 0x100,    // the rainbow's hue runs clockwise
  kGradientTransparency = 0x200,    // stops are grey levels
  kGradientTableValid = 0x1000,     // colorTable matches the stops
  kGradientTransparentWhite = 0x2000,
};

// Flags of a stop colour's flag word (ColorRecord::flags).
inline constexpr uint32_t kStopTransparent = 0x100;
inline constexpr uint32_t kStopSpotColor = 0x1000;

struct GradientInkHeader {
  int32_t version = kGradientInkVersion;          // +0
  int32_t revision = 0;                           // +4
  int32_t kind = 0;                               // +8
  uint32_t flags = 0;                             // +12
  FixedPoint startPoint{};                        // +16: fractions of the box (v, h)
  FixedPoint endPoint{};                          // +24
  int32_t stopCount = 0;                          // +32
  Fixed startLevel = 0;                           // +36: percent
  Fixed endLevel = 0;                             // +40
  int32_t reserved44 = 0;                         // +44
  FixedPoint editStartPoint{};                    // +48: percent of the box
  FixedPoint editEndPoint{};                      // +56
  int32_t reserved64[4]{};                        // +64
  uint8_t colorTable[kGradientColorTableSize]{};  // +80
};

struct GradientStop {
  int32_t position = 0;  // percent 0..100
  ColorRecord color{};
  char name[32]{};
};
static_assert(sizeof(GradientStop) == kGradientStopSize);

// A whole ink's data, decoded.
struct GradientInk {
  GradientInkHeader header;
  std::vector<GradientStop> stops;
};

inline void ReadFixedPoint(ByteReader& in, FixedPoint& point) {
  point.v = in.I32();
  point.h = in.I32();
}

// The first word of ink data: the version of the current layout, or the
// stop count of the older one. 0 when the data is shorter than a word.
inline int32_t GradientDataFirstWord(const void* data, size_t size) {
  return data != nullptr && size >= 4 ? int32_t(LoadLE32(data)) : 0;
}

// The 848-byte header; the caller has checked the size.
inline GradientInkHeader ReadGradientHeader(const void* data) {
  ByteReader in(data, kGradientHeaderSize);
  GradientInkHeader h;
  h.version = in.I32();
  h.revision = in.I32();
  h.kind = in.I32();
  h.flags = in.U32();
  ReadFixedPoint(in, h.startPoint);
  ReadFixedPoint(in, h.endPoint);
  h.stopCount = in.I32();
  h.startLevel = in.I32();
  h.endLevel = in.I32();
  h.reserved44 = in.I32();
  ReadFixedPoint(in, h.editStartPoint);
  ReadFixedPoint(in, h.editEndPoint);
  for (int32_t& w : h.reserved64) w = in.I32();
  in.Bytes(h.colorTable, sizeof h.colorTable);
  return h;
}

inline void WriteGradientHeader(ByteWriter& out, const GradientInkHeader& h) {
  out.I32(h.version).I32(h.revision).I32(h.kind).U32(h.flags);
  out.I32(h.startPoint.v).I32(h.startPoint.h).I32(h.endPoint.v).I32(h.endPoint.h);
  out.I32(h.stopCount).I32(h.startLevel).I32(h.endLevel).I32(h.reserved44);
  out.I32(h.editStartPoint.v).I32(h.editStartPoint.h).I32(h.editEndPoint.v).I32(h.editEndPoint.h);
  for (int32_t w : h.reserved64) out.I32(w);
  out.Bytes(h.colorTable, sizeof h.colorTable);
}

inline GradientStop ReadGradientStop(ByteReader& in) {
  GradientStop stop;
  stop.position = in.I32();
  ReadColorRecord(in, stop.color);
  in.Bytes(stop.name, sizeof stop.name);
  return stop;
}

inline void WriteGradientStop(ByteWriter& out, const GradientStop& stop) {
  out.I32(stop.position);
  WriteColorRecord(out, stop.color);
  out.Bytes(stop.name, sizeof stop.name);
}

// Decodes current-layout ink data: nothing unless the version is 223, the
// stop count is at least 1 and `size` holds the header and every stop.
inline std::optional<GradientInk> ReadGradientInk(const void* data, size_t size) {
  if (data == nullptr || size < kGradientHeaderSize) return std::nullopt;
  GradientInk ink{ReadGradientHeader(data), {}};
  if (ink.header.version != kGradientInkVersion || ink.header.stopCount < 1 ||
      GradientInkSize(uint64_t(ink.header.stopCount)) > size) {
    return std::nullopt;
  }
  ByteReader in(static_cast<const uint8_t*>(data) + kGradientHeaderSize, size - kGradientHeaderSize);
  ink.stops.reserve(size_t(ink.header.stopCount));
  for (int32_t i = 0; i < ink.header.stopCount; ++i) ink.stops.push_back(ReadGradientStop(in));
  return ink;
}

// Encodes the ink with its stop count set to the stops it has.
inline std::vector<uint8_t> WriteGradientInk(const GradientInk& ink) {
  ByteWriter out;
  GradientInkHeader header = ink.header;
  header.stopCount = int32_t(ink.stops.size());
  WriteGradientHeader(out, header);
  for (const GradientStop& stop : ink.stops) WriteGradientStop(out, stop);
  return out.Take();
}

// --- ink data, older layout (no version word; the first word is the stop count)

inline constexpr uint32_t kOldGradientHeaderSize = 56;
inline constexpr uint32_t kOldGradientStopSize = 28;
inline constexpr uint32_t kOldGradientNameSize = 30;
// The old document format that TM_EXPORT_OLD_FILL_DATA converts into.
inline constexpr uint32_t kOldDocumentFormat = 960730;

constexpr uint64_t OldGradientInkSize(uint64_t stopCount) {
  return kOldGradientHeaderSize + kOldGradientStopSize * stopCount;
}
// With the trailing points and stop names.
constexpr uint64_t OldGradientInkFullSize(uint64_t stopCount) { return 72 + 58 * stopCount; }

// Flags of the older layout's 16-bit flag word.
enum OldGradientFlag : uint16_t {
  kOldGradientHueCounter = 0x1,  // clear: the rainbow runs clockwise
  kOldGradientFullTurn = 0x10,
  kOldGradientCounterClockwise = 0x100,
  kOldGradientBands = 0x1000,
};

// --- the working record of the editor and the suite (1396 bytes)

inline constexpr uint32_t kGradientRecordSize = 1396;
inline constexpr int32_t kGradientRecordMaxMid = 32;  // levels, positions, stop points
inline constexpr int32_t kGradientRecordMaxColors = 32;
inline constexpr Fixed kGradientLevelUnset = int32_t(0xFFFF0000);  // -1.0

struct GradientRecord {
  int32_t kind;               // +0
  int32_t reserved4;          // +4
  Fixed startLevel;           // +8: percent; -1.0 not set
  Fixed endLevel;             // +12
  FixedPoint startPoint;      // +16: percent of the box
  FixedPoint endPoint;        // +24
  uint32_t reserved32;        // +32
  uint32_t hitRegion;         // +36: the handles' hit region, 0 none
  int32_t levels[32];         // +40: grey level x 100 per intermediate stop
  ColorRecord colors[32];     // +168: start, end, intermediates
  int32_t stopPoints[32][2];  // +936: (y, x) in document coordinates
  float positions[32];        // +1192: fractions; 1 - fraction for kinds 4, 5
  int32_t midCount;           // +1320
  uint8_t dragging;           // +1324
  uint8_t hasColors;          // +1325
  uint8_t reserved1326[2];    // +1326
  ColorRecord firstColor;     // +1328
  uint32_t reserved1352;      // +1352
  uint32_t inkFlags;          // +1356
  FixedPoint inkStartPoint;   // +1360: fractions
  FixedPoint inkEndPoint;     // +1368
  int32_t handleState[5];     // +1376
};
static_assert(sizeof(GradientRecord) == kGradientRecordSize);
static_assert(offsetof(GradientRecord, levels) == 40);
static_assert(offsetof(GradientRecord, colors) == 168);
static_assert(offsetof(GradientRecord, stopPoints) == 936);
static_assert(offsetof(GradientRecord, positions) == 1192);
static_assert(offsetof(GradientRecord, midCount) == 1320);
static_assert(offsetof(GradientRecord, firstColor) == 1328);
static_assert(offsetof(GradientRecord, inkFlags) == 1356);
static_assert(offsetof(GradientRecord, handleState) == 1376);

// --- messages to the owner of gradient fills

// The panel of the owner's fill kind in the ink palette.
inline constexpr uint32_t TM_GET_PANEL_DIALOG = 10;
struct PanelDialogRecord;
template <>
struct MessageRecord<TM_GET_PANEL_DIALOG> {
  using type = PanelDialogRecord;
};
struct PanelDialogRecord {
  void* dialogProc;  // out
  int16_t dialogId;  // out
  int16_t pad;
  InstanceHandle instance;  // out
};

// messageData the ink data, messageData2 its size: 100 when no stop is
// transparent, 0 when one is.
inline constexpr uint32_t TM_GET_FILL_OPACITY = 242;

// The spot colours of the fill: every stop counts in `stops`, the spot
// colours among them are copied into `colors` (24-byte colour records, a
// block the receiver frees) and counted in `spotColors`.
inline constexpr uint32_t TM_GET_FILL_SPOT_COLORS = 247;
struct FillSpotColorsRecord;
template <>
struct MessageRecord<TM_GET_FILL_SPOT_COLORS> {
  using type = FillSpotColorsRecord;
};
struct FillSpotColorsRecord {
  InkRef ink;
  MemBlock colors;
  int16_t stops;
  int16_t spotColors;
  uint8_t flag;
};

// Conversions of fill data: `source` (of `sourceSize` bytes) into a new
// block the host owns. TM_CONVERT_FILL_DATA makes the current layout;
// TM_EXPORT_OLD_FILL_DATA the older one, for the format kOldDocumentFormat.
inline constexpr uint32_t TM_CONVERT_FILL_DATA = 257;
struct FillDataConversionRecord;
template <>
struct MessageRecord<TM_CONVERT_FILL_DATA> {
  using type = FillDataConversionRecord;
};
inline constexpr uint32_t TM_EXPORT_OLD_FILL_DATA = 258;
template <>
struct MessageRecord<TM_EXPORT_OLD_FILL_DATA> {
  using type = FillDataConversionRecord;
};
struct FillDataConversionRecord {
  uint32_t format;   // kOldDocumentFormat for the export
  uint32_t request;  // 1: convert
  const void* source;
  uint32_t sourceSize;
  MemBlock converted;  // out
};

// Each stop's colour (spot flag cleared when the fill is transparent) and
// name, in order, handed to callbacks->EachColor.
inline constexpr uint32_t TM_ENUM_FILL_COLORS = 260;
struct FillColorCallbacks {
  void* reserved[4];
  void (*EachColor)(void* context, const ColorRecord* color, const char* name);
};
struct EnumFillColorsRecord {
  uint32_t word0;
  const void* data;
  uint32_t dataSize;
  uint32_t word12;
  const FillColorCallbacks* callbacks;
  void* context;
};

// `transparent` becomes 1 when a stop is transparent, else 0.
inline constexpr uint32_t TM_QUERY_FILL_TRANSPARENCY = 261;
struct FillTransparencyQuery;
template <>
struct MessageRecord<TM_QUERY_FILL_TRANSPARENCY> {
  using type = FillTransparencyQuery;
};
struct FillTransparencyQuery {
  const void* data;
  uint32_t dataSize;
  uint8_t reserved[30];
  uint8_t transparent;  // out
};

// Action steps of gradient fills.
inline constexpr uint32_t TM_ACTION_RECORD_FILL = 0x0B000042;
inline constexpr uint32_t TM_ACTION_WRITE_FILL_PARAMS = 0x0B000043;
inline constexpr uint32_t TM_ACTION_READ_FILL_PARAMS = 0x0B000044;

// TM_ACTION_RECORD_FILL: while the host records, a fill or pen ink of a
// module's kind applied to the ink palette's target; its owner records the
// step that applies it again.
struct RecordFillMessage {
  const void* data;  // the ink's data as stored
  uint32_t size;
  const char* name;
  int32_t target;  // 0 the fill, 1 the pen
};

// Notifications around the host's collection of objects, and the one that
// tells the gradient tools which object to edit (data: pointer to the object).
inline constexpr uint32_t TM_NOTIFY_COLLECT_BEGIN = 0x2C000026;
inline constexpr uint32_t TM_NOTIFY_COLLECT_END = 0x2C000027;
inline constexpr uint32_t TM_NOTIFY_EDITED_OBJECT = 0x2C000028;
// TM_NOTIFY_COLLECT_BEGIN hands its listeners a pointer to the pass's block
// of these; a listener may grow it by one entry whose procedure is to be
// called with the code above and a pointer to each object of the pass.
struct CollectEntry {
  int16_t word0;
  int16_t word2;
  int32_t word4;
  ProcHandle proc;
  int32_t reserved;
};

// TM_ACTION_WRITE_FILL_PARAMS: the host keeps a fill of the module's kind in
// a descriptor item of its own (ActionService::PutInk) and asks the ink's
// owner to write it through `writer`; TM_ACTION_READ_FILL_PARAMS: the host
// gives the owner a reader over what it wrote and gets the ink back
// (ActionService::ReadInk).
struct ActionWriter;
struct ActionReader;
struct WriteFillParamsMessage {
  ActionWriter* writer;
  const void* data;  // the ink's data as stored
  uint32_t size;
  const char* name;
  int32_t target;  // 0 the fill, 1 the pen
  int32_t status;  // out
};
struct ReadFillParamsMessage {
  ActionReader* reader;
  MemBlock block;    // out: current-layout ink data, the caller's to free
  uint32_t size;     // out
  uint32_t inkKind;  // out: the owner's ink kind
  int32_t maxNameLength;
  char* name;
  int32_t* target;  // written when status is 0
  int32_t status;   // out
};
template <>
struct MessageRecord<TM_ACTION_WRITE_FILL_PARAMS> {
  using type = WriteFillParamsMessage;
};
template <>
struct MessageRecord<TM_ACTION_READ_FILL_PARAMS> {
  using type = ReadFillParamsMessage;
};

}  // namespace lm
