// The message that starts a wizard of the wizard module by its name.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"

namespace lm {

// Data: a NUL-terminated wizard name ("DocSetup", "WebWiz"). Answers 0 when
// the wizard finished and applied its answers, -1 otherwise.
inline constexpr uint32_t TM_RUN_WIZARD = 268;
template <>
struct MessageRecord<TM_RUN_WIZARD> {
  using type = const char;  // the name's first character
};

}  // namespace lm
