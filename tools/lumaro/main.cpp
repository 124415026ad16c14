// lumaro: the command-line driver of the stand-in host.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "convert_command.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "render_command.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: lumaro [--modules DIR] COMMAND\n"
    "\n"
    "commands:\n"
    "  modules    list the modules that loaded, with their tool codes and the\n"
    "             file types they import and export, and those that refused\n"
    "             to start and why\n"
    "  render DOC OUT.png [--page N] [--dpi D]\n"
    "             draw a page of a document (default page 1 at 72 dpi) to PNG\n"
    "\n"
    "options:\n"
    "  --modules DIR   load the modules of DIR (default: the modules folder\n"
    "                  beside the folder of this program)\n"
    "  --settings DIR  keep preferences in DIR (default: $XDG_CONFIG_HOME/lumaro,\n"
    "                  or ~/.config/lumaro)\n"
    "  --snapshot DIR  save a PNG of every dialog and panel the run shows\n"
    "                  into DIR\n"
    "  --set [DIALOG:]ITEM=VALUE\n"
    "                  answer dialog item ITEM (a number; of dialog DIALOG only\n"
    "                  when given) with VALUE before the dialog's defaults are\n"
    "                  accepted; a --set whose key is a name is an option of\n"
    "                  the exporter that convert writes with\n"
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
    for (const auto& [direction, label] : {std::pair{lm::kFileTypeImport, "import"}, {lm::kFileTypeExport, "export"}}) {
      for (const lm::host::RegisteredFileType& type : host.files().Types(direction)) {
        if (type.toolId != tool->record.toolId) continue;
        std::printf("        %s %3u  %s  %s\n", label, type.record.formatId, type.record.name, type.record.pattern);
      }
    }
  }
  for (const std::string& problem : problems) std::fprintf(stderr, "lumaro: %s\n", problem.c_str());
  return problems.empty() ? 0 : 1;
}

// "ITEM" or "DIALOG:ITEM", each a number: a dialog answer. Anything else is
// left to the command (convert's exporter options).
bool ParseDialogAnswer(const std::string& set, lm::host::DialogAnswer& answer) {
  const size_t equals = set.find('=');
  if (equals == std::string::npos) return false;
  const std::string key = set.substr(0, equals);
  const size_t colon = key.find(':');
  auto number = [](const std::string& text, int16_t& out) {
    if (text.empty() || text.size() > 6) return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < -32768 || value > 32767) return false;
    out = int16_t(value);
    return true;
  };
  answer.dialog = 0;
  if (colon != std::string::npos && !number(key.substr(0, colon), answer.dialog)) return false;
  if (!number(colon == std::string::npos ? key : key.substr(colon + 1), answer.item)) return false;
  answer.value = set.substr(equals + 1);
  return true;
}

// One line for each answer no dialog took and each picture not written.
int ReportDialogs(int status) {
  const lm::host::CommandLineDialogs& dialogs = lm::host::CommandLineDialogSettings();
  bool failed = false;
  for (const lm::host::DialogAnswer& answer : dialogs.answers) {
    if (answer.used) continue;
    std::fprintf(stderr, "lumaro: --set %s%d=%s: no dialog showed item %d that takes a value\n",
                 answer.dialog ? (std::to_string(answer.dialog) + ":").c_str() : "", int(answer.item),
                 answer.value.c_str(), int(answer.item));
    failed = true;
  }
  for (const std::string& problem : dialogs.problems) {
    std::fprintf(stderr, "lumaro: %s\n", problem.c_str());
    failed = true;
  }
  return status == 0 && failed ? 1 : status;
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
    if (args[i] == "--snapshot") {
      if (i + 1 >= args.size()) {
        std::fputs("lumaro: --snapshot needs a folder\n", stderr);
        return 2;
      }
      std::error_code error;
      const fs::path snapshots = args[++i];
      fs::create_directories(snapshots, error);
      if (!fs::is_directory(snapshots)) {
        std::fprintf(stderr, "lumaro: %s: cannot make the snapshot folder\n", snapshots.c_str());
        return 1;
      }
      lm::host::CommandLineDialogSettings().snapshotFolder = snapshots;
      continue;
    }
    lm::host::DialogAnswer answer;
    if (args[i] == "--set" && i + 1 < args.size() && ParseDialogAnswer(args[i + 1], answer)) {
      lm::host::CommandLineDialogSettings().answers.push_back(answer);
      ++i;
      continue;
    }
    rest.push_back(args[i]);
  }
  if (rest.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    if (rest[0] == "modules" && rest.size() == 1) return ReportDialogs(ListModules(folder, settings));
    if (rest[0] == "convert")
      return ReportDialogs(lumaro::RunConvert({rest.begin() + 1, rest.end()}, folder, settings));
    if (rest[0] == "render") return ReportDialogs(lumaro::RunRender({rest.begin() + 1, rest.end()}, folder, settings));
    std::fprintf(stderr, "lumaro: unknown command '%s' (see lumaro --help)\n", rest[0].c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumaro: %s\n", e.what());
    return 1;
  }
}
