// The module's registrations at start-up and their tear-down at quit: the
// ink-palette panel, the current gradient, the Vector Gradient tool with its
// collect subscriptions, and the transparency tools' group and tools.
#pragma once

#include <cstdint>

namespace lm::gradient {

void StartGradientModule(int16_t toolId);
void QuitGradientModule();

}  // namespace lm::gradient
