// The "Animated GIF Options" dialog of the animated GIF export.
#pragma once

#include <cstdint>

#include "export_options.h"

namespace lm::rasterport {

// Asks the user for the options; false when the dialog was cancelled, and
// `options` is then unchanged.
bool AskAnimationOptions(GifAnimationOptions& options);

}  // namespace lm::rasterport
