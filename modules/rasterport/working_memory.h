// The working memory a conversion spends on pictures: the decoded pixels of
// the images it reads and the copy a writer makes of one, counted against
// the platform's working-memory bound (a setting).
#pragma once

#include <cstdint>

namespace lm::rasterport {

// The reading of a file starts its count again.
void StartWorkingMemory();

// An image of `columns` x `rows` pixels of `bytesPerPixel` read: it and the
// copy a writer makes of it count against the bound (with the images read
// before it from the same file). kStatusTooLarge, with the numbers as the
// error's detail, beyond it.
int32_t ClaimDecodedImage(int64_t columns, int64_t rows, double bytesPerPixel);

// A picture of `pictureBytes` written through a copy of `copyBytes`.
int32_t ClaimWrite(int64_t columns, int64_t rows, uint64_t pictureBytes, uint64_t copyBytes);

}  // namespace lm::rasterport
