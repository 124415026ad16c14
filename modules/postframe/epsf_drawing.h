// How an EPSF object draws until it carries a preview: its frame, the two
// diagonals and its title (or its file's name) in the top left corner.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::postframe {

int32_t DrawEpsfObject(const ObjectDrawRecord& record);

}  // namespace lm::postframe
