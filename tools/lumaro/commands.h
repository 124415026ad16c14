// The commands of lumaro: their arguments, options and examples for the
// help texts, and the usage error every command answers a wrong call with.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace lumaro {

using CommandRun = int (*)(const std::vector<std::string>& args, const std::filesystem::path& modules,
                           const std::filesystem::path& settings);

struct Command {
  const char* name;
  const char* arguments;  // after the command's name
  const char* summary;    // one line
  const char* example;    // one command line
  const char* options;    // the command's options, a line each ("" when none)
  CommandRun run;
};

// In the order `lumaro --help` lists them.
std::span<const Command> Commands();
const Command* FindCommand(const std::string& name);

// `lumaro --help` and `lumaro COMMAND --help`.
std::string GeneralHelp();
std::string CommandHelp(const Command& command);

// A wrong call of `command`: `problem` (when given) and the usage line on
// stderr; the exit status of a usage error, 2.
int UsageError(const char* command, const std::string& problem = "");

// The dialog answers (--set ITEM=VALUE) that no dialog took, a line each
// (joined by "\nlumaro: "), "" when every one was taken; each is reported
// once.
std::string UnusedDialogAnswers();

}  // namespace lumaro
