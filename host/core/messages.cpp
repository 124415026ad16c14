// Sends to tools, the host, its toolbox and object owners; broadcasts to
// subscribers; the operations of HostProcs that reach them.
#include "host/messages.h"

#include "host/host.h"
#include "host/tools.h"
#include "messages_operations.h"

namespace lm::host {
namespace {

// `selector` is 0 in every known call; it is carried as the second data word.
int32_t SendToolMessage(int16_t toolId, int32_t selector, uint32_t code, void* record) {
  return CurrentMessages().SendToTool(toolId, selector, code, record);
}
int32_t SendHostMessage(uint32_t code, void* record) { return CurrentMessages().SendToHost(code, record); }
int32_t SendToolboxMessage(uint32_t code, void* record) { return CurrentMessages().SendToToolbox(code, record); }
int32_t SendObjectMessage(uint32_t object, uint32_t code, void* record) {
  return CurrentMessages().SendToObject(object, code, record);
}
int32_t BroadcastMessage(uint32_t code, void* record) { return CurrentMessages().Broadcast(code, record); }
uint32_t GetTickCount() { return uint32_t(CurrentMessages().Now()); }
void NotifyTools(uint32_t code, int32_t /*target*/, uint32_t /*options*/, int32_t /*reserved*/, void* record) {
  CurrentHost().tools().SendToAll(code, record);
}

}  // namespace

Messages::Messages(Host& host) : host_(host) {
  HostProcs& procs = host.procs();
  procs.SendToolMessage = &SendToolMessage;
  procs.SendHostMessage = &SendHostMessage;
  procs.SendToolboxMessage = &SendToolboxMessage;
  procs.SendObjectMessage = &SendObjectMessage;
  procs.BroadcastMessage = &BroadcastMessage;
  procs.GetTickCount = &GetTickCount;
  procs.NotifyTools = &NotifyTools;
  InstallListenerOperations(procs);
  InstallTaskOperations(procs);
  SetClock({});
}

Messages::~Messages() = default;

// Recorded when sent, so that a message sent while another travels comes after it.
size_t Messages::Record(MessageTarget target, uint32_t code, void* record, int64_t addressee) {
  sent_.push_back({target, code, record, addressee, 0});
  return sent_.size() - 1;
}

int32_t Messages::Answered(size_t entry, int32_t result) {
  sent_[entry].result = result;
  return result;
}

int32_t Messages::SendToTool(int16_t toolId, int32_t selector, uint32_t code, void* record) {
  const size_t entry = Record(MessageTarget::Tool, code, record, toolId);
  return Answered(entry, host_.tools().Send(toolId, code, record, uintptr_t(uint32_t(selector))));
}

int32_t Messages::SendToHost(uint32_t code, void* record) {
  const size_t entry = Record(MessageTarget::Host, code, record, -1);
  auto it = hostHandlers_.find(code);
  return Answered(entry, it == hostHandlers_.end() ? 0 : it->second(code, record));
}

int32_t Messages::SendToToolbox(uint32_t code, void* record) {
  const size_t entry = Record(MessageTarget::Toolbox, code, record, -1);
  auto it = toolboxHandlers_.find(code);
  return Answered(entry, it == toolboxHandlers_.end() ? 0 : it->second(code, record));
}

// Senders read a nonzero answer as "the owner answered", so an object without
// a running owner answers 0, never the -1 of an undelivered tool message.
int32_t Messages::SendToObject(uint32_t object, uint32_t code, void* record) {
  const int16_t ownerId = objectOwner_ ? objectOwner_(object) : int16_t(-1);
  const LoadedTool* owner = host_.tools().Get(ownerId);
  const bool running = owner != nullptr && owner->state == ToolState::Running;
  const size_t entry = Record(MessageTarget::Object, code, record, object);
  return Answered(entry, running ? host_.tools().Send(ownerId, code, record, 0) : 0);
}

int32_t Messages::Broadcast(uint32_t code, void* record) {
  const size_t entry = Record(MessageTarget::Broadcast, code, record, -1);
  return Answered(entry, Deliver(code, record));
}

void Messages::SetHostHandler(uint32_t code, Handler handler) { hostHandlers_[code] = std::move(handler); }
void Messages::SetToolboxHandler(uint32_t code, Handler handler) { toolboxHandlers_[code] = std::move(handler); }
Messages::Handler Messages::HostHandler(uint32_t code) const {
  const auto it = hostHandlers_.find(code);
  return it == hostHandlers_.end() ? Handler{} : it->second;
}
void Messages::SetObjectOwner(std::function<int16_t(uint32_t)> ownerTool) { objectOwner_ = std::move(ownerTool); }
void Messages::SetWindowSink(WindowSink sink) { windowSink_ = std::move(sink); }

bool Messages::StillSubscribed(const Subscription& s) const {
  for (const Subscription& live : subscriptions_) {
    if (live.code == s.code && live.listener == s.listener && live.serial == s.serial && live.window == s.window) {
      return true;
    }
  }
  return false;
}

// Each subscriber in the order it subscribed. A subscriber that stops
// listening or goes away while the message travels is not reached; one that
// subscribes meanwhile waits for the next message.
int32_t Messages::Deliver(uint32_t code, void* data) {
  std::vector<Subscription> targets;
  for (const Subscription& s : subscriptions_) {
    if (s.code == code) targets.push_back(s);
  }
  int32_t reached = 0;
  for (const Subscription& s : targets) {
    if (!StillSubscribed(s)) continue;
    if (s.listener == nullptr) {
      NotifyWindow(s.window, code, data);
      ++reached;
    } else if (s.listener->kind == ProcRecordKind::WindowListener) {
      NotifyWindow(s.listener->window, code, data);
      ++reached;
    } else if (Live(s.listener->proc) != nullptr) {
      CallProc(*s.listener, code, data);
      ++reached;
    }
  }
  return reached;
}

int32_t Messages::NotifyWindow(void* window, uint32_t code, void* data) {
  windowNotices_.push_back({window, code, data});
  return windowSink_ ? windowSink_(window, HWM_NOTIFICATION, code, data) : 0;
}

int32_t Messages::CallProc(ProcRecord& record, uint32_t code, void* data) {
  HostProcHandle* handle = Live(record.proc);
  if (handle == nullptr || handle->proc == nullptr) return 0;
  const HostProc proc = handle->proc;
  Tools::CallerScope scope(host_.tools(), record.ownerTool);
  return proc(&record, 0, code, data);
}

int32_t Messages::CallListener(ProcRecord* record, uint32_t code, void* data) {
  ProcRecord* live = Live(record);
  if (live == nullptr || live->kind != ProcRecordKind::Listener) return 0;
  return CallProc(*live, code, data);
}

OwnerCensus Messages::Census(uint32_t owner) const {
  OwnerCensus census;
  for (const auto& [key, record] : records_) {
    if (record->owner != owner) continue;
    if (record->kind == ProcRecordKind::Task) {
      ++census.tasks;
    } else {
      ++census.listeners;
    }
  }
  for (const auto& [key, handle] : handles_) {
    if (handle->owner == owner && !handle->ownedByRecord) ++census.procHandles;
  }
  for (const Subscription& s : subscriptions_) {
    if (s.listener == nullptr && s.owner == owner) ++census.windowSubscriptions;
  }
  return census;
}

void Messages::ReleaseOwner(uint32_t owner) {
  const OwnerCensus left = Census(owner);
  if (left.total() == 0) return;
  OwnerCensus& total = reclaimed_[owner];
  total.listeners += left.listeners;
  total.windowSubscriptions += left.windowSubscriptions;
  total.procHandles += left.procHandles;
  total.tasks += left.tasks;
  std::erase_if(subscriptions_, [&](const Subscription& s) { return s.listener == nullptr && s.owner == owner; });
  std::vector<ProcRecord*> records;
  for (const auto& [key, record] : records_) {
    if (record->owner == owner) records.push_back(record.get());
  }
  for (ProcRecord* record : records) EraseRecord(record);
  std::vector<ProcHandle> handles;
  for (const auto& [key, handle] : handles_) {
    if (handle->owner == owner) handles.push_back(handle.get());
  }
  for (ProcHandle handle : handles) EraseHandle(handle);
}

}  // namespace lm::host
