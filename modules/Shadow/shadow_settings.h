// The shadow settings in preference block ('Shad', 0): made with the
// defaults at the first start, read and written in place afterwards.
#pragma once

#include <cstdint>

#include "sdk/suites/shadow.h"

namespace lm::shadow {

// The defaults of everything the construction reads; distance and angle
// are left as they are.
void ResetShadowParams(ShadowParams& params);
// A fresh record: the first sixteen bytes 0, distance 25, angle 135 and the defaults.
ShadowSettings DefaultShadowSettings();

// Pixels per centimetre of a resolution in pixels per inch, and back (both truncated).
int32_t PpcmFromPpi(int32_t ppi);
int32_t PpiFromPpcm(int32_t ppcm);

// Finds the block (recomputing its pixels per centimetre) or makes it with
// the defaults; false when it can be neither found nor made.
bool InitShadowPrefs();
// The block's record in place, or null.
ShadowSettings* ShadowPrefs();
void SaveSettingsToPrefs(const ShadowSettings& settings);

}  // namespace lm::shadow
