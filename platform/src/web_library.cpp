// Loading the web and keyring library from this library's own folder, once.
#include "web_library.h"

#include <dlfcn.h>

#include <mutex>

namespace platform::detail {
namespace {

struct Loaded {
  std::once_flag once;
  const WebLibrary* library = nullptr;
  std::string why;
};

// The folder this library was loaded from, with its final '/'.
std::string OwnFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&LoadWebLibrary), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::string path = info.dli_fname;
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void Load(Loaded& loaded) {
  const std::string folder = OwnFolder();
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
