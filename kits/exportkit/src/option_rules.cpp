#include "exportkit/option_rules.h"

#include <cerrno>
#include <cstdlib>

#include "exportkit/errors.h"
#include "exportkit/option_text.h"

namespace lm::exportkit {
namespace {

// A whole decimal number, blanks after it allowed, in the option's range.
std::optional<int32_t> ParseOptionInteger(const OptionSpec& spec, const char* value) {
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(value, &end, 10);
  if (end == value || errno != 0) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0' || number < spec.min || number > spec.max) return std::nullopt;
  return static_cast<int32_t>(number);
}

}  // namespace

std::optional<int32_t> ReadOption(const OptionSpec& spec, const char* text) {
  if (text == nullptr) return std::nullopt;
  const char* value = FindOptionValue(spec.key, text);
  if (value == nullptr) return std::nullopt;
  return ParseOptionInteger(spec, value);
}

int32_t ReadOptionOr(const OptionSpec& spec, const char* text) {
  return ReadOption(spec, text).value_or(spec.defaultValue);
}

int32_t CheckOptionValues(const std::string& text, std::span<const OptionSpec> specs) {
  if (text.empty()) return 1;
  for (const OptionSpec& spec : specs) {
    const char* value = FindOptionValue(spec.key, text.c_str());
    if (value == nullptr || ParseOptionInteger(spec, value)) continue;
    const std::string reason = std::string(spec.key) + " takes a whole number from " + std::to_string(spec.min) +
                               " to " + std::to_string(spec.max) + ", not \"" + value + "\"";
    PushError(kErrorBadOptionValue, reason.c_str());
    return 0;
  }
  return 1;
}

}  // namespace lm::exportkit
