// Importing a GIF as a document: one page per frame, each holding the
// frame's picture at its place, the pages the GIF's size on the screen.
#pragma once

#include "sdk/records.h"

namespace lm::flipbook {

int32_t ImportGif(FileRecord& record);

}  // namespace lm::flipbook
