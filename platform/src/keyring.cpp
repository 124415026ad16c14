// The keyring's calls (keyring.h): answered by the web library's Secret
// Service calls, which is loaded only when a session bus is there to reach.
#include "keyring.h"

#include <sys/stat.h>

#include <cstdlib>

#include "web_library.h"

namespace platform::detail {
namespace {

// GLib would start a bus of its own (through dbus-launch) when it finds no
// address; the keyring is then simply not there.
bool SessionBusKnown() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info;
  return runtime != nullptr && *runtime == '/' && ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 &&
         S_ISSOCK(info.st_mode);
}

// The library, when there is a bus to reach the keyring through; `why` tells
// what kept the library from loading.
const WebLibrary* Keyring(std::string& why) {
  if (!SessionBusKnown()) return nullptr;
  return LoadWebLibrary(why);
}

}  // namespace

KeyringLookup LookUpInKeyring(const std::string& folder, std::string_view name) {
  std::string why;
  const WebLibrary* library = Keyring(why);
  if (library != nullptr) return library->lookUp(folder, name);
  KeyringLookup unreached;
  unreached.why = why;
  return unreached;
}

bool StoreInKeyring(const std::string& folder, std::string_view name, std::string_view value) {
  std::string why;
  const WebLibrary* library = Keyring(why);
  return library != nullptr && library->store(folder, name, value);
}

bool ClearFromKeyring(const std::string& folder, std::string_view name) {
  std::string why;
  const WebLibrary* library = Keyring(why);
  return library != nullptr && library->clear(folder, name);
}

}  // namespace platform::detail
