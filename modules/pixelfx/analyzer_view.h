// The Analyzer view's picture: the part of the filter rectangle it copies
// and the row a pointer in the picture item picks.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"

namespace lm::pixelfx {

inline constexpr int32_t kAnalyzerSide = 256;

// The filter rectangle cut to rows and columns 0..255 (empty when it starts
// beyond them); asks for plane 0 of it and copies it into the top-left
// corner of `pixels` (256 rows of 256 bytes), leaving the rest as it was.
int16_t CopyAnalyzerPicture(FilterRecord& record, uint8_t* pixels);

// The row under a pointer `v` in the picture item `picture` (its frame
// included), held to 0..255 above and below it.
int32_t AnalyzerRowAt(const Rect16& picture, int16_t v);

}  // namespace lm::pixelfx
