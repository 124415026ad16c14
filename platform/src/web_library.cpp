// Loading the web, keyring and crypto library from this library's own folder,
// once.
#include "web_library.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/library.h"

namespace platform::detail {
namespace {

struct Loaded {
  std::once_flag once;
  const WebLibrary* library = nullptr;
  std::string why;
};

void Load(Loaded& loaded) {
  const std::string folder = FolderOfLoadedCode(reinterpret_cast<const void*>(&LoadWebLibrary));
  // Only the file beside this library: a bare name would be searched for.
  void* code = folder.empty() ? nullptr : ::dlopen((folder + kWebLibraryFile).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (code == nullptr) {
    const char* why = ::dlerror();
    loaded.why = std::string("the web library cannot be loaded: ") + (why != nullptr ? why : "not found");
    return;
  }
  using Entry = const WebLibrary* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(code, kWebLibraryEntry));
  const WebLibrary* library = entry != nullptr ? entry() : nullptr;
  if (library == nullptr || library->version != kWebLibraryVersion) {
    loaded.why = std::string("the web library ") + folder + kWebLibraryFile + " does not fit this program";
    return;
  }
  // Never unloaded: curl and GLib keep state of their own for the process.
  loaded.library = library;
}

}  // namespace

const WebLibrary* LoadWebLibrary(std::string& why) {
  static Loaded loaded;
  std::call_once(loaded.once, [] { Load(loaded); });
  why = loaded.why;
  return loaded.library;
}

}  // namespace platform::detail
