#include "host_testing/run_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace lm::testing {

std::string RunCommand(const std::string& command, int* status, bool withErrors) {
  std::string output;
  if (status) *status = -1;
  std::FILE* pipe = ::popen((withErrors ? command + " 2>&1" : command).c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int raw = ::pclose(pipe);
  if (status) *status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

bool HasCommand(const std::string& name) {
  int status = -1;
  RunCommand("command -v '" + name + "' >/dev/null 2>&1", &status);
  return status == 0;
}

}  // namespace lm::testing
