// The stored data of an EPSF object (a plug-in object of the EPSF module,
// owner 'EGIN'): a fixed part of 412 bytes, then the name pool, the
// PostScript (embedded objects only), the plate entries, the font index and
// the preview block. Every offset counts from the start of the record; the
// record is stored as it lies in memory, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"
#include "sdk/records.h"

namespace lm {

inline constexpr uint32_t kEpsfOwner = FourCC("EGIN");
// Tags: embedded PostScript, a placed reference, embedded with OPI comments,
// and the tag the import module gives the records it makes.
inline constexpr uint32_t kEpsfEmbedded = FourCC("EGIN");
inline constexpr uint32_t kEpsfReference = FourCC("EPrx");
inline constexpr uint32_t kEpsfOpi = FourCC("EOPI");
inline constexpr uint32_t kEpsfMadeByImport = FourCC("ioft");

// A text of at most 31 characters after its length byte.
using ShortText = uint8_t[32];

// What the header comments of an EPS file say.
struct EpsInfo {
  int16_t bounds[4];    // top = lower y, left = lower x, bottom = upper y, right = upper x
  uint32_t colorFlags;  // kEpsColor...
  ShortText title;
  ShortText creator;
  ShortText creationDate;
  uint32_t smallestPlateOffset;  // of the plate-file comments; 0 when none
};
static_assert(sizeof(EpsInfo) == 112);

enum EpsColorFlag : uint32_t {
  kEpsPlateComments = 0x01,
  kEpsPlateFileComments = 0x02,
  kEpsCyan = 0x04,
  kEpsMagenta = 0x08,
  kEpsYellow = 0x10,
  kEpsBlack = 0x20,
  kEpsCustomColors = 0x40,
};

// A colour or plate of the file.
struct PlateEntry {
  char name[32];        // terminated
  ColorRecord color;    // model 0: no colour given
  uint32_t dataType;    // 'EPS ', 'TIFF', 'JPEG' or 0
  uint32_t dataOffset;  // from the start of the PostScript
  uint32_t dataLength;
  uint8_t unused[12];
};
static_assert(sizeof(PlateEntry) == 80);
static_assert(offsetof(PlateEntry, color) == 32 && offsetof(PlateEntry, dataType) == 56);

// A font's name in the name pool.
struct FontIndexEntry {
  uint32_t offset;  // from the start of the name pool
  uint32_t length;  // with its NUL
};
static_assert(sizeof(FontIndexEntry) == 8);

struct EpsfRecord {
  uint32_t tag;
  uint32_t loaded;  // 1 once the record is complete
  EpsInfo info;
  // The PostScript's length (embedded) or its offset in the referenced file;
  // the smallest plate-data offset instead when plate-file comments gave one.
  uint32_t postScriptSize;
  uint32_t fontCount;
  uint32_t plateCount;
  uint32_t plateOffset;
  uint32_t fontIndexOffset;
  uint32_t previewOffset;
  uint32_t postScriptOffset;
  uint32_t namePoolOffset;  // always 412
  char path[260];           // the EPS file's path, terminated
};
static_assert(sizeof(EpsfRecord) == 412);
static_assert(offsetof(EpsfRecord, postScriptSize) == 120 && offsetof(EpsfRecord, path) == 152);
inline constexpr uint32_t kEpsfNamePoolOffset = 412;

// 241: the old-document module hands the EPSF data of an old document to the
// EPSF module, which fills the EPSF object the sender made (its kind and
// owner set) with a record of its own, the preview included.
inline constexpr uint32_t TM_CONVERT_OLD_EPSF = 241;
struct ConvertOldEpsfRequest;
template <>
struct MessageRecord<TM_CONVERT_OLD_EPSF> {
  using type = ConvertOldEpsfRequest;
};
struct ConvertOldEpsfRequest {
  uint32_t unused;
  const void* oldRecord;   // the OldEpsfRecord, in native byte order
  uint32_t oldRecordSize;  // its bytes, the PostScript and the preview included
  ObjectRef object;        // the object to fill
  const void* fontTable;   // the old document's font table: names 132 bytes apart from byte 4
  uint8_t done;            // out: 1 when the object was filled
};

// The EPSF data of an old document: a fixed part, then the PostScript and
// the preview.
struct OldEpsfRecord {
  int16_t previewKind;  // 1 none, 2 Windows metafile, 3 device-independent bitmap, 4 pixel map
  int16_t bounds[4];    // as in EpsInfo
  uint8_t unused10[2];
  uint8_t title[32];  // length byte, then the text
  uint8_t creator[32];
  uint8_t date[32];
  uint8_t unused108[74];
  uint8_t postScriptSize[4];  // 32-bit, at 182 (not aligned)
  uint8_t previewSize[4];     // 32-bit; 0 = no preview
  int16_t fonts[20][2];       // index into the font table (-1 ends the list) and style
};
static_assert(sizeof(OldEpsfRecord) == 270);

}  // namespace lm
