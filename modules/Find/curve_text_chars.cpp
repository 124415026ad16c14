#include "curve_text_chars.h"

#include <cstring>

#include "sdk/suites/curve_flow.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

// Fields of the curve-text record this module reads: the header is 176
// bytes; `charArrayOffset` 72-byte style elements precede the 60-byte
// character records, each starting with its style index and its byte.
constexpr uint32_t kCurveHeaderSize = 176;
constexpr uint32_t kNumOfCharactersAt = 96;
constexpr uint32_t kCharArrayOffsetAt = 106;
constexpr uint32_t kCurveStyleSize = 72;
constexpr uint32_t kCurveCharSize = 60;
constexpr uint32_t kCharByteAt = 2;

using CurveFlow = HeldSuite<CurveFlowSuite>;

int16_t ReadInt16At(const uint8_t* bytes, uint32_t at) {
  int16_t value = 0;
  std::memcpy(&value, bytes + at, sizeof value);
  return value;
}

}  // namespace

std::optional<std::string> CurveTextCharacters(ObjectRef object) {
  if (!CurveFlow(kCurveFlowSuiteName, kCurveFlowSuiteVersion)) return std::nullopt;
  const uint32_t size = Host().GetPluginObjectDataSize(object);
  const auto* bytes = static_cast<const uint8_t*>(Host().GetObjectRecord(object));
  if (bytes == nullptr || size < kCurveHeaderSize) return std::nullopt;
  const int32_t count = ReadInt16At(bytes, kNumOfCharactersAt);
  const int32_t styles = ReadInt16At(bytes, kCharArrayOffsetAt);
  if (count < 0 || styles < 0) return std::nullopt;
  const uint64_t first = kCurveHeaderSize + uint64_t(styles) * kCurveStyleSize;
  if (first + uint64_t(count) * kCurveCharSize > size) return std::nullopt;
  std::string chars(size_t(count), '\0');
  for (int32_t i = 0; i < count; ++i)
    chars[size_t(i)] = char(bytes[first + uint64_t(i) * kCurveCharSize + kCharByteAt]);
  return chars;
}

bool SelectCurveTextRange(ObjectRef object, int32_t first, int32_t count) {
  CurveFlow suite(kCurveFlowSuiteName, kCurveFlowSuiteVersion);
  if (!suite || suite->SelectTextRange == nullptr) return false;
  suite->SelectTextRange(object, first, count);
  return true;
}

bool ReplaceCurveTextRange(ObjectRef object, const std::string& text, int32_t first, int32_t count) {
  CurveFlow suite(kCurveFlowSuiteName, kCurveFlowSuiteVersion);
  if (!suite || suite->ReplaceTextRange == nullptr) return false;
  // The suite's status is not an answer about the text: the walk goes on.
  suite->ReplaceTextRange(object, text.c_str(), first, count);
  return true;
}

ShownCurveMatch& LastCurveMatch() {
  static ShownCurveMatch match;
  return match;
}

}  // namespace lm::find
