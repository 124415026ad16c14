// The file import of the merged image: one paint object on the current
// layer, its transparency (when the file marks one) matted over white.
#pragma once

#include "sdk/records.h"

namespace lm::photolayers {

void ImportPhotoshopFile(FileRecord& record);

}  // namespace lm::photolayers
