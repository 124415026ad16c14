// The stored data of an EPSF object (a plug-in object of the EPSF module,
// owner 'EGIN'): a fixed part of 412 bytes, then the name pool, the
// PostScript (embedded objects only), the plate entries, the font index and
// the preview block. Every offset counts from the start of the record; the
// record is stored as it lies in memory, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"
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

}  // namespace lm
