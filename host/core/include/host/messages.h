// Messages beyond one tool's stdtool: sends to the host, its toolbox and the
// owners of objects, broadcasts to listeners, proc records and handles,
// deferred tasks and the idle tick, with per-owner accounting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "sdk/sdk.h"

namespace lm {

// A module procedure wrapped for the host (NewProcHandle).
struct HostProcHandle {
  HostProc proc = nullptr;
  uint32_t owner = 0;          // code of the tool that made it; 0 the host
  bool ownedByRecord = false;  // made by NewListenerWithHandler, goes with it
};

enum class ProcRecordKind : uint8_t {
  Listener,        // calls its procedure
  WindowListener,  // hands notifications to its window
  Task,            // a deferred task: its procedure gets TM_DEFERRED_TASK once
};

// The host's proc record. Modules hold pointers to it but never see inside.
struct ProcRecord {
  ProcRecordKind kind = ProcRecordKind::Listener;
  uint32_t owner = 0;  // code of the tool that made it; 0 the host
  int16_t ownerTool = -1;
  uint64_t serial = 0;  // tells a record from a later one at the same address
  ProcHandle proc = nullptr;
  void* window = nullptr;
  std::vector<std::byte> data;
  uint64_t due = 0;  // tasks: the clock time from which it may run
  bool disposing = false;
};

}  // namespace lm

namespace lm::host {

class Host;

enum class MessageTarget { Tool, Host, Toolbox, Object, Broadcast };

// One message sent through the host (other than the idle tick), for tests.
struct SentMessage {
  MessageTarget target;
  uint32_t code;
  void* record;
  int64_t addressee;  // tool id or object; -1 for the host, toolbox and broadcasts
  int32_t result;
};

// One notification handed to a window (HWM_NOTIFICATION).
struct WindowNotice {
  void* window;
  uint32_t code;
  void* data;
};

// What one owner holds.
struct OwnerCensus {
  int32_t listeners = 0;  // listeners and window listeners
  int32_t windowSubscriptions = 0;
  int32_t procHandles = 0;
  int32_t tasks = 0;
  int32_t total() const { return listeners + windowSubscriptions + procHandles + tasks; }
  bool operator==(const OwnerCensus&) const = default;
};

class Messages {
 public:
  explicit Messages(Host& host);
  ~Messages();
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;

  // The sends, as the operations of the same names do them.
  int32_t SendToTool(int16_t toolId, int32_t selector, uint32_t code, void* record);
  int32_t SendToHost(uint32_t code, void* record);
  int32_t SendToToolbox(uint32_t code, void* record);
  int32_t SendToObject(uint32_t object, uint32_t code, void* record);
  int32_t Broadcast(uint32_t code, void* record);

  // Where the later host themes plug in: handlers of host and toolbox
  // messages, the owner of a plug-in object, and the windows.
  using Handler = std::function<int32_t(uint32_t code, void* record)>;
  void SetHostHandler(uint32_t code, Handler handler);
  void SetToolboxHandler(uint32_t code, Handler handler);
  // The handler of a host message so far (empty when none), for a later
  // theme that answers first or after it.
  Handler HostHandler(uint32_t code) const;
  void SetObjectOwner(std::function<int16_t(uint32_t object)> ownerTool);
  using WindowSink = std::function<int32_t(void* window, uint32_t message, uintptr_t wParam, void* lParam)>;
  void SetWindowSink(WindowSink sink);
  const WindowSink& windowSink() const { return windowSink_; }

  // Proc handles and records; every pointer a module passes in is checked
  // against the live ones, so a stale or foreign pointer fails cleanly.
  ProcHandle NewProcHandle(HostProc proc);
  void DisposeProcHandle(ProcHandle handle);
  ProcRecord* NewListener(HostProc handler, uint32_t dataSize);
  ProcRecord* NewWindowListener(void* window);
  ProcRecord* Live(ProcRecord* record) const;
  HostProcHandle* Live(ProcHandle handle) const;
  void DisposeRecord(ProcRecord* record);
  int16_t SetDataSize(ProcRecord* record, uint32_t size);
  bool Listen(uint32_t code, ProcRecord* listener);
  void StopListening(uint32_t code, ProcRecord* listener);
  bool ListenInWindow(void* window, uint32_t code);
  void StopListeningInWindow(void* window, uint32_t code);

