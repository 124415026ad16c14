// Opening or placing an EPS file: its layout is read, the user chooses in a
// small dialog, and the file becomes an EPSF object that embeds or refers to
// its PostScript, or goes to the import module to become drawing objects.
#pragma once

#include <cstdint>

#include "eps_header.h"
#include "sdk/procs/ui_types.h"
#include "sdk/records.h"

namespace lm::postframe {

// Answers the record (sdk/file_status.h): not mine when the layout or the
// bounding box cannot be read; when the user converts the file, the import
// module's own answer.
void ImportEpsFile(FileRecord& record);

// 0, 1 (no %%BoundingBox) or -1 (the host's status in `error`).
int32_t CreateEpsfObjectFromFile(FileSpec spec, EpsHeaderInfo& header, uint32_t kind, int16_t& error);

// The import dialog (129 or 130); the choice is its user data.
int32_t ImportDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra);

// Whether the import module can convert EPS files: its EPS filter's format
// number, 0 when it has none or is not loaded. `status` gets the send's.
int32_t QueryEpsConversion(int32_t* status = nullptr);

// Runs one of the module's dialogs with the host's record.
int8_t RunEpsfDialog(int16_t id, DialogProc proc, void* data, int32_t titleString);

}  // namespace lm::postframe
