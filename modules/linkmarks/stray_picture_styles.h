// Characters typed right after an inline picture take the picture's style
// with them. When the host draws such characters, the text is queued, and a
// later task takes the picture flag off every character of it that is not a
// picture character.
#pragma once

#include "sdk/host_types.h"

namespace lm::linkmarks {

// Queues `object` (once) for the clean-up task; -1 is not queued.
void ScheduleStrayPictureCleanup(ObjectRef object);
// The clean-up of one text object, run by the task for each queued object.
void CleanStrayPictureStyles(ObjectRef object);
// Drops the queued task and its procedure (the module quits).
void ForgetStrayPictureCleanup();

}  // namespace lm::linkmarks
