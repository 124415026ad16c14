// The module's door: one filter object per host message.
#pragma once

#include <cstdint>

namespace lm::exporter {

class MessageFilter;

// Answers the message of the current ToolParams.
int32_t ExportDispatch();
// The object kept in the current ToolParams' toolData, made by the writer's
// factory when there is none; null when the factory fails.
MessageFilter* GetOrCreateFilter();
void DestroyFilter();

}  // namespace lm::exporter
