// The stand-in for the system's input method in a played script: it
// composes text in what a tool-event hook edits, as the input method of a
// language typed through compositions would.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/geometry.h"

namespace lm::host {

class Host;
struct PlayStep;

// What a "compose" step does (PlayStep::count).
inline constexpr uint32_t kComposeText = 0;       // the composed text so far
inline constexpr uint32_t kComposeEnd = 1;        // the composition ends with it
inline constexpr uint32_t kComposeReconvert = 2;  // the bytes given back to be composed again

// The pointer (document coordinates) while a composition runs: a press on
// the edited text belongs to the input method, with the moves and the
// release after it (true: the action goes no further); a press anywhere
// else first ends the composition, as the user's click away from it does.
bool CompositionTakesPointer(Host& host, bool press, bool release, FixedPoint point);

// Empty when a hook took the step, else why not.
std::string PlayComposition(Host& host, const PlayStep& step);

}  // namespace lm::host
