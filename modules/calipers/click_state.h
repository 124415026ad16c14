// The click state of the dimension tools (shared slot 'DIMN' 1): the progress
// of a tool's clicks between presses and the prompt shown beside the cursor;
// and the small routines every tool shares: the record of a dimension
// object, points through an object's transformation, and waiting for the
// click that ends tracking.
#pragma once

#include <cstdint>

#include "sdk/dimension_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::calipers {

struct DimToolData;

struct DimClickState {
  int16_t promptShown;  // 1 after SetClickPrompt
  int16_t pad2;
  uint32_t promptPoint;  // packed window point, vertical in the low half
  char* promptText;      // host memory block, NUL-terminated, or null
  int32_t clickStep;     // -1 after a reset
  int32_t clickValue;
  FixedPoint points[5];  // what the linear and angular tools keep between clicks
  int16_t promptEnabled;
  int16_t resetWord;
  uint32_t document;  // the document current at the last GetDimClickState
  int32_t noDraw;     // 1 while dimension pieces only grow bounds
};

bool SetDimClickState(const DimClickState& source);
DimClickState* GetDimClickState();
// currentTool 1, the second word 0 (`data` null: the tool data of 'DIMN');
// an existing click state goes back to idle with "Click 1st Point".
void ResetDimClickState(DimToolData* data);
// The module string `id` as the new prompt text (the old one freed); null
// when there is no such string, no click state or no memory.
char* LoadClickPromptText(int16_t id);
void FreeClickPromptText();
void SetClickPrompt(int16_t id);
// Draws the prompt text 5 pixels right of and below the packed window
// point, combined with the screen by `rasterOp`: drawn twice with
// kPromptRasterOp at one place it is gone again. Nothing without a text.
inline constexpr uint32_t kPromptRasterOp = 0x990066;
void DrawClickPrompt(uint32_t point, uint32_t rasterOp);
// The string in the host's status line, field 3 unless `field` is given.
void ShowStatusPrompt(int16_t id, const uint8_t* field);
void FreeDimClickState();

// The object's DimensionRecord in host memory: a plug-in object (its kind,
// a signed byte, less 100 when above 100) owned by 'DIMN'; null otherwise.
DimensionRecord* GetDimRecord(ObjectRef object);

// A point in the object's own coordinates into document coordinates through
// its effective transformation, and a document point into the object's own;
// points of untransformed objects stay as they are.
void MapPointFromObject(FixedPoint& point, ObjectRef object);
void MapPointToObject(FixedPoint& point, ObjectRef object);

// Gives a new dimension object arrowheads of its own at both line ends: a
// filled triangle 8 points wide and 12 long whose tip sits on the end.
// False, with nothing left allocated, when the host refuses a step.
bool AddDimensionArrowheads(ObjectRef object);
// 1 when the host's current stroke settings carry an arrowhead at that end.
int32_t GetDefaultStartArrowhead();
int32_t GetDefaultEndArrowhead();
// A new dimension object takes the host's default arrowheads when there
// are any; otherwise it is given its own.
void AddArrowheadsUnlessDefault(ObjectRef object);
// One step of a placement drag: the first stores the record on the new object
// with its arrowheads, later ones update the record in place; then the bounds
// and a redraw.
void ShowPlacedDimension(ObjectRef object, const DimensionRecord& record, const FixedRect& frame, bool first);

// Drops the waiting mouse messages: 1 when none but moves, releases and
// other buttons were waiting (go on), 2 for a left press the double-click
// test accepts and 0 for another left press (both end the tracking).
int16_t WaitForFinishingClick();

// Marks a placement loop of the angular or centre-mark tool while it runs:
// Escape then ends the loop, at its next WaitForFinishingClick (which
// answers 0), instead of the tool's use.
class PlacementLoopScope {
 public:
  PlacementLoopScope();
  ~PlacementLoopScope();
  PlacementLoopScope(const PlacementLoopScope&) = delete;
  PlacementLoopScope& operator=(const PlacementLoopScope&) = delete;
};
// True, and the loop asked to end, when a placement loop runs.
bool RequestPlacementEnd();

}  // namespace lm::calipers
