// What the font calls share inside the platform layer.
#pragma once

#include "platform/fonts.h"

namespace platform::detail {

BYTE CharSetOf(const FontFace& face);
// FF_ROMAN, FF_SWISS or FF_MODERN.
BYTE FamilyBitsOf(const FontFace& face);
// The metrics of `face` at `em` pixels per em, with the flags of `logical`.
TEXTMETRICA TextMetricsOf(const FontFace& face, double em, const LOGFONTA& logical);

}  // namespace platform::detail
