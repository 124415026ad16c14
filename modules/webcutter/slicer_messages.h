// The slicer's user texts, looked up by message id.
#pragma once

#include <cstdint>

namespace lm::webcutter {

// Joins the slicer's texts to the framework's; safe to call again.
void InstallSlicerMessages();
// The text of `id`, "" when the table has none.
const char* SlicerText(uint32_t id);

}  // namespace lm::webcutter
