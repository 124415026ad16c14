// lumaro modules: one line per loaded tool followed by the file types it
// registered, its toolbox tools, its command items in the host's menus and
// its filters; then which module takes each extension; and one line on
// stderr for each file of the folder that is not a module.
#include "modules_command.h"

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"
#include "host/files.h"
#include "host/filters.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "sdk/filter_records.h"
#include "sdk/services/image_doc_service.h"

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

std::string ToolNamed(lm::host::Host& host, int16_t toolId) {
  for (const auto& tool : host.tools().all())
    if (tool->record.toolId == toolId) return tool->name();
  return "?";
}

// "cadbridge, then Import": the module that takes the extension first.
std::string TakersText(lm::host::Host& host, const std::vector<int16_t>& toolIds) {
  std::string text;
  for (size_t i = 0; i < toolIds.size(); ++i) text += (i == 0 ? "" : ", then ") + ToolNamed(host, toolIds[i]);
  return text.empty() ? "-" : text;
}

void PrintExtensions(lm::host::Host& host) {
  lm::host::Files& files = host.files();
  std::printf("extension  opened by (the first takes the file)  written by\n");
  for (const std::string& extension : files.Extensions()) {
    std::vector<int16_t> openers, writers;
    for (const lm::host::RegisteredFileType* type : files.OpenersFor("file." + extension))
      openers.push_back(type->toolId);
    for (uint32_t id : files.ExportersFor(extension)) writers.push_back(files.Type(lm::kFileTypeExport, id)->toolId);
    std::printf("%-9s  %-36s  %s\n", ("." + extension).c_str(), TakersText(host, openers).c_str(),
                TakersText(host, writers).c_str());
  }
}

// The menu that shows the filter: a category of the Filter menu or a host menu group.
std::string FilterMenuText(lm::host::Host& host, const lm::host::Pipl& pipl) {
  if (!pipl.category.empty()) return "Filter > " + pipl.category;
  if (pipl.menuGroup != 0) {
    const lm::host::HostMenu* menu = host.ui().FindHostMenu(pipl.menuGroup);
    return menu != nullptr ? menu->name : "menu " + std::to_string(pipl.menuGroup);
  }
  return "no menu";
}

// Whether the filter runs: a run without its dialog on a small image of a
// mode it takes, "runs" when it answers done.
std::string FilterRunsText(lm::host::Host& host, const lm::host::FilterKey& key, const lm::host::Pipl& pipl) {
  const int16_t mode = pipl.TakesMode(lm::kModeRGB) ? int16_t(lm::kModeRGB) : int16_t(lm::kModeGray);
  lm::ImageDocService& images = *host.services().imageDoc;
  lm::ImageDoc* image = nullptr;
  if (images.NewImageDocEx(mode, 4, 4, 0, &image) != 0 || image == nullptr) return "not tried";
  const int16_t result = host.filters().Run(key, *image).result;
  images.DisposeImageDoc(image);
  if (result == 0) return "runs";
  if (result == lm::kFilterNotAvailable) return "not available";
  // A view (the Histogram) only shows the image: its every run ends as cancelled.
  if (result == lm::kResultCancelled) return "shows the image only (ends as cancelled)";
  return "does not run (error " + std::to_string(result) + ")";
}

void PrintFilters(lm::host::Host& host, const lm::host::LoadedTool& tool) {
  if (tool.state != lm::host::ToolState::Running) return;
  for (const lm::host::Pipl& pipl : tool.pipls) {
    if (pipl.kind != lm::kPiplKindFilter) continue;
    const lm::host::FilterKey key{tool.record.code, int32_t(pipl.resourceId)};
    if (!host.filters().FindOffered(key)) continue;
    std::printf("        filter %d  %s  '%s'  %s\n", key.id, FilterMenuText(host, pipl).c_str(), pipl.name.c_str(),
                FilterRunsText(host, key, pipl).c_str());
  }
}

// " (greyed)" after an item its owner greyed when the menu last showed.
const char* GreyedText(const lm::MenuNode& item) { return item.enabled ? "" : " (greyed)"; }

// Every command item of the host's menus the tool owns, in submenus too,
// as "menu 'MENU' item N TEXT", as the menus show with no document open;
// and the host's own items that show the tool's panel (the Window menu's
// Stroke). With `withHelp`, each item's help under it, as its owner shows it
// in the status line when the pointer rests on the item.
void PrintMenus(lm::host::Host& host, const lm::host::LoadedTool& tool, bool withHelp) {
  const auto print = [&](const char* menu, lm::MenuNode& item) {
    if (!item.command || item.owner != tool.record.code) return;
    std::printf("        menu '%s' item %d %s%s\n", menu, item.number, item.text.c_str(), GreyedText(item));
    if (!withHelp) return;
    if (const std::string help = host.ui().MenuHelp(item); !help.empty())
      std::printf("            help \"%s\"\n", help.c_str());
  };
  std::function<void(const char*, const lm::MenuNode&)> walk = [&](const char* menu, const lm::MenuNode& node) {
    for (lm::MenuNode* item : node.items) {
      if (item->isMenu) {
        walk(menu, *item);
      } else {
        print(menu, *item);
      }
    }
  };
  for (const lm::host::HostMenu& menu : host.ui().hostMenus()) {
    for (lm::MenuNode* item : menu.items) {
      if (item->isMenu) {
        walk(menu.name, *item);
      } else {
        print(menu.name, *item);
      }
    }
  }
  constexpr int32_t kStrokeWindowKind = 3;
  if (host.tools().PanelTool(kStrokeWindowKind) == tool.record.toolId)
    std::printf("        menu 'Window' item Stroke (the host's stroke window shows its panel)\n");
}

}  // namespace

int RunModules(const std::vector<std::string>& args, const fs::path& folder, const fs::path& settings) {
  const bool withHelp = !args.empty() && args[0] == "--menus";
  if (args.size() > (withHelp ? 1u : 0u))
    return UsageError("modules", "modules takes only --menus, not '" + args[withHelp ? 1 : 0] + "'");
  if (!fs::is_directory(folder)) throw std::runtime_error(folder.string() + ": no such module folder");
  lm::host::HostOptions options;
  options.settingsDir = settings;
  lm::host::Host host(options);
  const std::vector<std::string> problems = host.tools().LoadFolder(folder);
  host.tools().StartAll();
  // The menus as they drop down with no document open.
  for (const lm::host::HostMenu& menu : std::vector<lm::host::HostMenu>(host.ui().hostMenus()))
    host.ui().UpdateMenuEntries(menu.id);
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
      // The tool's name as its module gives it, and the title of the group
      // that shows it, where the group has one.
      std::string named = host.ui().ToolName(*palette);
      named = named.empty() ? "" : "  \"" + named + "\"";
      for (const lm::host::Ui::ToolGroup& group : host.ui().toolGroups()) {
        if (group.group == palette->data.group && !group.title.empty()) named += " (" + group.title + ")";
      }
      std::printf("        tool '%s' in '%s' at %d%s\n", lm::FourCCText(palette->data.code).c_str(),
                  lm::FourCCText(palette->data.group).c_str(), palette->data.position, named.c_str());
    }
    PrintMenus(host, *tool, withHelp);
    PrintFilters(host, *tool);
  }
  PrintExtensions(host);
  for (const std::string& problem : problems) std::fprintf(stderr, "lumaro: %s\n", problem.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace lumaro
