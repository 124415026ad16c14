// The host's save and open file dialogs for a module's own file kind.
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"

namespace lm::palettekit {

// Fills `request` and runs the save dialog: 0 and the chosen file in *file
// when the user confirmed, the dialog's status otherwise; -37 when the
// extension is empty or longer than 3 characters.
int32_t AskFileToSave(FileSpec* file, FileDialogRequest* request, void* parent, const char* extension,
                      const char* filter, const char* title, const char* defaultName, uint32_t fileType,
                      uint32_t creator);
// The open dialog for files of the accepted types (unused entries 0; the
// host's request holds the first four).
int32_t AskFileToOpen(FileSpec* file, FileDialogRequest* request, void* parent, const char* extension,
                      const char* filter, const uint32_t (&types)[10], const char* title);

}  // namespace lm::palettekit
