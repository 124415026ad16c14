// Tool data blocks, further tool codes and plug-in entries.
#include <new>

#include "host/host.h"
#include "host/tools.h"
#include "tool_data.h"

namespace lm::host {
namespace {

// Larger requests are taken for a wrong size (a negative number passed on).
constexpr uint32_t kMaxToolDataSize = 64u << 20;

uint8_t RegisterToolCode(uint32_t code) {
  Tools& tools = CurrentHost().tools();
  return tools.RegisterCode(tools.caller(), code) ? 1 : 0;
}

uint8_t SetToolDataSize(int16_t toolId, uint32_t size) {
  return CurrentHost().tools().SetDataSize(toolId, size) ? 1 : 0;
}

void* GetToolDataBlock(int16_t toolId) {
  LoadedTool* tool = CurrentHost().tools().Get(toolId);
  return tool ? reinterpret_cast<void*>(tool->record.toolData) : nullptr;
}

int32_t RegisterPanelTool(int32_t kind, int16_t toolId) {
  return CurrentHost().tools().RegisterPanelTool(kind, toolId) ? 0 : -1;
}

uint8_t RegisterPluginEntry(int16_t toolId, int16_t piplId16, int32_t piplId32, int32_t kind, int16_t companionId) {
  return CurrentHost().tools().RegisterPluginEntry({toolId, 0, piplId16, piplId32, kind, companionId}) ? 1 : 0;
}

}  // namespace

void InstallToolDataOperations(HostProcs& procs) {
  procs.RegisterToolCode = &RegisterToolCode;
  procs.SetToolDataSize = &SetToolDataSize;
  procs.GetToolDataBlock = &GetToolDataBlock;
  procs.RegisterPluginEntry = &RegisterPluginEntry;
  procs.RegisterPanelTool = &RegisterPanelTool;
}

bool Tools::RegisterCode(int16_t toolId, uint32_t code) {
  LoadedTool* tool = Get(toolId);
  if (tool == nullptr || code == 0) return false;
  const int16_t holder = Find(code);
  if (holder == toolId) return true;
  if (holder >= 0) return false;
  tool->extraCodes.push_back(code);
  return true;
}

bool Tools::SetDataSize(int16_t toolId, uint32_t size) {
  LoadedTool* tool = Get(toolId);
  if (tool == nullptr || size > kMaxToolDataSize) return false;
  try {
    tool->dataBlock.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  tool->record.toolData = size == 0 ? 0 : reinterpret_cast<uintptr_t>(tool->dataBlock.data());
  return true;
}

bool Tools::RegisterPluginEntry(const PluginEntry& entry) {
  LoadedTool* tool = Get(entry.toolId);
  if (tool == nullptr) return false;
  PluginEntry recorded = entry;
  recorded.toolCode = tool->record.code;
  pluginEntries_.push_back(recorded);
  return true;
}

bool Tools::RegisterPanelTool(int32_t kind, int16_t toolId) {
  // Kind 3 is the stroke window, the one host window that takes a panel.
  if (kind != 3 || Get(toolId) == nullptr) return false;
  std::erase_if(panelTools_, [kind](const auto& entry) { return entry.first == kind; });
  panelTools_.emplace_back(kind, toolId);
  return true;
}

int16_t Tools::PanelTool(int32_t kind) const {
  for (const auto& [registered, toolId] : panelTools_) {
    if (registered == kind) return toolId;
  }
  return -1;
}

}  // namespace lm::host
