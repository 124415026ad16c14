#include "sharelink/notification_slot.h"

namespace sharelink {

void MonitorServer(IShareServer& server, platform::ManualResetEvent& event, NotificationSlot& slot,
                   platform::ManualResetEvent& stop, uint32_t roundMs) {
  while (!stop.IsSet()) {
    const platform::WaitResult waited = platform::WaitForAll({&slot.lock, &event, &slot.free}, roundMs);
    if (waited == platform::WaitResult::kTimedOut) continue;
    if (waited != platform::WaitResult::kSignaled) break;
    Notification notification{};
    ServerStatus status = kStatusNoAnswer;
    const RpcStatus sent = server.SrvGetNotification(int32_t(roundMs), &notification, &status);
    bool end = false;
    if (sent != RpcStatus::kOk || status != kStatusOk) {
      FreeNotification(notification);
      end = status == kStatusNoAnswer;
    } else {
      slot.record = notification;
      slot.ready.Set();
      slot.free.Reset();
    }
    slot.lock.Unlock();
    if (end) break;
  }
}

bool TakeNotification(NotificationSlot& slot, Notification* out, uint32_t timeoutMs) {
  if (platform::WaitForAll({&slot.ready, &slot.lock}, timeoutMs) != platform::WaitResult::kSignaled) return false;
  *out = slot.record;
  slot.record = {};
  slot.ready.Reset();
  slot.free.Set();
  slot.lock.Unlock();
  return true;
}

void AbandonNotification(NotificationSlot& slot) {
  if (!slot.lock.Lock(5000)) return;
  if (slot.ready.IsSet()) FreeNotification(slot.record);
  slot.record = {};
  slot.ready.Reset();
  slot.free.Set();
  slot.lock.Unlock();
}

}  // namespace sharelink
