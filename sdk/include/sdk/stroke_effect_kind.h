// Which strokes are drawn by a module: a stroke whose type is a tool code is
// its owner's effect, except parallel lines, which the host lays out itself.
// The host's renderer and the export gate both route by this one rule.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm {

inline constexpr bool IsStrokeEffectKind(uint32_t kind) { return kind > 0xFFFF && kind != kStrokeParallelLines; }

}  // namespace lm
