// The temporaries of files being written: removed when SIGINT, SIGTERM or
// SIGHUP ends the program, and swept when a writer that ended without
// removing its own left one.
//
// A writer holds an exclusive flock on its temporary for as long as it
// writes, so a sweeper tells a live writer's file (locked) from a dead
// one's (the lock went with the process).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/staged_file.h"

namespace platform {
namespace {

constexpr int kSlots = 64;
constexpr size_t kPathBytes = 4096;

// Read by the signal handler: a slot's path is complete before its flag is
// set, and the flag is cleared before the path changes.
struct Slot {
  std::atomic<bool> used{false};
  char path[kPathBytes];
};
Slot gSlots[kSlots];
std::mutex gSlotsLock;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RemoveTemporariesAndDie(int signal) {
  for (Slot& slot : gSlots)
    if (slot.used.load()) ::unlink(slot.path);
  // The default action then ends the program as the signal would have.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(signal, &byDefault, nullptr);
  ::raise(signal);
}

void InstallHandlers() {
  for (int signal : kSignals) {
    struct sigaction current {};
    // A handler the program set itself stays.
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction removing {};
    removing.sa_handler = &RemoveTemporariesAndDie;
    sigemptyset(&removing.sa_mask);
    for (int other : kSignals) sigaddset(&removing.sa_mask, other);
    ::sigaction(signal, &removing, nullptr);
  }
}

// When this run began, as the file system's clock tells it.
timespec RunStart() {
  static const timespec start = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
  }();
  return start;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// ".NAME." then six characters of mkstemp's alphabet.
bool IsTemporaryOf(const char* entry, const std::string& name) {
  const size_t length = std::strlen(entry);
  if (length != name.size() + 8 || entry[0] != '.' || std::strncmp(entry + 1, name.data(), name.size()) != 0 ||
      entry[name.size() + 1] != '.')
    return false;
  for (const char* c = entry + name.size() + 2; *c != '\0'; ++c)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9'))) return false;
  return true;
}

}  // namespace

void TrackTemporary(const std::string& path, int fd) {
  static std::once_flag installed;
  std::call_once(installed, [] {
    RunStart();
    InstallHandlers();
  });
  if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
  if (path.size() >= kPathBytes) return;
  std::lock_guard hold(gSlotsLock);
  for (Slot& slot : gSlots) {
    if (slot.used.load()) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.used.store(true);
    return;
  }
}

void UntrackTemporary(const std::string& path) {
  std::lock_guard hold(gSlotsLock);
  for (Slot& slot : gSlots)
    if (slot.used.load() && path == slot.path) {
      slot.used.store(false);
      return;
    }
}

void SweepStaleTemporaries(const std::string& folder, const std::string& name) {
  RunStart();
  DIR* list = ::opendir(folder.c_str());
  if (list == nullptr) return;
  const uid_t user = ::geteuid();
  const timespec start = RunStart();
  while (const dirent* entry = ::readdir(list)) {
    if (!IsTemporaryOf(entry->d_name, name)) continue;
    const int fd = ::openat(::dirfd(list), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // Only a regular file of the user's from before this run that no
    // writer holds; the lock is kept until it is gone.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == user && Before(info.st_mtim, start) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat named {};
      if (::fstatat(::dirfd(list), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == info.st_ino &&
          named.st_dev == info.st_dev)
        ::unlinkat(::dirfd(list), entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(list);
}

}  // namespace platform
