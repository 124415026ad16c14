#include "dim_settings.h"

#include <cstring>

#include "calipers_ids.h"
#include "click_state.h"
#include "dim_standards.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::calipers {

FormatFamily FormatFamilyOf(int16_t tool) {
  if (tool >= kDimHorizontal && tool <= kDimObjectSide) return kFamilyLinear;
  if (tool == kDimAngular) return kFamilyAngular;
  if (tool >= kDimRadial && tool <= kDimCenter) return kFamilyRadial;
  if (tool == kDimArea || tool == kDimPerimeter) return kFamilyObjectInfo;
  return kFamilyNone;
}

WorkingSettings& Working() {
  static WorkingSettings settings{};
  return settings;
}

namespace {

bool MetricConvention() { return ModuleHostGlobals->hostModeValue != 0; }

// A C text into a length-prefixed field of `size` bytes.
void StoreSuffix(uint8_t* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(reinterpret_cast<char*>(field), text, size - 1);
  Host().ToLengthPrefixedString(field);
}

}  // namespace

DimFormat MakeDimFormat() {
  DimFormat format{};
  format.arrowsInside = 1;
  format.leadingCharacter = 1;
  format.rdSymbols = 1;
  format.textDisplay = 1;
  format.precision = 2;
  format.toleranceMode = 1;
  format.toleranceUpper = kFixedOne / 2;
  format.toleranceLower = -kFixedOne / 2;
  format.unitFactor = kFixedOne;
  format.unitScale = IntToFixed(72);
  format.customScaleFrom = kFixedOne;
  format.customScaleTo = kFixedOne;
  if (MetricConvention()) {
    format.units = 3;
    StoreSuffix(format.unitSuffix, sizeof format.unitSuffix, ToolString().FromResource(kStrCentimetreSuffix).Text());
  } else {
    format.units = 1;
    StoreSuffix(format.unitSuffix, sizeof format.unitSuffix, "\"");
  }
  return format;
}

DimStandard MakeDimStandard() {
  DimStandard standard{};
  standard.toleranceSpaceScale = IntToFixed(100);
  standard.toleranceSizeScale = IntToFixed(100);
  standard.textGap = kFixedOne / 16;
  standard.leadCharacterLength = kFixedOne / 8;
  standard.outsideLineLength = kFixedOne / 4;
  standard.centerGap = kFixedOne / 16;
  standard.centerExtension = kFixedOne / 8;
  standard.centerLength = kFixedOne / 4;
  standard.units = 1;
  return standard;
}

int32_t DefaultStandardId() { return MetricConvention() ? kStrStandardIso : kStrStandardAnsi; }

DimToolData* GetDimToolData() {
  const int16_t tool = Host().FindToolByCode(kDimensionOwner);
  if (tool < 0) return nullptr;
  return static_cast<DimToolData*>(Host().GetToolDataBlock(tool));
}

bool InitDimToolData(DimToolData* data) {
  const int32_t standardId = DefaultStandardId();
  if (data != nullptr) {
    ResetDimClickState(data);
    const DimFormat format = MakeDimFormat();
    for (DimFormat& family : data->formats) family = format;
    // The angular format writes degrees; the sign's byte follows the edition.
    const int16_t mode = ModuleHostGlobals->hostModeValue;
    const char* degree = mode == 1 ? "\xDF" : mode == 2 ? "$" : "\xB0";
    DimFormat& angular = data->formats[kFamilyAngular];
    StoreSuffix(angular.unitSuffix, sizeof angular.unitSuffix, degree);
    BuiltInStandard(data->standard, standardId);
  }
  WorkingSettings& working = Working();
  BuiltInStandard(working.workingStandard, standardId);
  BuiltInStandard(working.savedStandard, standardId);
  return data != nullptr;
}

bool StoreToolFormat(DimToolData& data, int16_t tool, const DimFormat& format) {
  const FormatFamily family = FormatFamilyOf(tool);
  if (family == kFamilyNone) return false;
  data.formats[family] = format;
  return true;
}

void SaveWorkingSettings() {
  WorkingSettings& working = Working();
  working.savedStandard = working.workingStandard;
  working.savedFormat = working.workingFormat;
  if (DimToolState* state = GetDimToolState()) state->savedPlacing = state->placing;
}

void RestoreWorkingSettings() {
  WorkingSettings& working = Working();
  working.workingStandard = working.savedStandard;
  working.workingFormat = working.savedFormat;
  if (DimToolState* state = GetDimToolState()) state->placing = state->savedPlacing;
}

void SetDefaultStandard(DimensionRecord& record) {
  BuiltInStandard(record.standard, DefaultStandardId());
  record.linkedObject1 = 0;
  record.linkedObject2 = 0;
}

}  // namespace lm::calipers
