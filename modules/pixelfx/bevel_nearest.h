// Bevel's distance map: for every pixel of a work area, the nearest
// boundary pixel within reach.
#pragma once

#include <cstdint>

namespace lm::pixelfx {

// sqrt(dx² + dy²) as a float, for |dx| and |dy| up to 100.
float CachedDistance(int32_t dx, int32_t dy);

// For each pixel of the w x h area (`boundary` nonzero at a boundary
// pixel), the nearest boundary pixel closer than `reach` (of those equally
// near, the first in row order): its float distance and its offsets
// (boundary column - column, row - boundary row); pixels with none keep
// what `distance` and `offsets` hold. Two passes in time linear in the
// pixels: the nearest boundary row of each column, then along each row the
// lower envelope of the columns' parabolas (x - x')² + dy², kept where they
// touch at a single point so that every column that ties at a pixel is
// there to be chosen from. False when the column map cannot be had.
bool NearestBoundary(int32_t w, int32_t h, const uint8_t* boundary, int32_t reach, float* distance, int16_t* offsets);

}  // namespace lm::pixelfx
