// Units of measure: the host's table of units (HostGlobals::unitRecords)
// and the record of the unit a document measures in, which carries the
// unit's length in points.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm {

// Unit codes of a unit record's first word.
enum UnitCode : int16_t {
  kUnitCodeInch = 1,
  kUnitCodePoint = 2,
  kUnitCodeCentimetre = 3,
  kUnitCodePica = 4,
  kUnitCodePixel = 5,
  kUnitCodeMillimetre = 6,
};

// One unit of the host's table.
struct HostUnitRecord {
  int16_t unit;      // UnitCode
  int16_t places;    // decimal places shown
  int16_t words[2];  // reserved, 0
  int32_t word8;     // reserved, 0
  char name[28];     // short name, terminated
};
static_assert(sizeof(HostUnitRecord) == 40);

// The host's table holds one record per unit code, in code order: record 2
// (counted from 0) is the centimetre.
inline constexpr int32_t kHostUnitRecordCount = 6;
inline constexpr int32_t kUnitRecordCentimetre = 2;

// A document's unit: the host record with its scale inserted at byte 12.
struct DocumentUnitRecord {
  int16_t unit;
  int16_t places;
  int16_t words[2];
  int32_t word8;
  Fixed scale;  // points per unit
  char name[28];
};
static_assert(sizeof(DocumentUnitRecord) == 44);

}  // namespace lm
