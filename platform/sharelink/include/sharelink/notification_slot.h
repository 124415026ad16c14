// The sharing client's notification slot: one record, "ready" and "free"
// manual-reset events and a mutex. The link thread fills it while it owns
// the mutex and the slot is free; the user-interface thread takes the record
// while it owns the mutex and the record is ready. Each waits for all of its
// objects at once, so neither holds the mutex while it waits for the other.
// At most one notification is in flight: the next is fetched only once the
// last was taken.
#pragma once

#include <cstdint>

#include "platform/threads.h"
#include "sharelink/share_server.h"

namespace sharelink {

struct NotificationSlot {
  Notification record{};
  platform::ManualResetEvent ready{false};
  platform::ManualResetEvent free{true};
  platform::Mutex lock;
};

// The link thread's loop: whenever the slot is free and the server's event
// set, fetch one notification (the server waits up to `roundMs` for it) and
// put it in the slot. A notification fetched with a status other than 0 is
// dropped and its payload freed. Ends when `stop` is set, when a fetch
// answers 5 (the server is gone) or when a wait fails; every wait is at most
// `roundMs`, so `stop` is seen within one round.
void MonitorServer(IShareServer& server, platform::ManualResetEvent& event, NotificationSlot& slot,
                   platform::ManualResetEvent& stop, uint32_t roundMs);

// Takes the slot's record when one is ready within the time-out; the taker
// owns its texts and blocks (FreeNotification).
bool TakeNotification(NotificationSlot& slot, Notification* out, uint32_t timeoutMs);

// The link thread's clean-up: a record nobody took is freed and the slot is
// free again.
void AbandonNotification(NotificationSlot& slot);

}  // namespace sharelink
