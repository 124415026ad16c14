// The Blend's "Behavior" choice: five ways of running the gradient, each of
// which sets the colour model, the end the opaque colour sits at and
// whether the gradient fades to transparency.
#pragma once

#include <cstdint>

#include "fill_settings.h"

namespace lm::brushwork {

inline constexpr int32_t kBlendBehaviorCount = 5;
// The module's strings naming the choices, in popup order.
inline constexpr int32_t kBlendBehaviorFirstString = 203;

// The popup entry (1..5) that shows the settings' behaviour.
int32_t BlendBehaviorOf(const BlendSettings& settings);
// Takes popup entry `entry` into the settings; false (nothing changed) for
// an entry outside 1..5.
bool ApplyBlendBehavior(BlendSettings& settings, int32_t entry);

}  // namespace lm::brushwork
