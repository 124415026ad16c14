// lumaro: the command-line driver of the stand-in host.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "convert_command.h"
#include "host/host.h"
#include "host/tools.h"
#include "render_command.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: lumaro [--modules DIR] COMMAND\n"
    "\n"
    "commands:\n"
    "  modules    list the modules that loaded, with their tool codes, and those\n"
    "             that refused to start and why\n"
    "  render DOC OUT.png [--page N] [--dpi D]\n"
    "             draw a page of a document (default page 1 at 72 dpi) to PNG\n"
    "\n"
    "options:\n"
    "  --modules DIR   load the modules of DIR (default: the modules folder\n"
    "                  beside the folder of this program)\n"
    "  --settings DIR  keep preferences in DIR (default: $XDG_CONFIG_HOME/lumaro,\n"
    "                  or ~/.config/lumaro)\n"
    "  --help          show this text\n";

fs::path DefaultModuleFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return "modules";
  return self.parent_path().parent_path() / "modules";
}

std::string VersionText(const uint8_t (&v)[5]) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u", v[1], v[2] >> 4, v[2] & 0xF);
  return text;
}

const char* StateText(lm::host::ToolState state) {
  switch (state) {
    case lm::host::ToolState::Running: return "running";
    case lm::host::ToolState::Refused: return "refused";
    case lm::host::ToolState::Failed: return "failed";
    case lm::host::ToolState::Loaded: return "loaded";
    case lm::host::ToolState::Stopped: return "stopped";
  }
  return "?";
}

fs::path DefaultSettingsFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return fs::path(config) / "lumaro";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "lumaro";
  return {};
}

int ListModules(const fs::path& folder, const fs::path& settings) {
  if (!fs::is_directory(folder)) throw std::runtime_error(folder.string() + ": no such module folder");
  lm::host::HostOptions options;
  options.settingsDir = settings;
  lm::host::Host host(options);
  const std::vector<std::string> problems = host.tools().LoadFolder(folder);
  host.tools().StartAll();
  std::printf("%-6s  %-16s  %-8s  %s\n", "code", "name", "needs", "state");
  for (const auto& tool : host.tools().all()) {
    std::printf("%-6s  %-16s  %-8s  %s", ("'" + lm::FourCCText(tool->record.code) + "'").c_str(), tool->name().c_str(),
                VersionText(tool->resources->requiredHostVersion).c_str(), StateText(tool->state));
    if (!tool->refusal.empty()) std::printf(": %s", tool->refusal.c_str());
    std::printf("\n");
  }
  for (const std::string& problem : problems) std::fprintf(stderr, "lumaro: %s\n", problem.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fs::path folder = DefaultModuleFolder();
  fs::path settings = DefaultSettingsFolder();
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args[i] == "--modules") {
      if (i + 1 >= args.size()) {
        std::fputs("lumaro: --modules needs a folder\n", stderr);
        return 2;
      }
      folder = args[++i];
      continue;
    }
    if (args[i] == "--settings") {
      if (i + 1 >= args.size()) {
        std::fputs("lumaro: --settings needs a folder\n", stderr);
        return 2;
      }
      settings = args[++i];
      continue;
    }
    rest.push_back(args[i]);
  }
  if (rest.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    if (rest[0] == "modules" && rest.size() == 1) return ListModules(folder, settings);
    if (rest[0] == "convert") return lumaro::RunConvert({rest.begin() + 1, rest.end()}, folder, settings);
    if (rest[0] == "render") return lumaro::RunRender({rest.begin() + 1, rest.end()}, folder, settings);
    std::fprintf(stderr, "lumaro: unknown command '%s' (see lumaro --help)\n", rest[0].c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaro: %s\n", e.what());
    return 1;
  }
}
