#include "kit_folder.h"

#include "import_ids.h"
#include "shell/module_globals.h"

namespace lm::import {

void GetKitFolder(std::string& out) {
  char folder[512] = {};
  if (Host().GetApplicationFolder(folder, sizeof folder) != 0) {
    out = folder;
    if (out.empty() || out.back() != '\\') out += '\\';
  }
  out += ToolString().FromResource(kStringKitFolder).Text();
}

std::string KitFolder() {
  std::string folder;
  GetKitFolder(folder);
  return folder;
}

void GetKitDriverName(std::string& out) { out = ToolString().FromResource(kStringKitDriver).Text(); }

void GetKitFilterPattern(std::string& out) { out = ToolString().FromResource(kStringFilterPattern).Text(); }

}  // namespace lm::import
