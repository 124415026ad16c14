// Dimensions: the file keeps a dimension as a kind-52 record of 384 bytes of
// data (or, in older files, as a line of a dimension style); the host's
// dimensioning module keeps its own 420-byte record. The values are carried
// across field by field both ways; the module draws and lays them out.
#pragma once

#include <cstdint>

#include "objects/object_record.h"
#include "sdk/dimension_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::legacydoc {

class DocumentReader;

inline constexpr uint32_t kStoredDimensionSize = 384;
// Where the stored data keeps the arrowhead, and the byte that puts one at both ends.
inline constexpr uint32_t kStoredDimensionArrowhead = 152;
inline constexpr uint32_t kStoredDimensionBothEnds = 182;

// A new record with the dimensioning module's defaults.
DimensionRecord DefaultDimensionData();
// The stored data (384 bytes, the file's order) over `out`'s defaults; the
// font number is the host's for the stored font name.
void MapDimensionData(const uint8_t* stored, bool windows, DimensionRecord& out);
// The 384 bytes a file keeps for `record` (Windows order).
void UnmapDimensionData(const DimensionRecord& record, uint8_t out[kStoredDimensionSize]);

// The label precision for a unit shown as decimals (`decimals`) of
// `denominator` parts; `current` stays for any other denominator.
int16_t PrecisionCode(bool decimals, int32_t denominator, int16_t current);

// A kind-52 'DIMN' record into `object` (already kind 52 with the frame,
// pen and fill). 0, or the host's failure; *skip drops the record.
int32_t ConvertDimensionObject(DocumentReader& reader, int32_t number, const ObjectRecord& record, ObjectRef object,
                               bool* skip);
// A line of a dimension style as an oblique dimension between its ends
// `from` and `to`, rebuilt by the dimensioning module; `arrowhead` the
// line's 30 stored bytes in the file's order, or null for the standard one.
// 0, the host's failure, or kDimensionRefused when the module would not
// rebuild it.
inline constexpr int32_t kDimensionRefused = 1;
int32_t ConvertDimensionLine(DocumentReader& reader, const ObjectRecord& record, const FixedPoint& from,
                             const FixedPoint& to, const uint8_t* arrowhead, ObjectRef object);

}  // namespace lm::legacydoc
