// The loader and the tool table: dlopen, resources, the order of start-up and
// shutdown messages, and delivery through stdtool.
#include "host/tools.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "host/alerts.h"
#include "host/host.h"
#include "host/memory.h"
#include "host/messages.h"
#include "host/undo.h"
#include "platform/library.h"
#include "sdk/file_messages.h"
#include "sdk/services/action_service.h"
#include "tool_data.h"

namespace lm::host {
namespace {

// Every property list the module carries, or none and the first reason.
void ReadModulePipls(LoadedTool& tool) {
  for (const BlobResource& blob : tool.resources->blobs) {
    if (blob.type == nullptr || std::strcmp(blob.type, kPiplResourceType) != 0) continue;
    std::string problem;
    auto pipl = ReadPipl({static_cast<const uint8_t*>(blob.data), blob.size}, blob.id, &problem);
    if (!pipl) {
      tool.pipls.clear();
      tool.piplProblem = "PiPL " + std::to_string(blob.id) + ": " + problem;
      return;
    }
    tool.pipls.push_back(std::move(*pipl));
  }
}

int16_t FindToolByCode(uint32_t code) { return CurrentHost().tools().Find(code); }

ToolRecord* GetToolRecord(int16_t toolId) {
  LoadedTool* tool = CurrentHost().tools().Get(toolId);
  return tool ? &tool->record : nullptr;
}

}  // namespace

Tools::Tools(Host& host) : host_(host) {
  host.procs().FindToolByCode = &FindToolByCode;
  host.procs().GetToolRecord = &GetToolRecord;
  InstallToolDataOperations(host.procs());
}

Tools::~Tools() { QuitAll(); }

LoadedTool& Tools::Load(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path)) throw std::runtime_error(path.string() + ": no such file");
  if (tools_.size() >= size_t(kFirstHostToolId)) throw std::runtime_error("too many tools");
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw std::runtime_error(path.string() + ": not a module (" + dlerror() + ")");
  auto* resources = static_cast<const ModuleResources*>(dlsym(library, kModuleResourcesSymbol));
  auto* entry = reinterpret_cast<int32_t (*)(ToolParams*)>(dlsym(library, "stdtool"));
  auto* dllEntry = reinterpret_cast<int32_t (*)(InstanceHandle, uint32_t, void*)>(dlsym(library, "DllEntry"));
  if (resources == nullptr || entry == nullptr || dllEntry == nullptr ||
      resources->version != kModuleResourcesVersion) {
    dlclose(library);
    throw std::runtime_error(path.string() + ": not a module (no module entry or resources)");
  }
  auto tool = std::make_unique<LoadedTool>();
  tool->path = path;
  tool->library = library;
  tool->resources = resources;
  tool->entry = entry;
  tool->record.code = resources->toolList.code;
  tool->record.toolId = int16_t(tools_.size());
  tool->record.flags = kToolFlagActive | kToolFlagPlugin;
  std::copy(std::begin(resources->toolList.flags), std::end(resources->toolList.flags), tool->record.listFlags);
  ReadModulePipls(*tool);
  platform::SetModuleFileName(resources, path.string());
  dllEntry(resources, 1, nullptr);
  tools_.push_back(std::move(tool));
  return *tools_.back();
}

std::vector<std::string> Tools::LoadFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (item.is_regular_file() && item.path().extension() == ".LMT") files.push_back(item.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> problems;
  for (const auto& file : files) {
    try {
      Load(file);
    } catch (const std::exception& e) {
      problems.emplace_back(e.what());
    }
  }
  return problems;
}

bool Tools::HostIsNewEnough(const LoadedTool& tool) const {
  const auto& needed = tool.resources->requiredHostVersion;
  return !std::lexicographical_compare(host_.options().version.begin(), host_.options().version.end(),
                                       std::begin(needed), std::end(needed));
}

