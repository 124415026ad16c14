// Proc handles, listeners and their subscriptions, and proc-record data.
#include <algorithm>
#include <cstring>
#include <new>

#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "messages_operations.h"

namespace lm::host {
namespace {

ProcHandle NewProcHandle(HostProc procedure) { return CurrentMessages().NewProcHandle(procedure); }
void DisposeProcHandle(ProcHandle handle) { CurrentMessages().DisposeProcHandle(handle); }

Listener* NewListener() { return CurrentMessages().NewListener(nullptr, 0); }
Listener* NewListenerWithHandler(HostProc handler, uint32_t dataSize) {
  if (handler == nullptr) return nullptr;
  return CurrentMessages().NewListener(handler, dataSize);
}
Listener* NewWindowListener(void* window) { return CurrentMessages().NewWindowListener(window); }

int16_t SetListenerProc(Listener* listener, ProcHandle handle) {
  ProcRecord* record = CurrentMessages().Live(listener);
  if (record == nullptr || record->kind != ProcRecordKind::Listener) return kResultRefused;
  if (handle != nullptr && CurrentMessages().Live(handle) == nullptr) return kResultRefused;
  record->proc = handle;
  return 0;
}

ProcHandle GetListenerProc(Listener* listener) {
  ProcRecord* record = CurrentMessages().Live(listener);
  return record && CurrentMessages().Live(record->proc) ? record->proc : nullptr;
}

uint8_t ListenForMessage(uint32_t code, Listener* listener) { return CurrentMessages().Listen(code, listener) ? 1 : 0; }
void StopListeningForMessage(uint32_t code, Listener* listener) { CurrentMessages().StopListening(code, listener); }
uint8_t ListenForMessageInWindow(void* window, uint32_t code) {
  return CurrentMessages().ListenInWindow(window, code) ? 1 : 0;
}
void StopListeningInWindow(void* window, uint32_t code) { CurrentMessages().StopListeningInWindow(window, code); }

void DisposeProcRecord(ProcRecord* record) { CurrentMessages().DisposeRecord(record); }

void* GetProcRecordData(ProcRecord* record) {
  ProcRecord* live = CurrentMessages().Live(record);
  return live ? live->data.data() : nullptr;
}

uint32_t GetProcRecordDataSize(ProcRecord* record) {
  ProcRecord* live = CurrentMessages().Live(record);
  return live ? uint32_t(live->data.size()) : 0;
}

int16_t SetProcRecordDataSize(ProcRecord* record, uint32_t size) { return CurrentMessages().SetDataSize(record, size); }

int16_t SetProcRecordData(ProcRecord* record, const void* data, uint32_t size) {
  if (size > 0 && data == nullptr) return kResultRefused;
  const int16_t status = CurrentMessages().SetDataSize(record, size);
  if (status == 0 && size > 0) std::memmove(CurrentMessages().Live(record)->data.data(), data, size);
  return status;
}

}  // namespace

void InstallListenerOperations(HostProcs& procs) {
  procs.NewProcHandle = &NewProcHandle;
  procs.DisposeProcHandle = &DisposeProcHandle;
  procs.NewListener = &NewListener;
  procs.NewListenerWithHandler = &NewListenerWithHandler;
  procs.NewWindowListener = &NewWindowListener;
  procs.SetListenerProc = &SetListenerProc;
  procs.GetListenerProc = &GetListenerProc;
  procs.ListenForMessage = &ListenForMessage;
  procs.StopListeningForMessage = &StopListeningForMessage;
  procs.ListenForMessageInWindow = &ListenForMessageInWindow;
  procs.StopListeningInWindow = &StopListeningInWindow;
  procs.DisposeProcRecord = &DisposeProcRecord;
  procs.GetProcRecordData = &GetProcRecordData;
  procs.GetProcRecordDataSize = &GetProcRecordDataSize;
  procs.SetProcRecordDataSize = &SetProcRecordDataSize;
  procs.SetProcRecordData = &SetProcRecordData;
}

ProcHandle Messages::AddHandle(HostProc proc, uint32_t owner, bool ownedByRecord) {
  auto handle = std::make_unique<HostProcHandle>();
  handle->proc = proc;
  handle->owner = owner;
  handle->ownedByRecord = ownedByRecord;
  ProcHandle raw = handle.get();
  handles_.emplace(raw, std::move(handle));
  return raw;
}

void Messages::EraseHandle(ProcHandle handle) { handles_.erase(handle); }

ProcHandle Messages::NewProcHandle(HostProc proc) {
  if (proc == nullptr) return nullptr;
  return AddHandle(proc, host_.tools().callerCode(), false);
}

// A listener's own handle goes only with the listener.
void Messages::DisposeProcHandle(ProcHandle handle) {
  HostProcHandle* live = Live(handle);
  if (live != nullptr && !live->ownedByRecord) EraseHandle(handle);
}

HostProcHandle* Messages::Live(ProcHandle handle) const {
  if (handle == nullptr) return nullptr;
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : it->second.get();
}

ProcRecord* Messages::Live(ProcRecord* record) const {
  if (record == nullptr) return nullptr;
  auto it = records_.find(record);
  return it == records_.end() ? nullptr : it->second.get();
}

ProcRecord* Messages::NewRecord(ProcRecordKind kind) {
  auto record = std::make_unique<ProcRecord>();
  record->kind = kind;
  record->owner = host_.tools().callerCode();
  record->ownerTool = host_.tools().caller();
  record->serial = nextSerial_++;
  ProcRecord* raw = record.get();
  records_.emplace(raw, std::move(record));
  return raw;
}

ProcRecord* Messages::NewListener(HostProc handler, uint32_t dataSize) {
  if (dataSize > kMaxRecordDataSize) return nullptr;
  try {
    ProcRecord* record = NewRecord(ProcRecordKind::Listener);
    record->data.resize(dataSize);
    if (handler != nullptr) record->proc = AddHandle(handler, record->owner, true);
    return record;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

ProcRecord* Messages::NewWindowListener(void* window) {
  if (window == nullptr) return nullptr;
  ProcRecord* record = NewRecord(ProcRecordKind::WindowListener);
  record->window = window;
  return record;
}

void Messages::EraseRecord(ProcRecord* record) {
  std::erase_if(subscriptions_, [&](const Subscription& s) { return s.listener == record; });
  for (auto it = handles_.begin(); it != handles_.end();) {
    it = it->second->ownedByRecord && it->first == record->proc ? handles_.erase(it) : std::next(it);
  }
  records_.erase(record);
}

// A listener hears TM_TOOL_DISPOSE before it goes, so that it can drop what
// it keeps about itself; its subscriptions go with it in any case.
void Messages::DisposeRecord(ProcRecord* record) {
  ProcRecord* live = Live(record);
  if (live == nullptr || live->disposing) return;
  if (live->kind == ProcRecordKind::Listener) {
    live->disposing = true;
    CallProc(*live, TM_TOOL_DISPOSE, nullptr);
  }
  EraseRecord(live);
}

int16_t Messages::SetDataSize(ProcRecord* record, uint32_t size) {
  ProcRecord* live = Live(record);
  if (live == nullptr) return kResultRefused;
  if (size > kMaxRecordDataSize) return kResultOutOfMemory;
  try {
    live->data.resize(size);
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  return 0;
}

bool Messages::Listen(uint32_t code, ProcRecord* listener) {
  ProcRecord* live = Live(listener);
  if (live == nullptr || live->disposing || live->kind == ProcRecordKind::Task) return false;
  for (const Subscription& s : subscriptions_) {
    if (s.code == code && s.listener == live) return true;
  }
  subscriptions_.push_back({code, live, live->serial, nullptr, live->owner});
  return true;
}

void Messages::StopListening(uint32_t code, ProcRecord* listener) {
  std::erase_if(subscriptions_, [&](const Subscription& s) { return s.code == code && s.listener == listener; });
}

bool Messages::ListenInWindow(void* window, uint32_t code) {
  if (window == nullptr) return false;
  for (const Subscription& s : subscriptions_) {
    if (s.code == code && s.listener == nullptr && s.window == window) return true;
  }
  subscriptions_.push_back({code, nullptr, nextSerial_++, window, host_.tools().callerCode()});
  return true;
}

void Messages::StopListeningInWindow(void* window, uint32_t code) {
  std::erase_if(subscriptions_,
                [&](const Subscription& s) { return s.code == code && s.listener == nullptr && s.window == window; });
}

}  // namespace lm::host
