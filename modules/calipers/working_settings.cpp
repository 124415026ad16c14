#include "working_settings.h"

#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::calipers {
namespace {

constexpr Fixed kWorkingSettingsPointsPerCentimetre = 1857713;

Fixed PointsPerUnit(int16_t units) {
  switch (units) {
    case 1: return IntToFixed(72);
    case 3: return kWorkingSettingsPointsPerCentimetre;
    case 4: return IntToFixed(12);
    default: return kFixedOne;  // pixels and unknown codes
  }
}

Fixed* Lengths(DimStandard& standard) { return &standard.witnessExtension; }
constexpr int kLengthCount = 8;

// A percentage of a whole size, rounded up from one half.
int16_t PercentOf(int16_t size, Fixed percent) {
  const Fixed scaled = Host().FixedMul(IntToFixed(size), Host().FixedDiv(percent, IntToFixed(100)));
  return int16_t(FixedRound(scaled));
}

}  // namespace

Fixed UnitScale(int16_t units, Fixed a, Fixed b) {
  return Host().FixedDiv(Host().FixedMul(PointsPerUnit(units), a), b);
}

int32_t PrecisionMultiplier(int16_t precision) {
  switch (precision) {
    case 1: return 1;
    case 2: return 10;
    case 3: return 100;
    case 4: return 1000;
    case 5: return 10000;
    case 6: return 0;
    default: return 1000;
  }
}

void ScaleStandardLengths(DimStandard& standard) {
  const Fixed factor = UnitScale(int16_t(standard.units), kFixedOne, kFixedOne);
  Fixed* lengths = Lengths(standard);
  for (int i = 0; i < kLengthCount; ++i) lengths[i] = Host().FixedMul(lengths[i], factor);
  standard.spare1 = standard.spare2 = 0;
}

void UnscaleStandardLengths(DimStandard& standard) {
  const Fixed factor = UnitScale(int16_t(standard.units), kFixedOne, kFixedOne);
  Fixed* lengths = Lengths(standard);
  for (int i = 0; i < kLengthCount; ++i) lengths[i] = Host().FixedDiv(lengths[i], factor);
  standard.spare1 = standard.spare2 = 0;
}

void SetDisplayScale(int16_t tool) {
  DimFormat& format = Working().workingFormat;
  format.unitFactor = kFixedOne;
  if (tool == kDimAngular) {
    format.unitScale = Host().FixedDiv(format.customScaleFrom, format.customScaleTo);
  } else if (format.customUnits != 0) {
    format.unitScale = UnitScale(int16_t(format.units), format.customScaleFrom, format.customScaleTo);
  } else {
    Fixed unitLength = kFixedOne;
    int16_t factor = 1;
    if (Host().GetDocumentUnitScale(&unitLength, &factor) != 0) unitLength = kFixedOne, factor = 1;
    format.unitScale = unitLength;
    format.unitFactor = IntToFixed(factor);
  }
}

void LoadDimToolSettings(const DimToolData& data) {
  WorkingSettings& working = Working();
  const FormatFamily family = FormatFamilyOf(data.currentTool);
  working.workingFormat = data.formats[family == kFamilyNone ? kFamilyAngular : family];
  SetDisplayScale(data.currentTool);
  working.workingStandard = data.standard;
  ScaleStandardLengths(working.workingStandard);
  SetUpDimTextMetrics(nullptr);
}

void LoadRecordSettings(const DimensionRecord& record) {
  WorkingSettings& working = Working();
  working.workingFormat = record.format;
  SetDisplayScale(record.kind);
  working.workingStandard = record.standard;
  ScaleStandardLengths(working.workingStandard);
  if (DimToolState* state = GetDimToolState()) {
    state->textAngle = 0;
    state->placementValue = 0;
  }
}

void SetUpDimTextMetrics(const DimensionRecord* record) {
  DimToolState* state = GetDimToolState();
  if (state == nullptr) return;
  DimLabelStyle& style = state->labelStyle;
  HostContext& context = *ModuleHostGlobals->hostContext;
  if (record != nullptr) {
    style.fontNumber = record->fontNumber;
    style.fontStyle = record->fontStyle;
    style.fontSize = record->fontSize;
  } else if (context.drawState->font == 0) {
    style.fontNumber = 1;
    style.fontStyle = 0;
    style.fontSize = 12;
  } else {
    TextStyle current{};
    Host().GetDefaultTextStyle(&current);
    style.fontNumber = current.font;
    style.fontStyle = int8_t(current.face);
    style.fontSize = current.size;
  }
  const DimStandard& standard = Working().workingStandard;
  style.smallSize = PercentOf(style.fontSize, standard.toleranceSizeScale);
  DrawPortProcs& port = *context.drawPort;
  port.SetTextFont(style.fontNumber);
  port.SetTextStyle(style.fontStyle);
  port.SetTextSize(IntToFixed(style.fontSize));
  FontMetrics metrics{};
  Host().GetFontMetrics(&metrics);
  style.ascent = metrics.ascent;
  style.descent = metrics.descent;
  style.lineHeight = int16_t(style.ascent + style.descent);
  port.SetTextSize(IntToFixed(style.smallSize));
  Host().GetFontMetrics(&metrics);
  style.smallAscent = metrics.ascent;
  style.smallDescent = 0;
  style.smallHeight = style.smallAscent;
  port.SetTextSize(IntToFixed(style.fontSize));
  style.toleranceSpacing = PercentOf(style.lineHeight, standard.toleranceSpaceScale);
}

}  // namespace lm::calipers
