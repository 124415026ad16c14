// The temporaries of files being written: removed when a signal that ends
// the program by default (SIGINT, SIGTERM, SIGHUP, SIGPIPE, ...) ends it, and swept when a writer that ended without
// removing its own left one.
//
// A writer holds an exclusive flock on its temporary for as long as it
// writes, so a sweeper tells a live writer's file (locked) from a dead
// one's (the lock went with the process).
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/staged_file.h"

namespace platform {
namespace {

constexpr int kSlots = 64;
constexpr size_t kRandomCharacters = 6;

// The part of a file's name its temporaries carry.
std::string CutName(const std::string& name) {
  const std::string stem = platform::TemporaryStem(name);
  return stem.substr(1, stem.size() - 2);
}
constexpr size_t kPathBytes = 4096;

// Read by the signal handler: a slot's path is complete before its flag is
// set, and the flag is cleared before the path changes.
struct Slot {
  std::atomic<bool> used{false};
  int folder = AT_FDCWD;  // what `path` is relative to
  char path[kPathBytes];
};
Slot gSlots[kSlots];
std::mutex gSlotsLock;

// Every signal whose default action ends the program and that a handler
// may catch: a pipe closed under the progress (`| head -1`) ends a run as
// surely as Ctrl-C does.
constexpr int kSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE,   SIGQUIT, SIGALRM,
                            SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF};

void RemoveTemporariesAndDie(int signal) {
  for (Slot& slot : gSlots)
    if (slot.used.load()) ::unlinkat(slot.folder, slot.path, 0);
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

// When this run began, as the file system's clock tells it: file times
// come from the coarse clock, so a file made after a fine reading may still
// carry an earlier time.
timespec RunStart() {
  static const timespec start = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
  }();
  return start;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool IsNameCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The NAME of an entry ".NAME." then six characters of mkstemp's alphabet,
// or an empty view for any other entry.
std::string_view TemporaryNameOf(std::string_view entry) {
  constexpr size_t kSuffix = 7;  // ".XXXXXX"
  if (entry.size() < 2 + kSuffix || entry[0] != '.' || entry[entry.size() - kSuffix] != '.') return {};
  for (char c : entry.substr(entry.size() - kSuffix + 1))
    if (!IsNameCharacter(c)) return {};
  return entry.substr(1, entry.size() - 1 - kSuffix);
}

// The temporaries a folder held when a writer first staged a file in it
// this run, by the name of the file each stood for. A folder is read once a
// run: reading it at every staging made writing N files into one folder
// cost N^2 entries read. What is found for a name is swept at that name's
// first staging; a temporary made later is this run's own or a live
// writer's, which a sweep leaves alone anyway.
struct FolderLeftovers {
  std::unordered_map<std::string, std::vector<std::string>> byName;
};
// A folder as the file system knows it: a folder removed and made again
// may get the same inode, never the same birth time (where the file system
// keeps one).
struct FolderId {
  uint64_t device;
  uint64_t inode;
  int64_t born;
  uint32_t bornNanoseconds;
  bool operator==(const FolderId&) const = default;
};
struct FolderIdHash {
  size_t operator()(const FolderId& id) const {
    return std::hash<uint64_t>()((id.inode * 31 + id.device) * 31 + uint64_t(id.born) + id.bornNanoseconds);
  }
};
std::mutex gLeftoversLock;
// Never destroyed: a writer may still stage a file while statics go.
auto& gLeftovers = *new std::unordered_map<FolderId, FolderLeftovers, FolderIdHash>();

FolderLeftovers ReadLeftovers(int folder) {
  FolderLeftovers found;
  const int listed = ::dup(folder);
  DIR* list = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (list == nullptr) {
    if (listed >= 0) ::close(listed);
    return found;
  }
  while (const dirent* entry = ::readdir(list)) {
    const std::string_view name = TemporaryNameOf(entry->d_name);
    if (!name.empty()) found.byName[std::string(name)].emplace_back(entry->d_name);
  }
  ::closedir(list);
  return found;
}

// The identity of the folder at `path` from `at` (statx's arguments): false
// when it cannot be read.
bool FolderIdOf(int at, const char* path, int flags, FolderId* id) {
  struct statx info {};
  struct stat plain {};
  if (::statx(at, path, flags, STATX_INO | STATX_BTIME, &info) == 0) {
    const bool born = (info.stx_mask & STATX_BTIME) != 0;
    *id = {uint64_t(info.stx_dev_major) << 32 | info.stx_dev_minor, info.stx_ino, born ? info.stx_btime.tv_sec : 0,
           born ? info.stx_btime.tv_nsec : 0};
    return true;
  }
  if (::fstatat(at, path, &plain, flags) != 0) return false;
  *id = {uint64_t(plain.st_dev), uint64_t(plain.st_ino), 0, 0};
  return true;
}

// Whether the folder's index, read already, holds no leftovers of `name`:
// the folder need not be opened for them.
bool KnownWithout(const std::string& folder, const std::string& name) {
  FolderId id{};
  if (!FolderIdOf(AT_FDCWD, folder.c_str(), 0, &id)) return false;
  std::lock_guard hold(gLeftoversLock);
  const auto at = gLeftovers.find(id);
  return at != gLeftovers.end() && at->second.byName.count(name) == 0;
}

// The leftovers of `name` in the folder open as `folder`, taken out of the
// folder's index (read now if this is the run's first staging there).
std::vector<std::string> TakeLeftovers(int folder, const std::string& name) {
  FolderId id{};
  if (!FolderIdOf(folder, "", AT_EMPTY_PATH, &id)) return {};
  std::lock_guard hold(gLeftoversLock);
  auto [at, fresh] = gLeftovers.try_emplace(id);
  if (fresh) at->second = ReadLeftovers(folder);
  const auto found = at->second.byName.find(name);
  if (found == at->second.byName.end()) return {};
  std::vector<std::string> entries = std::move(found->second);
  at->second.byName.erase(found);
  return entries;
}

void Track(int folder, const std::string& path) {
  static std::once_flag installed;
  std::call_once(installed, [] {
    RunStart();
    InstallHandlers();
  });
  if (path.size() >= kPathBytes) return;
  std::lock_guard hold(gSlotsLock);
  for (Slot& slot : gSlots) {
    if (slot.used.load()) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    slot.folder = folder;
    slot.used.store(true);
    return;
  }
}

}  // namespace

bool StillNamedAt(int fd, int folder, const std::string& name) {
  struct stat made {
  }, named{};
  return ::fstat(fd, &made) == 0 && ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         made.st_ino == named.st_ino && made.st_dev == named.st_dev;
}

bool StillNamed(int fd, const std::string& path) { return StillNamedAt(fd, AT_FDCWD, path); }

std::string TemporaryStem(const std::string& name) {
  // The stem and its six characters fit in a name of the longest length
  // (255 bytes): a long name is cut, never refused for its temporary.
  constexpr size_t kLongest = 255 - 2 - kRandomCharacters;
  std::string cut = name.substr(0, kLongest);
  return "." + cut + ".";
}

namespace {

// Six characters of the temporary's alphabet, from the system's randomness
// (a clock and a counter where it gives none).
void FillRandom(char* out) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kRandomCharacters];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
    static std::atomic<uint64_t> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t mixed = (uint64_t(now.tv_nsec) ^ (uint64_t(::getpid()) << 32)) + counter.fetch_add(0x9E3779B97F4A7C15);
    for (unsigned char& byte : bytes) {
      mixed = mixed * 6364136223846793005ull + 1442695040888963407ull;
      byte = static_cast<unsigned char>(mixed >> 56);
    }
  }
  for (size_t i = 0; i < kRandomCharacters; ++i) out[i] = kAlphabet[bytes[i] % 62];
}

}  // namespace

