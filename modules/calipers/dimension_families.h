// The drawing, rebuilding and settings routines that each family of
// dimension tools brings. The linear, radial, angular and centre-mark tools
// fill their entries when they are built; an entry left empty draws nothing,
// and a rebuild without one stores the record back unchanged.
#pragma once

#include <cstdint>

#include "dim_settings.h"
#include "sdk/procs/documents_types.h"

namespace lm::calipers {

struct FamilyRoutines {
  // TM_OBJECT_DRAW of a live object into `area`.
  int32_t (*draw)(ObjectRef object, const FixedRect& area);
  // Recomputes the graphics of `copy` for the object's frame and stores it.
  void (*rebuild)(DimensionRecord& copy, ObjectRef object);
  // Draws stored data without a live object.
  void (*drawData)(const DimensionRecord& record, const FixedRect& area);
};

enum DimensionFamily : int {
  kDrawLinear = 0,  // kinds 1-11
  kDrawAngular,     // 12
  kDrawRadial,      // 13, 14
  kDrawCenter,      // 15
  kDrawFamilyCount,
};

// A tool family's click code: the press's document point and the tool
// number; the result tells the routing what became of the new object.
using ToolClickRoutine = int32_t (*)(DimToolData* data, Fixed v, Fixed h, int16_t tool);

struct DimensionRoutines {
  FamilyRoutines families[kDrawFamilyCount];
  // Tools 1-11, 12, 13-14, 15 and 16-17; without one a press makes nothing
  // (kClickNoDimension).
  ToolClickRoutine linearClick;
  ToolClickRoutine angularClick;
  ToolClickRoutine radialClick;
  ToolClickRoutine centerMarkClick;
  ToolClickRoutine areaClick;
  // The modal settings dialog on the tool data; 1 only for OK.
  uint8_t (*runSettingsDialog)(DimToolData* data);
};
DimensionRoutines& Routines();

// Results of a tool's click code.
enum ToolClickResult : int32_t {
  kClickNoDimension = -101,  // nothing made: the new object goes
  kClickFailed = -1,         // the object goes and the tool's use ends
  kClickKeep = -102,         // the object stays as it is
  kClickKeepToo = -103,
  kClickUnknownTool = -31416,
};

// The family that draws a kind; -1 for kinds 16, 17 and any other.
int DrawFamilyOf(int16_t kind);

int32_t DrawDimension(ObjectRef object, int16_t kind, const FixedRect& area);
void RebuildDimension(DimensionRecord& copy, ObjectRef object);
void DrawDimensionData(const DimensionRecord& record, const FixedRect& area);
uint8_t RunDimensionSettingsDialog(DimToolData* data);

// A point of the object's frame as the 2.30 fractions the record keeps, and back.
DimensionRecord::FractPoint FractionOfFrame(const FixedRect& frame, const FixedPoint& point);
FixedPoint PointOfFrame(const FixedRect& frame, const DimensionRecord::FractPoint& fraction);

}  // namespace lm::calipers
