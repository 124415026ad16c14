// The configured server program: checked, started without a shell, waited for.
#include "sharelink/share_server_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/threads.h"

namespace sharelink {
namespace {

// What of this process's environment the server sees: where the user's
// folders are and how texts are spelt, nothing that changes how programs
// load or what they run.
constexpr const char* kPassedVariables[] = {
    "HOME", "USER", "LOGNAME", "LANG", "LC_ALL", "TMPDIR", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

bool OwnedByUserOrRoot(const struct stat& info) { return info.st_uid == ::geteuid() || info.st_uid == 0; }

// A folder others may write into is trusted only as root's sticky one (the
// temporary folder): there nobody else may rename or remove what we own.
bool FolderIsSafe(const struct stat& info) {
  if (!OwnedByUserOrRoot(info)) return false;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return info.st_uid == 0 && (info.st_mode & S_ISVTX) != 0;
}

std::string ReasonFrom(const std::string& path, const std::string& why) {
  return "the sharing server program " + path + " " + why;
}

// Opens the real path's folders one by one, none through a link, each
// checked; the last folder's descriptor, or -1 with the reason.
Descriptor OpenFolders(const std::string& real, const std::string& path, std::string& why) {
  Descriptor folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::string walked = "/";
  for (size_t start = 1;;) {
    struct stat info;
    if (folder.get() < 0 || ::fstat(folder.get(), &info) != 0 || !FolderIsSafe(info)) {
      why = ReasonFrom(path, "lies in " + walked + ", which belongs to another user or may be changed by other users");
      return Descriptor();
    }
    const size_t slash = real.find('/', start);
    if (slash == std::string::npos) return folder;
    const std::string name = real.substr(start, slash - start);
    walked = (walked == "/" ? "" : walked) + "/" + name;
    folder = Descriptor(::openat(folder.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    start = slash + 1;
  }
}

// The program, opened once and checked as opened; -1 with the reason.
Descriptor OpenServerProgram(const std::string& path, std::string& why) {
  if (path.empty() || path[0] != '/') {
    why = ReasonFrom(path, "is not an absolute path");
    return Descriptor();
  }
  char real[PATH_MAX];
  if (::realpath(path.c_str(), real) == nullptr) {
    why = ReasonFrom(path, std::string("cannot be found: ") + std::strerror(errno));
    return Descriptor();
  }
  const std::string resolved = real;
  Descriptor folder = OpenFolders(resolved, path, why);
  if (folder.get() < 0) return folder;
  const std::string name = resolved.substr(resolved.rfind('/') + 1);
  Descriptor program(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat info;
  const bool opened = program.get() >= 0 && ::fstat(program.get(), &info) == 0;
  if (!opened)
    why = ReasonFrom(path, std::string("cannot be found: ") + std::strerror(errno));
  else if (!S_ISREG(info.st_mode))
    why = ReasonFrom(path, "is not a regular file");
  else if (!OwnedByUserOrRoot(info))
    why = ReasonFrom(path, "belongs to another user");
  else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    why = ReasonFrom(path, "may be changed by other users (group or others may write it)");
  else if (::faccessat(program.get(), "", X_OK, AT_EMPTY_PATH) != 0)
    why = ReasonFrom(path, "is not executable");
  else
    return program;
  return Descriptor();
}

std::vector<std::string> ServerEnvironment() {
  std::vector<std::string> variables = {"PATH=/usr/bin:/bin"};
  for (const char* name : kPassedVariables)
    if (const char* value = std::getenv(name)) variables.push_back(std::string(name) + "=" + value);
  return variables;
}

}  // namespace

bool CheckServerProgram(const std::string& path, std::string* reason) {
  std::string why;
  const bool safe = OpenServerProgram(path, why).get() >= 0;
  if (!safe && reason) *reason = why;
  return safe;
}

platform::Process StartServerProgram(const std::string& path, std::string* reason) {
  std::string why;
  const Descriptor program = OpenServerProgram(path, why);
  if (program.get() < 0) {
    if (reason) *reason = why;
    return platform::Process();
  }
  std::vector<std::string> variables = ServerEnvironment();
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  std::string error;
  // The server outlives the client at will; it takes none of the client's
  // streams along. What runs is the file checked above, whatever the path
  // names by now.
  platform::Process process = platform::Process::Spawn(path, {path}, &error, environment.data(),
                                                       {.detached = true, .programFd = program.get()});
  if (!process.valid() && reason) *reason = "the sharing server program " + path + " did not start: " + error;
  return process;
}

bool WaitForServerReady(IShareServer& server, platform::Process& process, uint32_t timeoutMs) {
  bool ended = false;
  const bool ready = platform::PollUntil(
      timeoutMs,
      [&] {
        if (!process.Running()) return ended = true;
        if (!server.IsServerRunning()) return false;
        ServerInfo info{};
        ServerStatus status = kStatusNoAnswer;
        const bool answered = server.SrvGetServerInfo(&info, &status) == RpcStatus::kOk && status == kStatusOk &&
                              info.processId == int32_t(process.id());
        FreeShareString(info.text);
        return answered;
      },
      50);
  return ready && !ended;
}

}  // namespace sharelink