int MakeTemporaryAt(int folder, std::string& name) {
  const std::string stem = name;
  for (int attempt = 0; attempt < 64; ++attempt) {
    name = stem + std::string(kRandomCharacters, 'X');
    FillRandom(name.data() + stem.size());
    // The name is tracked before the file is made: a signal between the two
    // would otherwise leave the file behind (any thread may take it).
    Track(folder, name);
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      const int error = errno;
      UntrackTemporary(folder, name);
      if (error == EEXIST) continue;
      errno = error;
      return -1;
    }
    // Between the file's making and its locking, another run's sweep may
    // take it for a dead writer's. A sweeper holds the lock only while it
    // decides, so the wait is short; the file is kept if it still has its
    // name, and made again under another if not.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (StillNamedAt(fd, folder, name)) return fd;
    UntrackTemporary(folder, name);
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

int MakeTemporary(std::string& path) { return MakeTemporaryAt(AT_FDCWD, path); }

void UntrackTemporary(int folder, const std::string& name) {
  std::lock_guard hold(gSlotsLock);
  for (Slot& slot : gSlots)
    if (slot.used.load() && slot.folder == folder && name == slot.path) {
      slot.used.store(false);
      return;
    }
}

void UntrackTemporary(const std::string& path) { UntrackTemporary(AT_FDCWD, path); }

void SweepStaleTemporariesAt(int directory, const std::string& name) {
  const timespec start = RunStart();
  const uid_t user = ::geteuid();
  for (const std::string& entry : TakeLeftovers(directory, CutName(name))) {
    const int fd = ::openat(directory, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // Only a regular file of the user's from before this run that no
    // writer holds; the lock is kept until it is gone.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == user && Before(info.st_mtim, start) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      struct stat named {};
      if (::fstatat(directory, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == info.st_ino &&
          named.st_dev == info.st_dev)
        ::unlinkat(directory, entry.c_str(), 0);
    }
    ::close(fd);
  }
}

void SweepStaleTemporaries(const std::string& folder, const std::string& name) {
  if (KnownWithout(folder, CutName(name))) return;
  const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  SweepStaleTemporariesAt(directory, name);
  ::close(directory);
}

}  // namespace platform
