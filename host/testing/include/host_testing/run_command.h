#pragma once
// Runs a command line that a test wrote itself (an independent reader of a
// file the test made), through the shell, and collects what it printed.
#include <string>

namespace lm::testing {

// The command's standard output, and with `withErrors` its error output
// too; *status is its exit code, or -1 when it did not run or did not exit.
std::string RunCommand(const std::string& command, int* status = nullptr, bool withErrors = true);

// Whether a program of that name is on the PATH; a test skips, saying so,
// when an independent reader it needs is not.
bool HasCommand(const std::string& name);

}  // namespace lm::testing