  // Deferred tasks and the event loop. The clock gives milliseconds; tests
  // set their own and advance it.
  using Clock = std::function<uint64_t()>;
  // `advance` moves a clock that does not run by itself (a test's) when the
  // host spends time on work; the system clock needs none.
  using Advance = std::function<void(uint64_t milliseconds)>;
  void SetClock(Clock clock, Advance advance = {});
  uint64_t Now() const { return pinned_ ? *pinned_ : clock_(); }
  // While a recorded press is played back the clock reads the time of its
  // sample; nullopt lets it run again.
  void PinClock(std::optional<uint64_t> at) { pinned_ = at; }
  // Work that takes `milliseconds` in the world: a standing clock moves on.
  void Spend(uint64_t milliseconds) {
    if (advance_) advance_(milliseconds);
  }
  ProcRecord* NewTask(ProcHandle proc, const void* data, uint32_t size, uint32_t delay);
  int16_t AppendTaskData(ProcRecord* task, const void* data, uint32_t size);
  // Runs every task due now that existed before the call, in due order;
  // tasks made meanwhile wait for the next call. Returns how many ran.
  int32_t RunPendingTasks();
  // One turn of the event loop: the idle tick to its subscribers, then the
  // due tasks.
  void Idle();
  int64_t idleTicks() const { return idleTicks_; }

  // Accounting per owner code.
  OwnerCensus Census(uint32_t owner) const;
  // Takes back what the owner still holds (its code is about to be unloaded)
  // and keeps the count under reclaimed().
  void ReleaseOwner(uint32_t owner);
  const std::map<uint32_t, OwnerCensus>& reclaimed() const { return reclaimed_; }

  // Calls a live listener's procedure with `code` and `data`, as the tool
  // that made it; 0 when the record is gone or has no procedure.
  int32_t CallListener(ProcRecord* record, uint32_t code, void* data);

  const std::vector<SentMessage>& sent() const { return sent_; }
  const std::vector<WindowNotice>& windowNotices() const { return windowNotices_; }

 private:
  struct Subscription {
    uint32_t code;
    ProcRecord* listener;  // null for a window subscription
    uint64_t serial;
    void* window;
    uint32_t owner;
  };

  ProcRecord* NewRecord(ProcRecordKind kind);
  ProcHandle AddHandle(HostProc proc, uint32_t owner, bool ownedByRecord);
  void EraseHandle(ProcHandle handle);
  void EraseRecord(ProcRecord* record);
  int32_t CallProc(ProcRecord& record, uint32_t code, void* data);
  int32_t NotifyWindow(void* window, uint32_t code, void* data);
  int32_t Deliver(uint32_t code, void* data);
  bool StillSubscribed(const Subscription& s) const;
  size_t Record(MessageTarget target, uint32_t code, void* record, int64_t addressee);
  int32_t Answered(size_t entry, int32_t result);

  Host& host_;
  std::unordered_map<const ProcRecord*, std::unique_ptr<ProcRecord>> records_;
  std::unordered_map<const HostProcHandle*, std::unique_ptr<HostProcHandle>> handles_;
  std::vector<Subscription> subscriptions_;
  uint64_t nextSerial_ = 1;
  std::map<uint32_t, Handler> hostHandlers_;
  std::map<uint32_t, Handler> toolboxHandlers_;
  std::function<int16_t(uint32_t)> objectOwner_;
  WindowSink windowSink_;
  Clock clock_;
  std::optional<uint64_t> pinned_;
  Advance advance_;
  int64_t idleTicks_ = 0;
  std::map<uint32_t, OwnerCensus> reclaimed_;
  std::vector<SentMessage> sent_;
  std::vector<WindowNotice> windowNotices_;
};

}  // namespace lm::host
