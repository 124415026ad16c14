// The host's open dialog for one kind of file the palette reads.
#pragma once

#include <cstdint>

namespace lm::macros {

// Asks for a file of `fileType` listed under the text `typeText` with the
// pattern `extension`; 0 and its path in `path`, else the dialog's status.
int32_t ChooseFileToOpen(const char* extension, int32_t typeText, uint32_t fileType, char* path, int32_t size);

}  // namespace lm::macros
