// The module's tool data block, kept in the host's tool record: the circle
// tool last prepared, the depth of the text-wrap module's drawing bracket
// and the cursor the tools prepare.
#pragma once

#include <cstdint>

#include "platform/cursors.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::shapekit {

struct TechToolData {
  uint32_t toolType;
  int32_t wrapDrawDepth;
  platform::HCURSOR cursor;
};

// The block of the host's tool record (null before start-up). Palette tool
// procedures reach it here too, outside the module's own messages.
inline TechToolData* TechData() {
  const ToolRecord* record = Host().GetToolRecord(ModuleToolId);
  return record != nullptr ? reinterpret_cast<TechToolData*>(record->toolData) : nullptr;
}

}  // namespace lm::shapekit
