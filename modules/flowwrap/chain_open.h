// Chain attachments for the chains of a document read from a file.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Every chain of the current document whose first frame carries no chain
// attachment is given one (not an undoable change).
void AttachChainsOfDocument();

// Listens for TM_NOTIFY_DOCUMENT_OPENED: the chains of the document read.
int32_t DocumentOpenedListenerProc(ProcRecord* proc, int32_t word, uint32_t code, void* data);

}  // namespace lm::flowwrap
