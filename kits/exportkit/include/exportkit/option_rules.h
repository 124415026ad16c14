// The options a writer reads from the option text, declared as data: each
// key with its type, range and default. The driver checks a batch run's
// option text against the writer's list before anything is written, so a
// value out of range is refused by its key's name; the writer then reads
// each value through the same entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lm::exportkit {

enum class OptionType : uint8_t {
  kInteger,  // a whole decimal number from min to max
};

struct OptionSpec {
  const char* key;
  OptionType type;
  int32_t min;
  int32_t max;
  int32_t defaultValue;
  size_t slot = 0;  // the writer's own: where it keeps the value
};

// The value of `spec`'s key in `text` when the text holds a valid one.
std::optional<int32_t> ReadOption(const OptionSpec& spec, const char* text);
// The value, or the option's default when the text has none or a bad one.
int32_t ReadOptionOr(const OptionSpec& spec, const char* text);
// 1 when every key of `specs` that `text` holds has a valid value; else
// kErrorBadOptionValue naming the key, the value and the range, and 0.
int32_t CheckOptionValues(const std::string& text, std::span<const OptionSpec> specs);

}  // namespace lm::exportkit
