// Last error, the state folder and the host's hooks.
#include "platform/system.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "system_state.h"

namespace platform {
namespace {

thread_local DWORD lastError = 0;

struct SystemState {
  std::mutex mutex;
  std::string folder;
  SystemHooks hooks;
};

SystemState& State() {
  static SystemState state;
  return state;
}

}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

void SetStateFolder(const std::string& folder) {
  {
    SystemState& state = State();
    std::lock_guard lock(state.mutex);
    state.folder = folder;
  }
  detail::ForgetRegistry();
}

std::string StateFolder() {
  SystemState& state = State();
  std::lock_guard lock(state.mutex);
  return state.folder;
}

void SetSystemHooks(SystemHooks hooks) {
  SystemState& state = State();
  std::lock_guard lock(state.mutex);
  state.hooks = std::move(hooks);
}

const SystemHooks& CurrentSystemHooks() { return State().hooks; }

DWORD WNetGetUserA(LPCSTR, LPSTR userName, LPDWORD length) {
  if (length == nullptr) return ERROR_INVALID_PARAMETER;
  std::string name;
  if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') {
    name = user;
  } else {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
      name = found->pw_name;
    }
  }
  if (name.empty()) return ERROR_NOT_CONNECTED;
  if (userName == nullptr || *length < name.size() + 1) {
    *length = DWORD(name.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::memcpy(userName, name.c_str(), name.size() + 1);
  return NO_ERROR;
}

}  // namespace platform
