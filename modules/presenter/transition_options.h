// The transitions offered to the host: their registration, the handler the
// host's per-slide settings call, and the Transition Options dialog.
#pragma once

#include <cstdint>

namespace lm::presenter {

// Registers the twenty transitions with the host; false when the host took
// none of them.
bool RegisterTransitions();
// Lets go of the handlers.
void ForgetTransitions();

}  // namespace lm::presenter
