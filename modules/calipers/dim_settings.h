// The settings every dimension is drawn under: the tool data block with one
// format per tool family and the current standard, the defaults that follow
// the host's measurement convention, and the module-wide working and saved
// pairs that drawing and measuring read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/dimension_records.h"
#include "sdk/dimension_unit_styles.h"

namespace lm::calipers {

// The tool's data block (not stored): the module's own 372 bytes, then the
// unit styles other modules set.
struct DimToolData {
  union {
    int16_t currentTool;  // 1..17
    int16_t toolNumber;
  };
  int16_t secondWord;
  union {
    uint32_t document;  // the document a tool tracks the mouse in, 0 otherwise
    uint32_t workDocument;
  };
  DimFormat formats[4];  // by FormatFamily
  DimStandard standard;
  uint32_t userStandardCount;
  DimUnitStyles unitStyles;
};
static_assert(offsetof(DimToolData, unitStyles) == kDimUnitStylesOffset);
static_assert(sizeof(DimToolData) == kDimUnitStylesOffset + sizeof(DimUnitStyles));

enum FormatFamily : int {
  kFamilyNone = -1,
  kFamilyLinear = 0,      // tools 1-11
  kFamilyRadial = 1,      // 13-15
  kFamilyAngular = 2,     // 12
  kFamilyObjectInfo = 3,  // 16-17
};

// The format family of a tool; kFamilyNone outside 1..17.
FormatFamily FormatFamilyOf(int16_t tool);

// The pair that governs the dimension being built or drawn, and the pair it
// is saved into while another dimension is drawn in between.
struct WorkingSettings {
  DimFormat workingFormat;
  DimFormat savedFormat;
  DimStandard workingStandard;
  DimStandard savedStandard;
};
WorkingSettings& Working();

// The constructed records: the format's inch or metric column by the host's
// measurement convention, the standard's constructed values.
DimFormat MakeDimFormat();
DimStandard MakeDimStandard();

// The string id of the default built-in standard: ANSI under the inch
// convention, ISO under the metric one.
int32_t DefaultStandardId();

// The data block of the tool 'DIMN'; null when the module is not initialised.
DimToolData* GetDimToolData();

// Fills a fresh block; false without one (the working and saved standards
// get the default standard either way).
bool InitDimToolData(DimToolData* data);

// Copies `format` into the family of `tool`; other families stay as they are.
// False for a tool outside 1..17.
bool StoreToolFormat(DimToolData& data, int16_t tool, const DimFormat& format);

// Working pair <-> saved pair, with the tool state's placement value.
void SaveWorkingSettings();
void RestoreWorkingSettings();

// The default built-in standard into the record, both linked objects 0.
void SetDefaultStandard(DimensionRecord& record);

}  // namespace lm::calipers
