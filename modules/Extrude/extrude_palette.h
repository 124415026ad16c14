// The extrude palette: a floating palette that shows the extrusion settings
// of the selected object (or the working settings), lets the user change
// them and applies them with its Apply button. It follows the selection,
// collapses to its top row and keeps the working settings in the
// preference block ('Extr', 1) and its expanded flag in the saved window
// state ('Extr', 5).
#pragma once

#include <cstdint>

#include "extrusion_settings.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::extrude {

// The open palette, or null.
DialogWindow* FindExtrudePalette();
DialogWindow* OpenPalette();
void CloseExtrudePalette();

int32_t PaletteEventProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

void SyncPaletteToSelection(bool force);
void ShowObjectInPalette(ObjectRef object);
void GetSettingsForObject(ObjectRef object, ExtrusionSettings* out);
void CopyToPaletteSettings(const ExtrusionSettings& settings);
// Items 1116-1118: the light's position in percent.
void ShowLightPosition(DialogWindow* window, const ExtrusionSettings& settings);
void ShowRotationAngles(const Matrix4& matrix);
void ShowSettingsInPalette(DialogWindow* window, const ExtrusionSettings& settings);
void UpdatePaletteControls(DialogWindow* window);
void ExpandPalette(DialogWindow* window, bool expanded);
void SyncTypeControls(DialogWindow* window, int16_t type, bool fromSettings);

// Nonzero when the object carries the host's locked attribute.
bool IsObjectLocked(ObjectRef object);

// Apply: the palette's settings go to its object, refused, locked and
// failed objects are reported, and a done extrusion is recorded.
void ApplyPalette(DialogWindow* window);
// The three rotation fields as a matrix; false when one is empty, not a
// number or outside its range (x and z -180..180, y -90..90).
bool ReadRotationFields(DialogWindow* window, Matrix4& out);

}  // namespace lm::extrude
