#include "working_memory.h"

#include <string>

#include "image_errors.h"
#include "platform/memory.h"

namespace lm::rasterport {
namespace {

uint64_t claimed = 0;

int32_t Refuse(int64_t columns, int64_t rows, uint64_t bytes, const char* what) {
  SetErrorDetail(std::to_string(columns) + " x " + std::to_string(rows) + " pixels " + what + " " +
                 std::to_string(bytes) + " bytes; a conversion may take " + platform::WorkingMemoryText());
  return kStatusTooLarge;
}

}  // namespace

void StartWorkingMemory() { claimed = 0; }

int32_t ClaimDecodedImage(int64_t columns, int64_t rows, double bytesPerPixel) {
  const auto picture = uint64_t(double(columns) * double(rows) * bytesPerPixel + 0.5);
  const uint64_t total = claimed + 2 * picture;
  if (total > platform::WorkingMemoryBound())
    return Refuse(columns, rows, total,
                  claimed == 0 ? "and the copy a writer makes take"
                               : "and the copy a writer makes take, with the images before them,");
  claimed = total;
  return 0;
}

int32_t ClaimWrite(int64_t columns, int64_t rows, uint64_t pictureBytes, uint64_t copyBytes) {
  const uint64_t total = pictureBytes + copyBytes;
  return total > platform::WorkingMemoryBound() ? Refuse(columns, rows, total, "and the copy the writer makes take")
                                                : 0;
}

}  // namespace lm::rasterport
