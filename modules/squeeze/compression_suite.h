// The compression suite the module publishes for the host: JPEG and
// run-length coding of image areas, and run-length coding of plain bytes.
#pragma once

#include <cstdint>

#include "sdk/suites/compression.h"

namespace lm::squeeze {

int32_t CompressDct(const PixelMapRecord* map, const ImageArea* area, void** out, uint32_t* outLength, int32_t quality);
int32_t CompressImageRunLength(const PixelMapRecord* map, const ImageArea* area, void** out, uint32_t* outLength);
int32_t RunLengthEncode(const uint8_t* bytes, uint32_t length, void** out, uint32_t* outLength);

// The suite's publication, put back after a withdrawal, and swapped for the
// broker's placeholder while the host withdraws the suites.
int32_t PublishCompressionSuite();
int32_t ReplaceCompressionSuite();
int32_t WithdrawCompressionSuite();

}  // namespace lm::squeeze
