// Creation with a drawing tool's typed values: while the host has a tool's
// entry open, the Data page shows the tool's fields, labels, limits and
// buttons in place of the object's geometry, and the bar's Apply and Delete
// send the typed values back as the tool's two buttons. The palette opens
// such an entry itself to make a polygon at a typed point.
#pragma once

#include <cstdint>

#include "sdk/tool_param_records.h"

namespace lm::specsheet {

// TM_TOOL_PARAMETERS: an entry begins, changes or ends. 0, or the memory
// error when the record cannot be kept.
int32_t ToolParamsEvent(ToolParamRecord& record);
bool InCreationMode();
// Leaves creation mode without a word to the host (another document).
void DropCreationMode();

// The bar's captions of Apply and Delete as the bar was built, for the end
// of an entry to put back.
void SaveBarCaptions();
// The page hides its geometry for the tool's fields, or shows it again.
void ShowCreationFields(bool on);
// A field of the tool typed into: true when it is one; a value beyond the
// tool's limits is refused.
bool CreationFieldChanged(int32_t item);
// The entry's values, labels, limits and buttons on the page.
void ShowToolRecord();
// The bar's items 3 and 270 as the entry's two buttons.
void ShowToolButtons();
// The typed values back to the host as a press of the first button (Apply,
// in one undo group) or the second (Delete). Answers 1.
int32_t SendToolRecord(bool firstButton);
// Where the shown position is measured from, in points: the ruler's zero,
// on the right-hand page of a spread that page's edge beside it.
void CreationOrigin(double horizontal, double* zeroH, double* zeroV);

// The polygon made at a typed point: an entry of its own ("Create
// Polygon"), whose Create press sends the host's polygon tool a press there.
void StartPolygonCreation();
void EndPolygonCreation();
bool PolygonCreationPending();
// The hook that hears the press of the polygon entry's button.
int32_t PolygonHookProc(uint32_t code, void* data);

}  // namespace lm::specsheet
