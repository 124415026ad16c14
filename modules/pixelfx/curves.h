// Curves: every plane remapped through a 256-entry table that the user
// shapes as up to 19 control points joined by a natural spline (points
// mode) or draws by hand (freehand mode); in RGB and CMYK the composite
// curve follows each colour channel's own, folded into combined tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "curve_math.h"
#include "filter_protocol.h"
#include "sdk/procs/files_types.h"

namespace lm::pixelfx {

inline constexpr int32_t kCurveCount = 27;
inline constexpr int32_t kMostCurvePoints = 19;
inline constexpr int32_t kCurvesPiplId = 17010;

struct CurveRecord {
  int16_t pointCount;                   // 2..19
  CurvePoint points[kMostCurvePoints];  // increasing inputs
  uint8_t pointTable[256];
  uint8_t combinedPointTable[256];  // curves 1..4: curve 0's point table after this one's
  uint8_t mapTable[256];            // the freehand curve
  uint8_t combinedMapTable[256];
  uint8_t unused1102[2];
  int32_t changed;  // edited in the current mode since the last switch
};
static_assert(sizeof(CurveRecord) == 1108);
static_assert(offsetof(CurveRecord, pointTable) == 78);
static_assert(offsetof(CurveRecord, changed) == 1104);

// The settings block, kept whole under the filter's id.
struct CurvesSettings {
  int16_t currentCurve;
  uint8_t unused2[2];
  CurveRecord curves[kCurveCount];
  int16_t editMode;        // 0 points, 1 freehand
  int16_t percentDisplay;  // 1: ink percentages, both axes reversed
  int16_t detailWord;      // carried along, read by nothing
  int16_t cursorId;        // the cursor last set over the graph
  uint8_t showDialog;
  uint8_t unused29929[3];
  Progress progress;
  uint32_t previewOn;
  int32_t compositeChannelCount;  // colour channels named by the composite entry
};
static_assert(sizeof(CurvesSettings) == 29948);
static_assert(offsetof(CurvesSettings, editMode) == 29920);
static_assert(offsetof(CurvesSettings, showDialog) == 29928);
static_assert(offsetof(CurvesSettings, progress) == 29932);
static_assert(offsetof(CurvesSettings, compositeChannelCount) == 29944);

// Two points (0, 0) and (255, 255), identity tables, `changed` set.
void ResetCurve(CurveRecord& curve);
// Every curve reset, curve 0 current.
void ResetCurves(CurvesSettings& s);
// After a change of curve k (0..26): its tables of the current mode
// rebuilt (the point table from the points) and the combined tables it
// touches; curve 0 reaches every colour channel's.
void CurveChanged(CurvesSettings& s, int32_t k);
// Every combined table of the mode from the own tables.
void CombineAllCurveTables(CurvesSettings& s);
// A curve's points: 2..19, each 0..255, inputs strictly increasing.
bool CurvePointsValid(int32_t count, const CurvePoint* points);
// The table of the current mode: own or combined.
const uint8_t* CurveTable(const CurvesSettings& s, int32_t k, bool combined);
uint8_t* CurveTable(CurvesSettings& s, int32_t k, bool combined);

// The settings files. Every reader refuses the whole file (curves
// unchanged) with the pipe's status or -1; the size is checked first.
enum class CurvesFileKind : uint8_t { kPoints = 1, kMap = 2, kTransfer = 3 };
// Points (".CRV", ".ACV") set points mode, maps (".AMP") freehand mode,
// a transfer file (".ATF") curve 0's points; the combined tables follow.
int16_t ReadCurvesFile(FileSpec file, CurvesFileKind kind, CurvesSettings& s);
// Points mode writes the points of max(planes + 1, 5) curves, freehand
// mode the map tables of planes + 1 curves.
int16_t WriteCurvesFile(FileSpec file, const CurvesSettings& s, int32_t planes);
// The largest file of each kind.
uint32_t LargestCurvesFile(CurvesFileKind kind);

CurvesSettings& CurvesOf(FilterRecord& record);
int16_t RerunCurves(FilterRecord& record);
// The dialog (curves_dialog.cpp): 0 OK, -128 Cancel or the error that ended it.
int16_t RunCurvesDialog(FilterRecord& record);

}  // namespace lm::pixelfx
