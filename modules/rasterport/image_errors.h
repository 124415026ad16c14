// The imaging library's errors as the module's status codes, and the reason
// texts shown for the module's error codes.
#pragma once

#include <cstdint>

namespace lm::rasterport {

inline constexpr int32_t kStatusCancelled = -128;
inline constexpr int32_t kStatusNoMemory = -108;
inline constexpr int32_t kStatusFormatMismatch = -2010;
inline constexpr int32_t kStatusBadImage = -30003;
inline constexpr int32_t kStatusNoRow = -32268;
inline constexpr int32_t kStatusLibraryFailure = -1000;

// 0 for no errors; otherwise the module's status for the first error on the
// library's list.
int32_t LibraryErrorToStatus(int32_t errorCount);

// Records `code` on the library's error list under the module's source name,
// so that the library's caller finds it when the operation returns.
void RecordLibraryError(int32_t line, int32_t code);

// The reason for `code` into `out` (at least 512 bytes); empty when the code
// has none.
void ImageErrorText(int16_t code, char* out);

}  // namespace lm::rasterport
