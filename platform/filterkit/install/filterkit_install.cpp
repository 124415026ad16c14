// Lays out a kit folder as an installation of the graphics filter kit does:
// every library file of the kit in one folder.
//
//   filterkit-install FOLDER
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "filterkit/kit.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: filterkit-install FOLDER\n", stderr);
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  if (error || !filterkit::InstallKitFiles(argv[1])) {
    std::fprintf(stderr, "filterkit-install: %s: cannot write the kit's files\n", argv[1]);
    return 1;
  }
  return 0;
}
