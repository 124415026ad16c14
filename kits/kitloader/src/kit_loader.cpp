#include "kitloader/kit_loader.h"

#include <cstring>
#include <string>

namespace lm::kitloader {
namespace {

bool NamesAFolder(const char* path) { return std::strpbrk(path, "\\/:") != nullptr; }

}  // namespace

KitLibrary LoadLibraryChecked(const char* path) {
  if (path == nullptr || !NamesAFolder(path)) return nullptr;
  KitLibrary library = platform::LoadLibraryA(path);
  // Results of 32 or less are the loader's error numbers.
  if (reinterpret_cast<uintptr_t>(library) <= 32) return nullptr;
  return library;
}

int32_t FreeKitLibrary(KitLibrary library) {
  if (library == nullptr) return 1;
  platform::FreeLibrary(library);
  return 0;
}

KitLibrary LoadKitDriver(const char* filterPath, const char* driverName, const char* defaultFolder) {
  if (driverName == nullptr) return nullptr;
  const std::string path = filterPath != nullptr ? filterPath : "";
  size_t end = path.find_last_of('\\');
  if (end == std::string::npos) end = path.find_last_of('/');
  if (end == std::string::npos) end = path.find_last_of(':');
  const std::string folder =
      end != std::string::npos ? path.substr(0, end + 1) : std::string(defaultFolder != nullptr ? defaultFolder : "");
  return LoadLibraryChecked((folder + driverName).c_str());
}

filterkit::SetupHandle CallCreateSetup(KitLibrary library, int32_t a, int32_t b, int32_t c) {
  auto entry = Entry<filterkit::CreateSetupProc>(library, filterkit::kCreateSetupEntry);
  return entry != nullptr ? entry(0, a, b, c) : 0;
}

int32_t CallDestroySetup(KitLibrary library, filterkit::SetupHandle setup) {
  auto entry = Entry<filterkit::DestroySetupProc>(library, filterkit::kDestroySetupEntry);
  return entry != nullptr ? entry(setup) : 1;
}

}  // namespace lm::kitloader
