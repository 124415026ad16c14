// ToolString: a one-word text argument of host operations.
#pragma once

#include <cstdint>

namespace lm {

class ToolString {
 public:
  ToolString() = default;
  ToolString(const char* text) : text_(text) {}  // NOLINT: texts convert implicitly

  // Loads string resource `id` into the next buffer of the module's ring: the
  // module's own table first, then the host's. Defined by the module shell.
  ToolString& FromResource(int32_t id);

  const char* Text() const { return text_ ? text_ : ""; }

 private:
  const char* text_ = nullptr;
};
static_assert(sizeof(ToolString) == sizeof(void*));

}  // namespace lm
