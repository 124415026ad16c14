// The loaded tools: the loader, the tool table and message delivery.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/memory.h"
#include "host/pipl.h"
#include "sdk/sdk.h"

namespace lm::host {

class Host;

enum class ToolState {
  Loaded,   // resources read, TM_INIT not sent yet
  Running,  // TM_INIT answered 0 under a host that is new enough
  Refused,  // the module refused the host (too old): nothing registered
  Failed,   // TM_INIT answered an error
  Stopped,  // TM_QUIT sent
};

struct LoadedTool {
  std::filesystem::path path;
  void* library = nullptr;
  const ModuleResources* resources = nullptr;
  int32_t (*entry)(ToolParams*) = nullptr;
  ToolRecord record{};
  ToolState state = ToolState::Loaded;
  int32_t initResult = 0;
  std::string refusal;               // what the user was shown when it refused or failed
  std::vector<uint32_t> extraCodes;  // further codes the tool registered for itself
  std::vector<std::byte> dataBlock;  // the host-kept tool data (SetToolDataSize)
  // The property lists the module carries; empty, with the reason, when one
  // of them could not be read (the module then offers no filter entry).
  std::vector<Pipl> pipls;
  std::string piplProblem;
  std::string name() const { return resources ? resources->name : ""; }
};

// One delivered message, for tests of the host's order of messages.
struct DeliveredMessage {
  int16_t toolId;
  uint32_t code;
};

// A plug-in entry a tool registered for the filter host.
struct PluginEntry {
  int16_t toolId;
  uint32_t toolCode;
  int16_t piplId16;
  int32_t piplId32;
  int32_t kind;  // 1 in every known registration
  int16_t companionId;
};

// A tool of the host itself: addressed by code like a module's tool, it
// answers messages with a host function and is never a module file. It runs
// as part of its sender's call, so what it allocates is the sender's.
using HostToolHandler = std::function<int32_t(uint32_t code, void* data, uintptr_t data2)>;

class Tools {
 public:
  // Host tools take ids from here on, above every module's id.
  static constexpr int16_t kFirstHostToolId = 0x4000;

  explicit Tools(Host& host);
  ~Tools();  // quits and unloads every tool
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;

  // Loads one module file; throws std::runtime_error with a one-line reason
  // when it is not a module.
  LoadedTool& Load(const std::filesystem::path& path);
  // Loads every *.LMT of a folder in name order. Files that are not modules
  // are skipped and their reasons returned.
  std::vector<std::string> LoadFolder(const std::filesystem::path& folder);
  // TM_INIT to each loaded tool in load order, then TM_PUBLISH_SUITES to
  // those that started.
  void StartAll();
  // TM_RELEASE then TM_QUIT to every running tool, then unload all.
  void QuitAll();
  // TM_RELEASE then TM_QUIT to one running tool, which is then unloaded; its
  // id stays taken, and nothing reaches it any more.
  void Quit(int16_t toolId);
  // Told the code of each tool that quits, after its TM_QUIT (the documents
  // drop what the tool tied to objects).
  void SetQuitHook(std::function<void(uint32_t code)> hook) { quitHook_ = std::move(hook); }
  // Told once StartAll has started every tool (the host lists the commands
  // it keeps for tools that register none).
  void SetStartHook(std::function<void()> hook) { startHook_ = std::move(hook); }
  // Told the id of each running tool about to quit, before its TM_RELEASE
  // (the host asks for the preference streams it keeps).
  void SetQuittingHook(std::function<void(int16_t toolId)> hook) { quittingHook_ = std::move(hook); }

  // Delivers a message through the tool's stdtool; -1 when the tool is absent
  // or not running.
  int32_t Send(int16_t toolId, uint32_t code, void* data, uintptr_t data2 = 0);
  // The same with the record the code names beside it in sdk/, so that host
  // and module name one type for one code: Send<TM_FILE_EXPORT>(tool, record).
  template <uint32_t Code>
  requires TypedMessage<Code> int32_t Send(int16_t toolId, MessageRecordOf<Code>& record, uintptr_t data2 = 0) {
    return Send(toolId, Code, &record, data2);
  }
  // The same message to every running tool, in load order.
  void SendToAll(uint32_t code, void* data, uintptr_t data2 = 0);
  // True while a tool runs an export (TM_FILE_EXPORT or TM_EXPORT_DOCUMENT).
  bool exporting() const { return exporting_ > 0; }

  // Module tools first (not those that refused or quit), then host tools;
  // -1 when no tool has the code.
  int16_t Find(uint32_t code) const;
  // Adds a host tool (or replaces the handler of one with that code) and
  // answers its id.
  int16_t RegisterHostTool(uint32_t code, HostToolHandler handler);
  // Takes a host tool away (its id is not given again); false when none has the code.
  bool RemoveHostTool(uint32_t code);
  bool IsHostTool(int16_t toolId) const;
  // The tool whose stdtool is running (the innermost when messages nest),
  // -1 when the host itself is running.
  LoadedTool* Get(int16_t toolId);
  const std::vector<std::unique_ptr<LoadedTool>>& all() const { return tools_; }
  const std::vector<DeliveredMessage>& delivered() const { return delivered_; }
  // The tool whose code is running now (its stdtool, or a procedure of its
  // that the host called); -1 when the host itself is.
  int16_t caller() const { return callers_.empty() ? int16_t(-1) : callers_.back(); }
  // The code of that tool, 0 for the host: the owner of what it makes.
  uint32_t callerCode() const;
  // Marks a call into a tool's code, so that what it makes is its own: the
  // records the host keeps for it and the memory it allocates.
  class CallerScope {
   public:
    CallerScope(Tools& tools, int16_t toolId);
    ~CallerScope() { tools_.callers_.pop_back(); }
    CallerScope(const CallerScope&) = delete;
    CallerScope& operator=(const CallerScope&) = delete;

   private:
    Tools& tools_;
    Memory::OwnerScope memoryOwner_;
  };

  // Tool data and registrations (tool_data.cpp).
  bool RegisterCode(int16_t toolId, uint32_t code);
  bool SetDataSize(int16_t toolId, uint32_t size);
  bool RegisterPluginEntry(const PluginEntry& entry);
  const std::vector<PluginEntry>& pluginEntries() const { return pluginEntries_; }
  // The panel tools of the host's windows (RegisterPanelTool): the tool of a
  // window kind, -1 when none registered.
  bool RegisterPanelTool(int32_t kind, int16_t toolId);
  int16_t PanelTool(int32_t kind) const;

 private:
  static Tools& EnterCaller(Tools& tools, int16_t toolId);
  int32_t Deliver(LoadedTool& tool, uint32_t code, void* data, uintptr_t data2);
  bool HostIsNewEnough(const LoadedTool& tool) const;

  Host& host_;
  std::vector<std::unique_ptr<LoadedTool>> tools_;
  int32_t exporting_ = 0;
  std::vector<DeliveredMessage> delivered_;
  std::vector<int16_t> callers_;
  std::vector<PluginEntry> pluginEntries_;
  std::vector<std::pair<int32_t, int16_t>> panelTools_;
  struct HostTool {
    uint32_t code;
    HostToolHandler handler;
  };
  std::vector<HostTool> hostTools_;
  std::function<void(uint32_t)> quitHook_;
  std::function<void()> startHook_;
  std::function<void(int16_t)> quittingHook_;
};

}  // namespace lm::host
