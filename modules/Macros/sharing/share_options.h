// The sharing client's Options dialog (folders, transfer limits, switches,
// server port and previews) and its Supported Files sub-dialog. The values
// reach the server at its next start; the dialog tells its caller when one
// that the running server uses has changed.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

// Runs the Options dialog; its close code (1 applied, 0 cancelled or sharing
// disabled). *restart says whether the server must start again to take the
// values.
int32_t RunOptionsDialog(int32_t* restart);
int32_t ShareOptionsProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);
// Writes the dialog into the sharing state; true.
bool ApplyOptions(DialogWindow* dialog);

// Runs the Supported Files dialog on *mask, which follows the check boxes;
// its close code (1 OK).
int32_t RunSupportedFilesDialog(uint32_t* mask);
int32_t SupportedFilesProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);
// Shows bit k of the mask in check box 7010 + k; the first time, makes them
// check boxes.
void SyncFileTypeChecks(DialogWindow* dialog, bool firstTime);

// The pane's "Settings...": the dialog, then the server restarted or stopped
// as it says.
void RunShareSettings();

}  // namespace lm::macros
