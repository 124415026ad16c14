// The envelope's settings asked in a modal dialog: style, rows, columns and
// template number, as the palette's controls hold them.
#pragma once

#include "sdk/dialog_template.h"
#include "sdk/envelope_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::envelope {

inline constexpr int16_t kSettingsDialog = 2100;
inline constexpr int16_t kItemStyle = 10;
inline constexpr int16_t kItemRows = 11;
inline constexpr int16_t kItemColumns = 12;
inline constexpr int16_t kItemTemplate = 13;

// The dialog's template, for the module's resources.
const DialogTemplate& SettingsDialogTemplate();

// True, and `settings` changed, when the dialog ends with OK.
bool RunSettingsDialog(EnvelopeSettings& settings);

}  // namespace lm::envelope
