// The neighbourhood operations that change a selection mask by a radius r:
// grey dilation and erosion over an octagon (|dx|, |dy| <= r and
// |dx| + |dy| <= (3r + 1) / 2), the majority average over a square of side
// 2r + 1, and the border: a line along the outline with ramps falling to 0
// at r + 1 pixels. Each reads `rows` x `columns` source pixels at `source`
// (row stride `stride`), with r pixels readable around them (0 outside the
// mask), and writes the contiguous result. Border also overwrites the
// source pixels. The radius is 1 to 64, as the commands take it.
#pragma once

#include <cstdint>

namespace lm::brushwork {

void ExpandMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride);
void ContractMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride);
void SmoothMask(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride);
void BorderMask(int32_t r, int32_t rows, int32_t columns, uint8_t* source, uint8_t* result, int32_t stride);

}  // namespace lm::brushwork
