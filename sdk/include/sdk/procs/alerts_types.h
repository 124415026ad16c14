// Types used by the alerts operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"

namespace lm {

// Icon kinds of ShowAlertOfKind and ShowButtonAlert (0 = a plain alert).
enum AlertKind : int32_t {
  kAlertPlain = 0,
  kAlertQuestion = 473,
  kAlertStop = 474,
  kAlertNote = 475,
};

}  // namespace lm
