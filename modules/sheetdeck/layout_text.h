// A text of the module's string table, read into a buffer of its own, so
// that two of them can be handed to one call.
#pragma once

#include <cstdint>

#include "shell/module_globals.h"

namespace lm::sheetdeck {

struct ModuleText {
  explicit ModuleText(int32_t id) { text.FromResource(id); }
  operator const char*() const { return text.Text(); }
  operator ToolString() const { return text; }
  ToolString text;
};

}  // namespace lm::sheetdeck
