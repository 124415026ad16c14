// A row of a list the module draws: filled (marked when selected) and its
// texts at their distances from the row's left.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sdk/procs/ui_types.h"

namespace lm::linkmarks {

void DrawRowTexts(const ListRowDrawRecord& record, bool selected,
                  const std::vector<std::pair<int16_t, std::string>>& texts);

}  // namespace lm::linkmarks
