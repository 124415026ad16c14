// Loading the PDF and WMF filters' library from the kit's own folder.
#include "vector_filters.h"

#include <dlfcn.h>

#include <mutex>

namespace filterkit::detail {
namespace {

struct Loaded {
  std::mutex mutex;
  bool tried = false;
  VectorImportProc entry = nullptr;
  std::string error;
};

Loaded& TheLibrary() {
  static Loaded loaded;
  return loaded;
}

// The folder this library was loaded from, with its final '/'.
std::string KitFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&VectorFilters), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string path = info.dli_fname;
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

VectorImportProc VectorFilters(std::string& error) {
  Loaded& loaded = TheLibrary();
  std::lock_guard lock(loaded.mutex);
  if (!loaded.tried) {
    loaded.tried = true;
    const std::string folder = KitFolder();
    // Only the file beside the kit: a bare name would be searched for.
    void* library = folder.empty() ? nullptr : ::dlopen((folder + kVectorLibraryFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = ::dlerror();
      loaded.error = std::string("the kit's vector filters cannot be loaded: ") + (why != nullptr ? why : "not found");
    } else if (void* entry = ::dlsym(library, kVectorImportEntry); entry == nullptr) {
      loaded.error = "the kit's vector filters library has no import entry";
    } else {
      loaded.entry = reinterpret_cast<VectorImportProc>(entry);
    }
  }
  error = loaded.error;
  return loaded.entry;
}

}  // namespace filterkit::detail
