// Whether an outside checker the tests hand files to is installed.
#pragma once

#include <string>

#include "host_testing/run_command.h"

namespace lm::docpress {

inline bool HaveTool(const char* name) {
  int status = 0;
  lm::testing::RunCommand(std::string("command -v ") + name, &status);
  return status == 0;
}

}  // namespace lm::docpress
