// Deferred tasks, the clock they wait on and the idle tick.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "messages_operations.h"
#include "platform/clock.h"

namespace lm::host {
namespace {

ProcRecord* NewDeferredTask(ProcHandle procedure, const void* data, uint32_t size, uint32_t delay) {
  return CurrentMessages().NewTask(procedure, data, size, delay);
}

int16_t AppendTaskData(ProcRecord* task, const void* data, uint32_t size) {
  return CurrentMessages().AppendTaskData(task, data, size);
}

}  // namespace

void InstallTaskOperations(HostProcs& procs) {
  procs.NewDeferredTask = &NewDeferredTask;
  procs.AppendTaskData = &AppendTaskData;
}

void Messages::SetClock(Clock clock, Advance advance) {
  advance_ = std::move(advance);
  if (clock) {
    clock_ = std::move(clock);
    return;
  }
  // By default the host's tasks run on the platform's clock, the one its
  // timers and tick counts read, so one advance moves them all. Time the
  // host spends on the world's behalf (a scripted hand moving) moves it too.
  clock_ = [] { return platform::Now(); };
  if (!advance_) advance_ = [](uint64_t ms) { platform::AdvanceClock(ms); };
}

// The task does not take the procedure handle: modules keep one handle for
// many tasks, and a handle they drop goes at the latest when they unload.
ProcRecord* Messages::NewTask(ProcHandle proc, const void* data, uint32_t size, uint32_t delay) {
  if (Live(proc) == nullptr || (size > 0 && data == nullptr) || size > kMaxRecordDataSize) return nullptr;
  try {
    std::vector<std::byte> copy(size);
    if (size > 0) std::memcpy(copy.data(), data, size);
    ProcRecord* task = NewRecord(ProcRecordKind::Task);
    task->proc = proc;
    task->data = std::move(copy);
    task->due = Now() + delay;
    return task;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int16_t Messages::AppendTaskData(ProcRecord* task, const void* data, uint32_t size) {
  ProcRecord* live = Live(task);
  if (live == nullptr || live->kind != ProcRecordKind::Task || (size > 0 && data == nullptr)) return kResultRefused;
  if (size > kMaxRecordDataSize - live->data.size()) return kResultOutOfMemory;
  try {
    // The data may be the task's own bytes: copy them before they move.
    std::vector<std::byte> bytes(static_cast<const std::byte*>(data), static_cast<const std::byte*>(data) + size);
    live->data.insert(live->data.end(), bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  return 0;
}

int32_t Messages::RunPendingTasks() {
  const uint64_t now = Now();
  struct Due {
    ProcRecord* task;
    uint64_t serial;
    uint64_t due;
  };
  std::vector<Due> due;
  for (const auto& [key, record] : records_) {
    if (record->kind == ProcRecordKind::Task && !record->disposing && record->due <= now) {
      due.push_back({record.get(), record->serial, record->due});
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.serial < b.serial; });
  int32_t ran = 0;
  for (const Due& entry : due) {
    ProcRecord* task = Live(entry.task);
    // Gone, or a newer record at the address of one that went.
    if (task == nullptr || task->serial != entry.serial || task->disposing) continue;
    task->disposing = true;
    if (Live(task->proc) != nullptr) {
      CallProc(*task, TM_DEFERRED_TASK, task->data.data());
      ++ran;
    }
    EraseRecord(task);
  }
  return ran;
}

void Messages::Idle() {
  ++idleTicks_;
  Deliver(TM_NOTIFY_IDLE, nullptr);
  RunPendingTasks();
}

}  // namespace lm::host
