// lumaro modules: one line per loaded tool followed by the file types it
// registered, its toolbox tools and its command items in the host's menus,
// and one line on stderr for each file of the folder that is not a module.
#include "modules_command.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "commands.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"

namespace lumaro {
namespace {

namespace fs = std::filesystem;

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

}  // namespace

int RunModules(const std::vector<std::string>& args, const fs::path& folder, const fs::path& settings) {
  if (!args.empty()) return UsageError("modules", "modules takes no arguments, not '" + args[0] + "'");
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
    if (!tool->piplProblem.empty()) std::printf("; no filter entries: %s", tool->piplProblem.c_str());
    std::printf("\n");
    for (const auto& [direction, label] : {std::pair{lm::kFileTypeImport, "import"}, {lm::kFileTypeExport, "export"}}) {
      for (const lm::host::RegisteredFileType& type : host.files().Types(direction)) {
        if (type.toolId != tool->record.toolId) continue;
        std::printf("        %s %3u  %s  %s\n", label, type.record.formatId, type.record.name, type.record.pattern);
      }
    }
    for (const auto& palette : host.ui().tools()) {
      if (palette->data.ownerTool != tool->record.toolId) continue;
      std::printf("        tool '%s' in '%s' at %d\n", lm::FourCCText(palette->data.code).c_str(),
                  lm::FourCCText(palette->data.group).c_str(), palette->data.position);
    }
    for (const lm::host::HostMenu& menu : host.ui().hostMenus()) {
      for (const lm::MenuNode* item : menu.items) {
        if (!item->command || item->owner != tool->record.code) continue;
        std::printf("        menu '%s' item %d %s\n", menu.name, item->number, item->text.c_str());
      }
    }
  }
  for (const std::string& problem : problems) std::fprintf(stderr, "lumaro: %s\n", problem.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace lumaro
