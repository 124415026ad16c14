// DXF colour numbers and host colours: the import's colour table (number to
// RGB) and the export's reverse mapping (RGB to the nearest number).
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/maths_types.h"
#include "sdk/records.h"

namespace lm::cadbridge {

// 1 to 255 (white is 0, as the writer's background colour).
int16_t ColorToDxfColor(const RGBColor16& rgb);
void DxfColorToRGB(int16_t number, RGBColor16* rgb);
// 1 and the triple for 10 to 249 whose last digit is 0 to 6; else 0.
int16_t DxfColorToHLS(int16_t number, HLSColor16* hls);
// A negative number stands for the current colour of the import.
ColorRecord* DxfColorToColorRecord(ColorRecord* out, int16_t number);

}  // namespace lm::cadbridge
