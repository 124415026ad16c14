// DocInternalsSuite ("QZX LMDocInternals Suite" version 1): what a module
// that converted a document from an older format tells the host about it.
// Each call names the format (960730 for documents of version 3) and one
// of the host context's conversion words (HostContext::conversionWordA for
// the first call, conversionWordB for the second); the host keeps the calls
// with the current document and answers 0, -1 without a document.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr char kDocInternalsSuiteName[] = "QZX LMDocInternals Suite";
inline constexpr int32_t kDocInternalsSuiteVersion = 1;
inline constexpr int32_t kVersion3DocumentFormat = 960730;

struct DocInternalsSuite {
  int32_t (*NoteConvertedFormat)(int32_t format, int32_t word);
  int32_t (*NoteConvertedFormatContext)(int32_t format, int32_t word);
};

}  // namespace lm
