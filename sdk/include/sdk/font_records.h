// Fixed-layout font records modules exchange with the host. All are
// pointer-free, native byte order.
#pragma once

#include <cstdint>

namespace lm {

// Face flags of a family record: which real faces the family has.
enum FontFaceFlags : uint16_t {
  kFamilyHasRegular = 0x1,
  kFamilyHasBold = 0x2,
  kFamilyHasItalic = 0x4,
  kFamilyHasBoldItalic = 0x8,
};

// One record of the family table; the table's first record is its head
// (an empty name, `fontNumber` = the count of records after it).
struct FontFamilyRecord {
  uint8_t name[40];  // length-prefixed, at most 39 characters
  uint16_t faceFlags;
  int16_t fontNumber;
};
static_assert(sizeof(FontFamilyRecord) == 44);

// One record of GetFontList, after the list's 2-byte count.
struct FontListEntry {
  int16_t fontNumber;
  char name[64];       // NUL-terminated
  int16_t technology;  // FontTechnologyCode
  uint16_t faceFlags;
  int16_t doubleByte;  // nonzero for a double-byte (Japanese) face
  int16_t available;   // nonzero when the face is installed
  uint8_t reserved[26];
};
static_assert(sizeof(FontListEntry) == 100);
inline constexpr int kFontListHeaderSize = 2;

// A font as a stored document describes it: the description finds the font
// again in a later run by its name.
struct FontDescription {
  int16_t fontNumber;
  uint16_t flags;  // 0x1: the number is an id to ask the host for the name
  int16_t technology;
  int16_t style;      // bit 0 bold, bit 1 italic
  uint8_t name[128];  // length-prefixed
};
static_assert(sizeof(FontDescription) == 136);

// The request of GetStyledFontName.
struct FontFileRecord {
  char name[32];  // NUL-terminated, at most 31 characters
  int16_t style;  // 1 italic, 2 bold, 3 both, 0 plain
};
static_assert(sizeof(FontFileRecord) == 34);

// The answer of GetStyledFontName: NUL-terminated paths, empty when absent.
inline constexpr int kFontPathSize = 260;
struct StyledFontFiles {
  char fontFile[kFontPathSize];
  char metricsFile[kFontPathSize];     // the printer font metrics (.pfm) file
  char multipleMaster[kFontPathSize];  // non-empty for a multiple-master instance
};
static_assert(sizeof(StyledFontFiles) == 3 * 260);

}  // namespace lm
