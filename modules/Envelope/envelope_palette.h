// The Envelope palette: the style, a Warp's grid, the template list with
// Acquire and Delete, a picture of the style, and Apply, which envelopes the
// selected object and records the step.
#pragma once

#include <cstdint>

#include "sdk/dialog_template.h"
#include "sdk/envelope_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::envelope {

inline constexpr int16_t kPaletteDialog = 100;
inline constexpr int16_t kItemApply = 3;
inline constexpr int16_t kItemStylePopup = 150;
inline constexpr int16_t kItemColumns = 152;
inline constexpr int16_t kItemRows = 153;
inline constexpr int16_t kItemColumnsLabel = 156;
inline constexpr int16_t kItemRowsLabel = 157;
inline constexpr int16_t kItemPicture = 158;
inline constexpr int16_t kItemTemplates = 160;
inline constexpr int16_t kItemAcquire = 162;
inline constexpr int16_t kItemDelete = 163;

// The palette's template, for the module's resources.
const DialogTemplate& PaletteTemplate();

// Opens the palette at the saved place, or brings the open one to the front.
void ShowEnvelopePalette();
// Reopens the palette when it was open at the end of the last run.
void RestoreEnvelopePalette();
// Enables Apply, Acquire and Delete for the selection and the settings;
// nothing while the palette is closed.
void UpdateEnvelopePalette(const EnvelopeSettings& settings);

}  // namespace lm::envelope
