// The opacity an object's transparency object gives it where that is one
// level over the whole object, so that a writer that sets the object itself
// (text as text) can see it through the same opacity the host draws it
// with.
#pragma once

#include <optional>

#include "sdk/sdk.h"

namespace lm::exportkit {

// 1 for an object that carries no transparency object; the grey level
// (0 clear, 1 opaque) of a transparency object that is one solid grey over
// the object's bounds and draws no pen; none where the opacity varies or
// cannot be read: then only the host's drawing through its mask is right.
std::optional<double> EvenOpacityOf(ObjectRef object);

}  // namespace lm::exportkit
