// The gradient panel of the ink palette (dialog 100): it edits the module's
// current gradient in place and applies it to the selection.
#pragma once

#include <cstdint>
#include <optional>

#include "sdk/gradient_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::gradient {

inline constexpr int16_t kEditorDialog = 100;
inline constexpr int32_t kEditorApply = 3, kEditorName = 22, kEditorRamp = 24, kEditorSwatch = 25, kEditorPreview = 26,
                         kEditorStopColor = 28, kEditorRainbow = 29, kEditorCounterClockwise = 31,
                         kEditorClockwise = 33, kEditorDegreeSign = 35, kEditorAngle = 38, kEditorStyle = 39,
                         kEditorFullTurn = 40, kEditorTurnDirection = 41, kEditorEdit = 43;

int32_t GradientEditorProc(DialogWindow* panel, int32_t item, uint32_t code, void* extra);
// The answer to TM_GET_PANEL_DIALOG.
void DescribeEditorPanel(PanelDialogRecord& record);
// A copy of an ink's gradient (either layout) becomes the current one, named
// `name` ("Untitled Gradient Fill" when empty; kept when null); the open
// panel shows it. 0, or an error with nothing changed.
int32_t LoadGradientIntoEditor(const void* data, uint32_t size, const char* name);
// "Edit" is offered for one selected object with an editable gradient.
void SyncEditButton(DialogWindow* panel);
// The open panel's controls show the current gradient again.
void ShowGradientInPalette(DialogWindow* panel, bool withAngle);

// The current gradient; nothing when it could not be had.
std::optional<GradientInk> CurrentGradientInk();
// The gradient, its colour table rebuilt, becomes the current one; false
// (the current one kept) when it could not be stored.
bool StoreCurrentGradient(GradientInk& ink);

}  // namespace lm::gradient
