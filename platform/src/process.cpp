// Processes: posix_spawn with an argument vector, or fork and exec where the
// child must set itself up first (its parent's death signal, resource
// limits, a verified program descriptor); waits on the platform clock (a
// child through waitpid, another process through its pidfd).
#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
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

// posix_spawn with the standard streams and signals as SpawnOptions says;
// 0 or the error number.
int SpawnPlainly(const std::string& path, char* const* args, char* const* environment, const SpawnOptions& options,
                 pid_t* pid) {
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
  const int result = ::posix_spawn(pid, path.c_str(), &actions, &attributes, args, environment);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

// The child's reason for not running the program, to its parent as errno.
[[noreturn]] void ReportAndExit(int report) {
  const int reason = errno;
  [[maybe_unused]] const ssize_t ignored = ::write(report, &reason, sizeof reason);
  ::_exit(127);
}

// The child's side of ForkAndExec: only calls that are safe between fork and
// exec in a process with threads.
[[noreturn]] void RunChild(const std::string& path, char* const* args, char* const* environment,
                           const SpawnOptions& options, pid_t parent, int report) {
  auto fail = [report] { ReportAndExit(report); };
  if (options.endWithParent) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail();
    // The parent may have gone before the death signal was armed.
    if (::getppid() != parent) ::_exit(127);
  }
  for (const ResourceLimit& limit : options.limits) {
    const rlimit value{limit.soft, limit.hard};
    if (::setrlimit(limit.resource, &value) != 0) fail();
  }
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &byDefault, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const bool quiet = options.outputFd >= 0 || options.detached;
  if (quiet) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::dup2(null, 0) < 0) fail();
    const int output = options.outputFd >= 0 ? options.outputFd : null;
    if (::dup2(output, 1) < 0 || ::dup2(output, 2) < 0) fail();
  }
  if (options.workingFolder != nullptr && ::chdir(options.workingFolder) != 0) fail();
  // Nothing but the three standard streams (and the program's own
  // descriptor) reaches the program.
  if (::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) != 0) {
    for (int fd = 3; fd < 65536; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  if (options.programFd >= 0) {
    if (::fcntl(options.programFd, F_SETFD, 0) != 0) fail();
    ::syscall(SYS_execveat, options.programFd, "", args, environment, AT_EMPTY_PATH);
  } else {
    ::execve(path.c_str(), args, environment);
  }
  ReportAndExit(report);
}

// Starts the program in a forked child that sets itself up first; the pid,
// or -1 with the reason in *error.
pid_t ForkAndExec(const std::string& path, char* const* args, char* const* environment, const SpawnOptions& options,
                  std::string* error) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    if (error) *error = std::strerror(errno);
    return -1;
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) RunChild(path, args, environment, options, parent, report[1]);
  ::close(report[1]);
  int reason = 0;
  ssize_t got = -1;
  if (pid > 0) {
    do got = ::read(report[0], &reason, sizeof reason);
    while (got < 0 && errno == EINTR);
  } else {
    reason = errno;
  }
  ::close(report[0]);
  if (pid > 0 && got == 0) return pid;  // the exec closed the report pipe
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  if (error) *error = std::strerror(got == sizeof reason || pid < 0 ? reason : EIO);
  return -1;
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

  char* const* variables = environment != nullptr ? environment : environ;
  pid_t pid = -1;
  if (options.endWithParent || !options.limits.empty() || options.programFd >= 0) {
    pid = ForkAndExec(path, args.data(), variables, options, error);
    if (pid < 0) return process;
  } else {
    const int result = SpawnPlainly(path, args.data(), variables, options, &pid);
    if (result != 0) {
      if (error) *error = std::strerror(result);
      return process;
    }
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