void Tools::StartAll() {
  for (auto& tool : tools_) {
    if (tool->state != ToolState::Loaded) continue;
    const bool newEnough = HostIsNewEnough(*tool);
    host_.globals().hostVersionOk = newEnough ? 1 : 0;
    const size_t alertsBefore = host_.alerts().shown().size();
    tool->initResult = Deliver(*tool, TM_INIT, nullptr, 0);
    host_.globals().hostVersionOk = 1;
    if (newEnough && tool->initResult == 0) {
      tool->state = ToolState::Running;
      continue;
    }
    tool->state = newEnough ? ToolState::Failed : ToolState::Refused;
    const auto& shown = host_.alerts().shown();
    tool->refusal = shown.size() > alertsBefore ? shown[alertsBefore].message
                                                : "start-up failed with " + std::to_string(tool->initResult);
  }
  for (auto& tool : tools_) {
    if (tool->state == ToolState::Running) Deliver(*tool, TM_PUBLISH_SUITES, nullptr, 0);
  }
  if (startHook_) startHook_();
}

void Tools::QuitAll() {
  // Undo records call into their modules when they go, so they go first.
  host_.undo().Clear();
  if (quittingHook_) {
    for (auto& tool : tools_) {
      if (tool->state == ToolState::Running) quittingHook_(tool->record.toolId);
    }
  }
  for (auto& tool : tools_) {
    if (tool->state == ToolState::Running) Deliver(*tool, TM_RELEASE, nullptr, 0);
  }
  for (auto& tool : tools_) {
    if (tool->state == ToolState::Running) Deliver(*tool, TM_QUIT, nullptr, 0);
    if (tool->state == ToolState::Running) tool->state = ToolState::Stopped;
  }
  // What a tool still holds now would call into unloaded code later.
  for (auto& tool : tools_) {
    host_.messages().ReleaseOwner(tool->record.code);
    if (quitHook_) quitHook_(tool->record.code);
  }
  for (auto& tool : tools_) {
    if (tool->library) dlclose(tool->library);
    tool->library = nullptr;
  }
  tools_.clear();
}

void Tools::Quit(int16_t toolId) {
  LoadedTool* tool = Get(toolId);
  if (tool == nullptr || tool->state != ToolState::Running) return;
  // Undo records may call into the module when they go.
  host_.undo().Clear();
  if (quittingHook_) quittingHook_(toolId);
  Deliver(*tool, TM_RELEASE, nullptr, 0);
  Deliver(*tool, TM_QUIT, nullptr, 0);
  tool->state = ToolState::Stopped;
  host_.messages().ReleaseOwner(tool->record.code);
  if (quitHook_) quitHook_(tool->record.code);
  if (tool->library) dlclose(tool->library);
  tool->library = nullptr;
  tool->entry = nullptr;
}

namespace {

// A recorded export played back or performed from its data: the module runs
// the export again, which draws for output as the export did (non-printing
// layers left out).
bool IsExportStep(uint32_t code, const void* data) {
  // 26901 to 26905: the kit formats' exports; 26906 to 26908 the others'.
  constexpr uint32_t kFirstExportStep = 26901, kLastExportStep = 26908;
  uint32_t id = 0;
  if (code == TM_ACTION_PLAY && data != nullptr) id = static_cast<const ActionPlayRecord*>(data)->actionId;
  if (code == TM_ACTION_PERFORM && data != nullptr) id = static_cast<const ActionPerformRecord*>(data)->actionId;
  return id >= kFirstExportStep && id <= kLastExportStep;
}

}  // namespace

int32_t Tools::Send(int16_t toolId, uint32_t code, void* data, uintptr_t data2) {
  if (IsHostTool(toolId)) {
    const HostToolHandler& handler = hostTools_[size_t(toolId - kFirstHostToolId)].handler;
    if (!handler) return kResultRefused;
    delivered_.push_back({toolId, code});
    return handler(code, data, data2);
  }
  LoadedTool* tool = Get(toolId);
  if (tool == nullptr || tool->state != ToolState::Running) return kResultRefused;
  // A file export, a save by path and a module's export of a document (a
  // replayed export action among them) all draw for output.
  const bool export_ =
      code == TM_FILE_EXPORT || code == TM_FILE_BY_PATH || code == TM_EXPORT_DOCUMENT || IsExportStep(code, data);
  exporting_ += export_ ? 1 : 0;
  const int32_t answer = Deliver(*tool, code, data, data2);
  exporting_ -= export_ ? 1 : 0;
  return answer;
}

