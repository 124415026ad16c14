// Lays out a kit folder as an installation of the graphics filter kit does:
// the kit's library files in one folder, all but the export filters that
// write no file of their format.
//
//   filterkit-install FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "filterkit/kit.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: filterkit-install FOLDER\n", stderr);
    return 2;
  }
  std::error_code error;
  bool laidOut = std::filesystem::create_directories(argv[1], error) || !error;
  const std::vector<std::string> installed = filterkit::InstalledKitFileNames();
  // A kit file an earlier layout installed and this one leaves out goes.
  for (const std::string& name : filterkit::KitFileNames()) {
    if (std::find(installed.begin(), installed.end(), name) != installed.end()) continue;
    std::filesystem::remove(std::filesystem::path(argv[1]) / name, error);
    laidOut = laidOut && !error;
  }
  if (!laidOut || !filterkit::InstallKitFiles(argv[1], installed)) {
    std::fprintf(stderr, "filterkit-install: %s: cannot write the kit's files\n", argv[1]);
    return 1;
  }
  return 0;
}
