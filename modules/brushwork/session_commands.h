// The commands of the paint editing session that the tools' popup menus
// offer: selection changes, floating, the clipboard, the view toggles and
// New Image from Selection. Each acquires what it needs for the one call,
// acts on the current session and releases it again.
#pragma once

#include <cstdint>

#include "sdk/image_records.h"

namespace lm::brushwork {

// The session of the image being edited; null when none.
ImageDoc* GetPaintEditSession();
// The modifier keys held now, as paint-event bits (kPaintKeyShift, kPaintKeyControl, kPaintKeyAlt).
uint16_t PaintKeysHeld();

void SelectAllPixels();
void SelectNoPixels();
void InvertPixelSelection();
void ToggleFloat();
void ToggleEdges();
void LoadPixelSelection();
void SavePixelSelection();
void RunColorRange();
void RunFeather();
void FillPixelSelection();
void FreeformSelection();
void ToggleFatBits();
void NewImageFromSelection();
void ShowTransparencyPreview();
void RepeatCommand();
void CutSelection();
void CopySelection();
void PasteSelection();
void PasteIntoSelectionCommand();

// The PiPL id of the fill entry the Fill... command runs.
inline constexpr int32_t kFillPlugInId = 16040;

}  // namespace lm::brushwork
