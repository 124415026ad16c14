// The suite broker: named, versioned tables of operations.
#pragma once

#include <cstdint>

namespace lm {

struct SuiteBroker {};

}  // namespace lm
