// The host's registered user, whose name and initials mark the comments the
// user makes.
//
//   "QZX LM Reg User Suite" version 1     RegUserSuite
//
// Each member copies its text, NUL-terminated and cut to `size`, into the
// caller's buffer.
#pragma once

#include <cstdint>

namespace lm {

inline constexpr char kRegUserSuiteName[] = "QZX LM Reg User Suite";
inline constexpr int32_t kRegUserSuiteVersion = 1;

struct RegUserSuite {
  void (*GetUserName)(char* buffer, int32_t size);      // +0
  void (*GetUserSerial)(char* buffer, int32_t size);    // +4
  void (*GetUserInitials)(char* buffer, int32_t size);  // +8
};

}  // namespace lm
