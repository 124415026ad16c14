// Last error, the state folder and the host's hooks.
#include "platform/system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "system_state.h"

namespace platform {
namespace {

thread_local DWORD lastError = 0;

struct SystemState {
  std::mutex mutex;
  std::string folder;
  SystemHooks hooks;
};

SystemState& SharedSystemState() {
  static SystemState state;
  return state;
}

}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD error) { lastError = error; }

bool MakePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  auto open = [&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); };
  int fd = open();
  if (fd < 0 && errno == ENOENT) {
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    ::mkdir(path.c_str(), 0700);
    fd = open();
  }
  if (fd < 0) return false;
  struct stat info;
  bool made = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid();
  if (made && (info.st_mode & 077) != 0) made = ::fchmod(fd, 0700) == 0;
  ::close(fd);
  return made;
}

void SetStateFolder(const std::string& folder) {
  struct stat info;
  if (!folder.empty() && ::lstat(folder.c_str(), &info) == 0) MakePrivateFolder(folder);
  {
    SystemState& state = SharedSystemState();
    std::lock_guard lock(state.mutex);
    state.folder = folder;
  }
  detail::ForgetRegistry();
}

std::string StateFolder() {
  SystemState& state = SharedSystemState();
  std::lock_guard lock(state.mutex);
  return state.folder;
}

void SetSystemHooks(SystemHooks hooks) {
  SystemState& state = SharedSystemState();
  std::lock_guard lock(state.mutex);
  state.hooks = std::move(hooks);
}

const SystemHooks& CurrentSystemHooks() { return SharedSystemState().hooks; }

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
