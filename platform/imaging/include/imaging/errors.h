// The imaging library's error list and its codes. Every library operation
// starts a fresh list and answers the number of errors recorded while it ran
// (0 = success); callbacks that fail record their own code on the same list,
// so the caller finds the first cause with ErrorGet.
#pragma once

#include <cstdint>

namespace imaging {

// A callback's "the user cancelled"; also the answer of a cancelled TWAIN dialog.
inline constexpr int32_t kErrCancelled = -18;
// Memory could not be had (a callback that cannot allocate records it too).
inline constexpr int32_t kErrNoMemory = -1000;
inline constexpr int32_t kErrBadArgument = -2100;
inline constexpr int32_t kErrBadHandle = -2101;  // not an image of this library
inline constexpr int32_t kErrFileRead = -2102;
inline constexpr int32_t kErrFileWrite = -2103;  // value1: the system's errno
// The format is recognised (or not) but nothing here can read or write it.
inline constexpr int32_t kErrFormatNotSupported = -2104;
inline constexpr int32_t kErrCorrupt = -2105;        // damaged, or not of that format
inline constexpr int32_t kErrTruncated = -2106;      // the data ends early
inline constexpr int32_t kErrImageNotFound = -2107;  // image or tile number beyond the file's
// A size in the file exceeds what is decoded; the error's values are the
// width and height the file gives.
inline constexpr int32_t kErrTooLarge = -2108;
inline constexpr int32_t kErrDepthNotSupported = -2109;  // the format cannot hold this depth
inline constexpr int32_t kErrCompressionNotSupported = -2110;
inline constexpr int32_t kErrNoTwainSource = -2111;

// Records an error. `value1` and `value2` are kept with it. Answers 0.
int32_t ErrorRecord(const char* source, int32_t line, int32_t code, intptr_t value1, intptr_t value2);
// Entry `index` (0 = the first recorded) of the list: any out argument may be
// null; `source` receives at most `sourceSize` bytes with a NUL. Answers 0, or
// 1 when there is no such entry (the outs are then 0 and empty).
int32_t ErrorGet(int32_t index, char* source, int32_t sourceSize, int32_t* line, int32_t* code, intptr_t* value1,
                 intptr_t* value2);
int32_t ErrorCount();
void ErrorClear();

}  // namespace imaging