void Tools::SendToAll(uint32_t code, void* data, uintptr_t data2) {
  for (auto& tool : tools_) {
    if (tool->state == ToolState::Running) Deliver(*tool, code, data, data2);
  }
}

int16_t Tools::Find(uint32_t code) const {
  for (const auto& tool : tools_) {
    if (tool->state == ToolState::Refused || (tool->state == ToolState::Stopped && tool->library == nullptr)) continue;
    if (tool->record.code == code) return tool->record.toolId;
    for (uint32_t extra : tool->extraCodes) {
      if (extra == code) return tool->record.toolId;
    }
  }
  for (size_t i = 0; i < hostTools_.size(); ++i) {
    if (hostTools_[i].code == code) return int16_t(kFirstHostToolId + int16_t(i));
  }
  return -1;
}

int16_t Tools::RegisterHostTool(uint32_t code, HostToolHandler handler) {
  for (size_t i = 0; i < hostTools_.size(); ++i) {
    if (hostTools_[i].code != code) continue;
    hostTools_[i].handler = std::move(handler);
    return int16_t(kFirstHostToolId + int16_t(i));
  }
  hostTools_.push_back({code, std::move(handler)});
  return int16_t(kFirstHostToolId + int16_t(hostTools_.size() - 1));
}

bool Tools::RemoveHostTool(uint32_t code) {
  for (HostTool& tool : hostTools_) {
    if (tool.code != code || code == 0) continue;
    tool.code = 0;
    tool.handler = nullptr;
    return true;
  }
  return false;
}

bool Tools::IsHostTool(int16_t toolId) const {
  return toolId >= kFirstHostToolId && size_t(toolId - kFirstHostToolId) < hostTools_.size();
}

Tools& Tools::EnterCaller(Tools& tools, int16_t toolId) {
  tools.callers_.push_back(toolId);
  return tools;
}

// The caller is pushed before the memory owner is taken from it.
Tools::CallerScope::CallerScope(Tools& tools, int16_t toolId)
    : tools_(EnterCaller(tools, toolId)), memoryOwner_(tools.host_.memory(), tools.callerCode()) {}

uint32_t Tools::callerCode() const {
  const int16_t id = caller();
  if (id < 0 || size_t(id) >= tools_.size()) return 0;
  return tools_[size_t(id)]->record.code;
}

LoadedTool* Tools::Get(int16_t toolId) {
  if (toolId < 0 || size_t(toolId) >= tools_.size()) return nullptr;
  return tools_[size_t(toolId)].get();
}

int32_t Tools::Deliver(LoadedTool& tool, uint32_t code, void* data, uintptr_t data2) {
  ToolParams params{};
  params.toolData = tool.record.toolData;
  params.messageData2 = data2;
  std::strncpy(params.toolName, tool.name().c_str(), sizeof params.toolName - 1);
  params.messageData = data;
  params.messageCode = code;
  params.toolId = tool.record.toolId;
  params.hostGlobals = &host_.globals();
  params.hostProcs = &host_.procs();
  delivered_.push_back({tool.record.toolId, code});
  const uintptr_t given = params.toolData;
  const int32_t result = [&] {
    CallerScope scope(*this, tool.record.toolId);
    return tool.entry(&params);
  }();
  // The tool may set its data word in the block or move it with
  // SetToolDataSize during the call; the block's word wins when it was set.
  if (params.toolData != given) tool.record.toolData = params.toolData;
  return result;
}

}  // namespace lm::host
