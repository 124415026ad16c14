// Processes: posix_spawn with an argument vector, waits on the platform clock
// (a child through waitpid, another process through its pidfd).
#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/threads.h"

extern char** environ;

namespace platform {
namespace {

// The state letter and the parent of a process, from /proc/<pid>/stat; the
// name in parentheses may hold blanks and parentheses, so fields are counted
// from the last ')'.
bool ReadProcessStat(pid_t pid, char* state, pid_t* parent) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return false;
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(line.substr(close + 1));
  long parentId = 0;
  if (!(fields >> *state >> parentId)) return false;
  *parent = pid_t(parentId);
  return true;
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return int(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      child_(std::exchange(other.child_, false)),
      reaped_(std::exchange(other.reaped_, false)),
      status_(std::exchange(other.status_, -1)),
      pidfd_(std::exchange(other.pidfd_, -1)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    Release();
    pid_ = std::exchange(other.pid_, -1);
    child_ = std::exchange(other.child_, false);
    reaped_ = std::exchange(other.reaped_, false);
    status_ = std::exchange(other.status_, -1);
    pidfd_ = std::exchange(other.pidfd_, -1);
  }
  return *this;
}

Process::~Process() { Release(); }

void Process::Release() {
  if (child_ && !reaped_) ReapIfEnded();
  if (pidfd_ >= 0) ::close(pidfd_);
  pid_ = -1;
  child_ = false;
  reaped_ = false;
  status_ = -1;
  pidfd_ = -1;
}

Process Process::Spawn(const std::string& path, const std::vector<std::string>& argv, std::string* error,
                       char* const* environment, const SpawnOptions& options) {
  Process process;
  if (path.empty()) {
    if (error) *error = "no program path";
    return process;
  }
  std::vector<char*> args;
  if (argv.empty()) {
    args.push_back(const_cast<char*>(path.c_str()));
  } else {
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // Nothing but the three standard streams reaches the program, and it starts
  // with no signal blocked or ignored, whatever this process did with them.
  if (options.outputFd >= 0) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, options.outputFd, 1);
    posix_spawn_file_actions_adddup2(&actions, options.outputFd, 2);
  }
  if (options.workingFolder != nullptr) posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (options.detached) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    for (int stream : {1, 2}) posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_WRONLY, 0);
  }
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int result = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, args.data(),
                                   environment != nullptr ? environment : environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    if (error) *error = std::strerror(result);
    return process;
  }
  process.pid_ = pid;
  process.child_ = true;
  return process;
}

Process Process::Open(pid_t pid) {
  Process process;
  if (!ProcessRuns(pid)) return process;
  process.pid_ = pid;
  process.pidfd_ = OpenPidFd(pid);
  return process;
}

bool Process::ReapIfEnded() {
  int status = 0;
  const pid_t result = ::waitpid(pid_, &status, WNOHANG);
  if (result == pid_) {
    reaped_ = true;
    status_ = status;
  } else if (result < 0 && errno == ECHILD) {
    reaped_ = true;  // reaped elsewhere: it has ended all the same
  }
  return reaped_;
}

bool Process::Running() {
  if (!valid()) return false;
  if (child_) return !reaped_ && !ReapIfEnded();
  if (pidfd_ >= 0) {
    pollfd watch{pidfd_, POLLIN, 0};
    return ::poll(&watch, 1, 0) == 0;
  }
  return ProcessRuns(pid_);
}

bool Process::WaitForExit(uint32_t timeoutMs) {
  return PollUntil(timeoutMs, [this] { return !Running(); });
}

bool Process::Terminate(uint32_t graceMs, uint32_t killWaitMs) {
  if (!valid() || !child_) return false;
  if (!Running()) return true;
  ::kill(pid_, SIGTERM);
  if (WaitForExit(graceMs)) return true;
  ::kill(pid_, SIGKILL);
  return WaitForExit(killWaitMs);
}

bool ProcessRuns(pid_t pid) {
  if (pid < 2 || ::kill(pid, 0) != 0) return false;
  char state = '?';
  pid_t parent = 0;
  if (!ReadProcessStat(pid, &state, &parent)) return true;  // no process list to ask
  return state != 'Z' && state != 'X';
}

std::vector<pid_t> ChildProcesses() {
  std::vector<pid_t> children;
  DIR* list = ::opendir("/proc");
  if (list == nullptr) return children;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(list)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    char state = '?';
    pid_t parent = 0;
    if (ReadProcessStat(pid_t(pid), &state, &parent) && parent == self) children.push_back(pid_t(pid));
  }
  ::closedir(list);
  return children;
}

}  // namespace platform
