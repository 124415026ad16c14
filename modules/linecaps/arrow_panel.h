// The Arrow Manager panel (dialog 200) inside the host's stroke window: the
// two wells, the edit box and its options, Apply and Classic Arrows; drops
// of drawn objects onto the wells, and the arrowheads of a newly selected
// path.
#pragma once

#include <cstdint>

#include "sdk/gradient_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::linecaps {

int32_t ArrowPaletteProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);
// The answer to TM_GET_PANEL_DIALOG.
void DescribeArrowPanel(PanelDialogRecord& record);

// Apply: the wells onto the selected paths, or the current settings when
// nothing is selected.
void ApplyArrowheads();
// A drop of `object` at (v, h) in the panel `window`; true when a well took it.
bool DropObjectOnPanel(DialogWindow* window, ObjectRef object, int16_t v, int16_t h);
// The selection changed: the first selected path's arrowheads become the
// wells, unless a drop onto the panel made this change.
void ShowSelectionArrowheads();
// The stroke's arrowheads become the wells (both emptied when it has none,
// unless `onlyWhenAny`); an unsound record leaves its well empty.
void ShowStrokeArrowheads(StrokeRef stroke, bool onlyWhenAny);
// Enables the items that need an arrowhead being edited.
void SyncArrowItems(DialogWindow* window);
// The wells and the edit box are drawn again.
void RedrawArrowItems(DialogWindow* window);

void StartSelectionListener();
void StopSelectionListener();

}  // namespace lm::linecaps
