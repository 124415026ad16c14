#include "dimension_families.h"

#include "angular_tool.h"
#include "area_dimension.h"
#include "center_mark.h"
#include "dim_linear_layout.h"
#include "dim_linear_tools.h"
#include "dim_settings_dialog.h"
#include "radial_dimension.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::calipers {

DimensionRoutines& Routines() {
  static DimensionRoutines routines = [] {
    DimensionRoutines installed{};
    installed.runSettingsDialog = &EditDimSettings;
    installed.linearClick = &LinearDimensionClick;
    installed.families[kDrawLinear] = {&DrawLinearDimension, &RebuildLinearDimension, &DrawLinearPreview};
    installed.angularClick = &AngularMouseDown;
    installed.families[kDrawAngular] = {&DrawAngularDimension, &RebuildAngularDimension, &DrawAngularDimensionData};
    installed.centerMarkClick = &CenterMarkMouseDown;
    installed.families[kDrawCenter] = {&DrawCenterMark, &RebuildCenterMark, &DrawCenterMarkData};
    installed.radialClick = &RadialDimensionClick;
    installed.families[kDrawRadial] = {&DrawRadialDimension, &RebuildRadialDimension, &DrawRadialPreview};
    installed.areaClick = &AreaDimensionClick;
    return installed;
  }();
  return routines;
}

int DrawFamilyOf(int16_t kind) {
  if (kind >= kDimHorizontal && kind <= kDimObjectSide) return kDrawLinear;
  if (kind == kDimAngular) return kDrawAngular;
  if (kind == kDimRadial || kind == kDimDiameter) return kDrawRadial;
  if (kind == kDimCenter) return kDrawCenter;
  return -1;
}

int32_t DrawDimension(ObjectRef object, int16_t kind, const FixedRect& area) {
  const int family = DrawFamilyOf(kind);
  if (family < 0 || Routines().families[family].draw == nullptr) return 0;
  return Routines().families[family].draw(object, area);
}

void RebuildDimension(DimensionRecord& copy, ObjectRef object) {
  const int family = DrawFamilyOf(copy.kind);
  if (family < 0) return;
  if (auto rebuild = Routines().families[family].rebuild) {
    rebuild(copy, object);
  } else {
    Host().SetObjectData(object, &copy, kDimensionRecordSize);
  }
}

void DrawDimensionData(const DimensionRecord& record, const FixedRect& area) {
  const int family = DrawFamilyOf(record.kind);
  if (family >= 0 && Routines().families[family].drawData != nullptr)
    Routines().families[family].drawData(record, area);
}

uint8_t RunDimensionSettingsDialog(DimToolData* data) {
  return Routines().runSettingsDialog != nullptr ? Routines().runSettingsDialog(data) : 0;
}

DimensionRecord::FractPoint FractionOfFrame(const FixedRect& frame, const FixedPoint& point) {
  return {Host().FractDiv(point.v - frame.top, frame.bottom - frame.top),
          Host().FractDiv(point.h - frame.left, frame.right - frame.left)};
}

FixedPoint PointOfFrame(const FixedRect& frame, const DimensionRecord::FractPoint& fraction) {
  return {frame.top + Host().FractMul(frame.bottom - frame.top, fraction.v),
          frame.left + Host().FractMul(frame.right - frame.left, fraction.h)};
}

}  // namespace lm::calipers
