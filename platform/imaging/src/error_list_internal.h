// Recording helpers of the library's own operations.
#pragma once

#include <cstdint>

#include "imaging/errors.h"

namespace imaging::detail {

// Records `code` with its source place and answers it.
int32_t Fail(int32_t code, const char* source, int line);
#define IMAGING_FAIL(code) ::imaging::detail::Fail((code), __FILE_NAME__, __LINE__)

// A callback answered `code`: records it unless the callback recorded
// something since the list held `countBefore` entries; answers `code`.
int32_t CallbackFailed(int32_t code, int32_t countBefore);

// An operation's answer: the number of errors recorded since it began.
inline int32_t Finish() { return ErrorCount(); }

}  // namespace imaging::detail
