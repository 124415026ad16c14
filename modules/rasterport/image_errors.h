// The imaging library's errors as the module's status codes, the reason
// texts shown for the module's error codes, and the sentences that tell the
// user why an import or an export failed.
#pragma once

#include <cstdint>
#include <string>

namespace lm::rasterport {

inline constexpr int32_t kStatusCancelled = -128;
inline constexpr int32_t kStatusNoMemory = -108;
inline constexpr int32_t kStatusFormatMismatch = -2010;
inline constexpr int32_t kStatusBadImage = -30003;
inline constexpr int32_t kStatusNoRow = -32268;
inline constexpr int32_t kStatusLibraryFailure = -1000;
// Codes of the reason table: the file is damaged or of another format, it
// ends early, a page is missing, a depth or a compression is not supported.
inline constexpr int32_t kStatusCorrupt = -8003;
inline constexpr int32_t kStatusCannotCreate = -8006;
inline constexpr int32_t kStatusDiskFull = -8009;
inline constexpr int32_t kStatusPageNotFound = -8011;
inline constexpr int32_t kStatusTruncated = -8012;
inline constexpr int32_t kStatusDepthNotSupported = -8021;
inline constexpr int32_t kStatusCompressionNotSupported = -8024;
// Codes of the module beyond the table: nothing here reads or writes the
// format, and an image larger than can be made.
inline constexpr int32_t kStatusFormatNotSupported = -8025;
inline constexpr int32_t kStatusTooLarge = -8026;
// An export option of the batch's option text that the format cannot take
// (the detail names it).
inline constexpr int32_t kStatusBadOption = -50;

// 0 for no errors; otherwise the module's status for the first error on the
// library's list. A size the library found too large becomes the error's
// detail (SetErrorDetail).
int32_t LibraryErrorToStatus(int32_t errorCount);

// The status of a file that could not be made, written or put in place,
// from the system's `error`: a full disk has its own reason; any other
// error becomes the detail of "cannot create the file".
int32_t FileWriteStatus(int error);

// Records `code` on the library's error list under the module's source name,
// so that the library's caller finds it when the operation returns.
void RecordLibraryError(int32_t line, int32_t code);

// The reason for `code` into `out` (at least 512 bytes); empty when the code
// has none.
void ImageErrorText(int16_t code, char* out);

// What the last failure concerned (a size, a page, a format), shown in
// brackets at the end of its reason; one failure's detail at a time.
void SetErrorDetail(std::string detail);
// Puts `detail` before the detail already set.
void AddErrorDetail(std::string detail);
void ClearErrorDetail();

// The sentence for a failed operation: `start` ("Could not export the image
// because", or "Could not " + operation + " because"), the reason of `code`
// with the detail, ending in a full stop; a reason that is a sentence of its
// own stands alone. The detail is used up.
std::string FailureSentence(const std::string& start, int16_t code);

}  // namespace lm::rasterport
