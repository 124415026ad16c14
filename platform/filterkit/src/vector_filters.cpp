// Loading the PDF and WMF filters' library from the kit's own folder.
#include "vector_filters.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/library.h"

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

}  // namespace

VectorImportProc VectorFilters(std::string& error) {
  Loaded& loaded = TheLibrary();
  std::lock_guard lock(loaded.mutex);
  if (!loaded.tried) {
    loaded.tried = true;
    const std::string folder = platform::FolderOfLoadedCode(reinterpret_cast<const void*>(&VectorFilters));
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
